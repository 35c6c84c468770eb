#pragma once
// The dialog Alert.alert and Alert.prompt show: drawn in the window, over everything, on a
// dimmed backdrop; a title, a message, for a prompt a text field, and a row of buttons
// (stacked when they do not fit side by side). A click on a button answers with it; so do
// Enter (the focused button, else the preferred one, else the last that is no cancel) and
// Escape (the cancel button, else a dismissal); Tab and the arrows move between buttons.
// Keys and typing go to the dialog while it shows, whatever had focus.

#include "platform/ui/drawable.h"
#include "platform/ui/panel.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::react::detail {

struct AlertContent {
    enum class Style { Default, Cancel, Destructive };
    struct Button {
        std::string key;
        std::string text;
        Style style = Style::Default;
    };
    std::string title;
    std::string message;
    // None: a single "OK".
    std::vector<Button> buttons;
    std::string preferredKey;
    // "default" (no text field), "plain-text", "secure-text" or "login-password" (a text
    // field whose text shows as dots).
    std::string type = "default";
    std::string defaultValue;
};

class AlertButton;

class AlertDialog final : public ui::Panel, public ui::IDrawable {
public:
    // The button's key, or none for a dismissal; and the prompt's text.
    using Answer = std::function<void(std::optional<std::string> key, std::string const& text)>;

    AlertDialog(AlertContent content, Answer answer);
    ~AlertDialog() override;

    // Over `window` until it is answered, then taken away.
    void Show(std::shared_ptr<ui::Window> const& window);
    // Answers as a click on the button with `key` would, or (none) as a dismissal.
    void Choose(std::optional<std::string> const& key);

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;

protected:
    ui::Size MeasureOverride(ui::Size available) override;
    void ArrangeOverride(ui::Size finalSize) override;

private:
    // Where the dialog's box and its parts lie for a window of `size`.
    struct Geometry {
        ui::Rect box;
        ui::Point title;
        ui::Point message;
        ui::Rect field;
        std::vector<ui::Rect> buttons;
    };
    Geometry Lay(ui::Size size) const;
    void OnKey(ui::KeyRoutedEventArgs& args);
    void Focus(int index);

    AlertContent content_;
    Answer answer_;
    std::vector<std::shared_ptr<AlertButton>> buttons_;
    std::optional<ui::text::TextLayout> title_;
    std::optional<ui::text::TextLayout> message_;
    double messageWidth_ = 0;
    std::string text_;
    int focused_ = -1;
    std::weak_ptr<ui::Window> window_;
    event_token keys_{};
    event_token typing_{};
};

} // namespace platform::react::detail
