#pragma once
// React Native's TextInput: one line of text a person edits ("RCTSinglelineTextInputView"),
// or several ("RCTMultilineTextInputView": the text wraps at the input's width, and the
// view follows the caret down). A tap focuses it; while it has focus it shows a caret and
// takes typed text, Backspace, Delete, Left, Right, Home and End, and Enter, which does
// what SubmitBehavior says: "submit" tells the script, "blurAndSubmit" (one line's
// default) also lets go of the focus, and "newline" (several lines' default) starts a new
// line. It is driven as React Native drives it: every edit sends "topChange" with the text
// and the number of edits so far, and the script's own text comes back with the number of
// edits it had seen, so that the script never overwrites an edit it has not heard of yet.
// It takes no more characters than MaxLength, and no edit at all when not Editable.

#include "platform/react/core/box_look.h"
#include "platform/react/core/measured_view.h"
#include "platform/react/react_context.h"
#include "platform/ui/control.h"
#include "platform/ui/drawable.h"
#include "platform/ui/text/text_align.h"
#include "platform/ui/text/text_layout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::react::core {

class ReactTextInput final : public ui::Control, public ui::IDrawable, public IMeasuredView {
public:
    ReactTextInput(react::ReactContext context, bool multiline);

    static constexpr ui::Color DefaultColor{0xFF, 0, 0, 0};
    static constexpr ui::Color DefaultPlaceholderColor{0xFF, 0x80, 0x80, 0x80};

    BoxLook Box;
    ui::Color Color = DefaultColor;
    ui::Color PlaceholderColor = DefaultPlaceholderColor;
    double FontSize = 14;
    std::string Placeholder;
    // Shows a bullet for each character.
    bool SecureTextEntry = false;
    bool Editable = true;
    // "submit", "blurAndSubmit" or "newline"; empty: the default for the number of lines.
    std::string SubmitBehavior;
    // The most characters the text may hold; none: no limit.
    std::optional<size_t> MaxLength;
    // How many of the person's edits the script had heard of when it last set the text.
    int64_t SeenEdits = 0;
    // Where the text sits within the box: its padding and border, as laid out.
    ui::Thickness ContentInsets;
    ui::text::TextAlign Align = ui::text::TextAlign::Left;
    // Where the script wants the caret, in characters from the start (the end of the
    // selection it gives), also when it sets the text; none: at the end of new text.
    std::optional<size_t> RequestedCaret;

    bool Multiline() const { return multiline_; }
    std::string const& Text() const { return text_; }
    // The caret's byte offset in Text().
    size_t CaretOffset() const { return caret_; }
    int64_t EventCount() const { return eventCount_; }
    void WhenContentChanges(std::function<void()> changed) override {
        contentChanged_ = std::move(changed);
    }

    // The script's text, with the caret at its end. Ignored when the person has edited
    // since the edit numbered `seenEdits` (the script has not heard of the latest
    // edit); the text at creation passes the current count.
    void SetText(std::string text, int64_t seenEdits);
    // Where the caret goes, in characters from the start (the end of a selection the script
    // asks for), under the same rule.
    void SetCaret(size_t characters, int64_t seenEdits);

    // The text (or, while it is empty, the placeholder) in the input's font, as many lines
    // as it takes within `width` when the input has several, and at least one: the size of
    // its content for layout.
    ui::Size MeasureContent(double width = ui::text::TextLayout::kUnbounded) const;
    ui::flex::FlexSize MeasureContent(double width, ui::flex::MeasureMode widthMode, double height,
                                      ui::flex::MeasureMode heightMode) override;
    void SetContentInsets(ui::Thickness insets) override { ContentInsets = insets; }

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;

protected:
    void OnKeyDown(ui::KeyRoutedEventArgs& args) override;
    void OnCharacterReceived(ui::TextInputEventArgs& args) override;
    void OnFocusChanged() override;
    ui::Size MeasureOverride(ui::Size available) override;

private:
    // The text as drawn, and where a byte offset of Text() falls in it.
    std::string Shown() const;
    size_t ShownOffset(size_t offset) const;
    ui::text::TextLayout LayoutOf(std::string const& text, ui::Color color, double width) const;
    // Puts text at the caret, as much as MaxLength lets in.
    void Insert(std::string typed);
    void Edited();
    void Send(hstring const& eventName);
    // React Native's onKeyPress: the key's name, or the character typed, with the
    // modifiers held.
    void SendKeyPress(std::string const& key, ui::VirtualKeyModifiers modifiers);
    // Tells the script where the caret is: "topSelectionChange", an empty selection.
    void SendSelection();
    // The characters of the text before the byte `offset`, and the byte offset after the
    // first `characters` of them.
    size_t CharactersBefore(size_t offset) const;
    size_t OffsetOf(size_t characters) const;

    react::ReactContext context_;
    bool multiline_;
    std::string text_;
    size_t caret_ = 0;
    int64_t eventCount_ = 0;
    std::function<void()> contentChanged_;
};

} // namespace platform::react::core
