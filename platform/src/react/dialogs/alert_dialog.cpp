/*
 * Runs a modal alert or prompt as an overlay on a window. Show makes the buttons, hooks the
 * window's keys and typing and adds the overlay; a tap or OnKey then leads to Choose, which undoes
 * all that and calls the answer. MeasureOverride builds the title and message, and Lay turns their
 * sizes into the geometry that both ArrangeOverride and Paint use. Measuring therefore has to come
 * first, and the two have to hand Lay the same size, or the buttons part from the box drawn behind
 * them.
 */
#include "alert_dialog.h"

#include "platform/imaging/blend.h"
#include "platform/react/core/box_look.h"
#include "platform/ui/control.h"
#include "platform/ui/text/draw_text.h"

#include <algorithm>
#include <cmath>

namespace platform::react::detail {

namespace {

using ui::text::TextLayout;
using ui::text::TextSpan;

// Layout units, like the three sizes below; Paint multiplies by the scale.
constexpr double kPadding = 20;
constexpr double kButtonHeight = 32;
constexpr double kButtonGap = 8;
constexpr double kFieldHeight = 30;
constexpr ui::Color kText{255, 0x1a, 0x1a, 0x1a};

// Rounds the edges and takes the size from them, so that rectangles which share an edge still
// meet. From 10.4, a width of 20.4 ends at 30.8: the result runs from 10 to 31, 21 wide, where
// rounding the width alone would give 20.
imaging::PixelRect Snap(ui::Rect rect) {
    const auto left = int32_t(std::lround(rect.X));
    const auto top = int32_t(std::lround(rect.Y));
    return {left, top, int32_t(std::lround(rect.X + rect.Width)) - left,
            int32_t(std::lround(rect.Y + rect.Height)) - top};
}

void DrawBox(ui::Color fill, ui::Color edge, double edgeWidth, double radius,
             imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
             double scale) {
    core::BoxLook look;
    look.BackgroundColor = fill;
    // Packed as 0xAARRGGBB. The casts to uint32_t matter: an alpha of 255 shifted as an int would
    // reach the sign bit and widen to a negative number.
    look.Apply("borderColor", int64_t((uint32_t(edge.A) << 24) | (uint32_t(edge.R) << 16) |
                                      (uint32_t(edge.G) << 8) | edge.B));
    look.Apply("borderWidth", edgeWidth);
    look.Apply("borderRadius", radius);
    look.DrawInto(frame, bounds, clip, scale);
}

// One word a dot: what a secure field shows for its text.
std::string Dots(std::string const& text) {
    std::string dots;
    for (unsigned char c : text) {
        // Counts characters by skipping UTF-8 continuation bytes: "né" is three bytes and gives
        // two dots.
        if ((c & 0xC0) != 0x80) {
            dots += "\u2022";
        }
    }
    return dots;
}

} // namespace

// A button of the dialog: its text in a rounded box, brighter while focused.
class AlertButton final : public ui::Control, public ui::IDrawable {
public:
    AlertButton(AlertContent::Button button, bool preferred)
        : button_(std::move(button)),
          label_({TextSpan{.Text = button_.text,
                           .FontSize = 14,
                           .Weight = preferred ? ui::text::FontWeight::Bold
                                               : ui::text::FontWeight::Normal,
                           .Color = button_.style == AlertContent::Style::Destructive
                                        ? ui::Color{255, 0xc6, 0x28, 0x28}
                                        : kText}}) {
        AutomationName(to_hstring(button_.text));
    }

    std::string const& Key() const { return button_.key; }
    AlertContent::Style Style() const { return button_.style; }
    // In layout units. Lay derives the button's width from this, both to see whether the row fits
    // and to place it.
    double TextWidth() const { return label_.Size().Width; }
    // Set by AlertDialog::Focus. It is the dialog's own mark and not the window's focus, which
    // Show clears.
    bool Focused = false;

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override {
        DrawBox(Focused ? ui::Color{255, 0xdc, 0xe8, 0xfc} : ui::Color{255, 0xec, 0xec, 0xec},
                Focused ? ui::Color{255, 0x2f, 0x6f, 0xdd} : ui::Color{255, 0xc8, 0xc8, 0xc8},
                Focused ? 2 : 1, 6, frame, bounds, clip, scale);
        const auto size = label_.Size();
        // The label's size is in layout units and the bounds are in pixels, hence the scale: a
        // label 40 wide at 1.5 takes 60 of 120 pixels and starts 30 in. Rounding puts it on a
        // whole pixel.
        ui::text::DrawText(label_,
                           {std::round(bounds.X + (bounds.Width - size.Width * scale) / 2),
                            std::round(bounds.Y + (bounds.Height - size.Height * scale) / 2)},
                           imaging::Intersect(bounds, clip), frame, scale);
    }

private:
    // Has to be declared before label_, whose initializer reads its text and style.
    AlertContent::Button button_;
    TextLayout label_;
};

// The default text is read from content_, since the parameter has been moved from by then;
// content_ has to stay declared before text_.
AlertDialog::AlertDialog(AlertContent content, Answer answer)
    : content_(std::move(content)), answer_(std::move(answer)), text_(content_.defaultValue) {
    // Leaves at least one button, which OnKey relies on when it divides by their count and takes
    // the last one.
    if (content_.buttons.empty()) {
        content_.buttons.push_back({"0", "OK", AlertContent::Style::Default});
        // Copied from the button, not from a literal: GCC 12 at -O3 falsely warns that a
        // literal assigned here may overlap.
        content_.preferredKey = content_.buttons.back().key;
    }
    AutomationName(to_hstring(content_.title));
}

AlertDialog::~AlertDialog() {
    // Only a dialog still showing has something to undo, as Choose resets window_. The handlers
    // hold a bare `this`, so they must not outlive the dialog.
    if (const auto window = window_.lock()) {
        window->PreviewKeyDown.remove(keys_);
        window->CharacterReceived.remove(typing_);
        window->RemoveOverlay(*this);
    }
}

void AlertDialog::Show(std::shared_ptr<ui::Window> const& window) {
    // Its buttons are its children, made once it is owned (adopting them needs that).
    if (buttons_.empty()) {
        for (auto const& button : content_.buttons) {
            auto made = std::make_shared<AlertButton>(button, button.key == content_.preferredKey);
            made->Tapped.add([this, key = button.key](std::shared_ptr<IInspectable> const&,
                                                      ui::TappedRoutedEventArgs& args) {
                args.Handled = true;
                Choose(key);
            });
            AppendChild(made);
            buttons_.push_back(std::move(made));
        }
    }
    window_ = window;
    // Whatever had the focus loses it before the dialog takes over the keys.
    window->ClearFocus();
    window->AddOverlay(get_strong<ui::UIElement>());
    keys_ = window->PreviewKeyDown.add([this](std::shared_ptr<IInspectable> const&,
                                              ui::KeyRoutedEventArgs& args) { OnKey(args); });
    typing_ = window->CharacterReceived.add(
        [this](std::shared_ptr<IInspectable> const&, ui::TextInputEventArgs& args) {
            // Text goes to the end, as the field has no movable caret. Without a field it is
            // dropped, but still marked handled so that it does not reach what lies below.
            if (content_.type != "default") {
                text_ += args.Text;
                InvalidateLayout();
            }
            args.Handled = true;
        });
}

// Ends the dialog, and works on one that was never shown too: there is then no window to leave,
// and the answer gets the default text.
void AlertDialog::Choose(std::optional<std::string> const& key) {
    // Taken out first, so that a second call finds no answer and the caller hears once.
    auto answer = std::exchange(answer_, nullptr);
    if (const auto window = window_.lock()) {
        // Unhooked before the answer runs, so that an answer which shows another dialog does not
        // leave two of them taking keys.
        window->PreviewKeyDown.remove(keys_);
        window->CharacterReceived.remove(typing_);
        window->RemoveOverlay(*this);
    }
    window_.reset();
    // The answer may end the dialog: nothing of it is used after.
    const std::string text = text_;
    if (answer) {
        answer(key, text);
    }
}

// An index of -1 marks no button, the state a dialog starts in.
void AlertDialog::Focus(int index) {
    focused_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->Focused = int(i) == index;
    }
    InvalidateLayout();
}

void AlertDialog::OnKey(ui::KeyRoutedEventArgs& args) {
    // Set up front for each key, so that none acts on the window below; Space typed into a field
    // is the exception made further down.
    args.Handled = true;
    const int count = int(buttons_.size());
    switch (args.Key) {
    case ui::VirtualKey::Escape: {
        const auto cancel = std::find_if(buttons_.begin(), buttons_.end(), [](auto const& b) {
            return b->Style() == AlertContent::Style::Cancel;
        });
        Choose(cancel != buttons_.end() ? std::optional((*cancel)->Key()) : std::nullopt);
        break;
    }
    case ui::VirtualKey::Enter:
    case ui::VirtualKey::Space: {
        if (args.Key == ui::VirtualKey::Space && focused_ < 0) {
            // A space typed into the field is text, which arrives as such.
            args.Handled = content_.type == "default";
            break;
        }
        // A copy, not a reference into a button, since the answer may end the dialog while the key
        // is in use.
        std::string key;
        if (focused_ >= 0) {
            key = buttons_[size_t(focused_)]->Key();
        } else if (!content_.preferredKey.empty()) {
            // Passed on as given, without a check that a button has this key.
            key = content_.preferredKey;
        } else {
            // The last that is no cancel: where a dialog keeps its confirmation.
            key = buttons_.back()->Key();
            for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
                if ((*it)->Style() != AlertContent::Style::Cancel) {
                    key = (*it)->Key();
                    break;
                }
            }
        }
        Choose(key);
        break;
    }
    case ui::VirtualKey::Tab:
    case ui::VirtualKey::Right:
    case ui::VirtualKey::Down:
        // From -1 this gives 0, the first button; the last wraps to the first, as (2 + 1) % 3 = 0.
        Focus((focused_ + 1) % count);
        break;
    case ui::VirtualKey::Left:
    case ui::VirtualKey::Up:
        // Both "none" and the first button go to the last.
        Focus(focused_ <= 0 ? count - 1 : focused_ - 1);
        break;
    case ui::VirtualKey::Back:
        if (content_.type != "default" && !text_.empty()) {
            // A whole character goes.
            size_t end = text_.size() - 1;
            // Goes back to the character's first byte: in "né" from byte 2 to byte 1, so that
            // erasing from there leaves "n".
            while (end > 0 && (uint8_t(text_[end]) & 0xC0) == 0x80) {
                --end;
            }
            text_.erase(end);
            InvalidateLayout();
        }
        break;
    default:
        // Letters and the like arrive as text too; the keys themselves go nowhere else.
        break;
    }
}

// Works in layout units. The box lies relative to the window, its parts relative to the box's top
// left, so callers add the two.
AlertDialog::Geometry AlertDialog::Lay(ui::Size size) const {
    Geometry g;
    // A window 1000 wide gives a box of 420 with 380 inside, one of 300 gives 260 with 220 inside.
    // MeasureOverride repeats this sum and has to agree, or the text wraps for another width.
    const double width = std::clamp(size.Width - 40, 200.0, 420.0);
    const double inner = width - 2 * kPadding;
    double y = kPadding;
    g.title = {kPadding, y};
    y += title_ ? title_->Size().Height : 0;
    if (message_) {
        y += 8;
        g.message = {kPadding, y};
        y += message_->Size().Height;
    }
    if (content_.type != "default") {
        y += 12;
        g.field = {kPadding, y, inner, kFieldHeight};
        y += kFieldHeight;
    }
    y += 20;
    // Starts one gap below zero to offset the gap added before the first button: three of 80 make
    // -8 + 3 * 88 = 256.
    double row = -kButtonGap;
    for (auto const& button : buttons_) {
        row += kButtonGap + std::max(80.0, button->TextWidth() + 32);
    }
    if (row <= inner) {
        // Set against the right edge: a row of 256 in 380 starts at 20 + 380 - 256 = 144.
        double x = kPadding + inner - row;
        for (auto const& button : buttons_) {
            // The same width as in the sum above; if they differed, the row could overrun the box.
            const double w = std::max(80.0, button->TextWidth() + 32);
            g.buttons.push_back({x, y, w, kButtonHeight});
            x += w + kButtonGap;
        }
        y += kButtonHeight;
    } else {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            g.buttons.push_back({kPadding, y, inner, kButtonHeight});
            // No gap after the last: three stacked buttons take 3 * 32 + 2 * 8 = 112.
            y += kButtonHeight + (i + 1 < buttons_.size() ? kButtonGap : 0);
        }
    }
    const double height = y + kPadding;
    g.box = {std::round((size.Width - width) / 2), std::round((size.Height - height) / 2), width,
             height};
    return g;
}

ui::Size AlertDialog::MeasureOverride(ui::Size available) {
    const double width = std::clamp(available.Width - 40, 200.0, 420.0) - 2 * kPadding;
    // Title and message stay the same after construction, so their layouts are built anew only for
    // a new width.
    if (!title_ || width != messageWidth_) {
        messageWidth_ = width;
        title_.emplace(std::vector<TextSpan>{TextSpan{.Text = content_.title,
                                                      .FontSize = 17,
                                                      .Weight = ui::text::FontWeight::Bold,
                                                      .Color = kText}},
                       width, ui::text::TextAlign::Left);
        // An empty message leaves message_ unset, and Lay and Paint then leave out its line and
        // the gap above it.
        if (!content_.message.empty()) {
            message_.emplace(std::vector<TextSpan>{TextSpan{
                                 .Text = content_.message, .FontSize = 14, .Color = kText}},
                             width, ui::text::TextAlign::Left);
        }
    }
    for (auto const& button : buttons_) {
        button->Measure({available.Width, kButtonHeight});
    }
    // Takes all the space on offer, so that the backdrop can cover the window and not just the
    // box.
    return available;
}

void AlertDialog::ArrangeOverride(ui::Size finalSize) {
    const Geometry g = Lay(finalSize);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto const& r = g.buttons[i];
        buttons_[i]->Arrange({g.box.X + r.X, g.box.Y + r.Y, r.Width, r.Height});
    }
}

void AlertDialog::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                        imaging::PixelRect clip, double scale) const {
    const auto area = imaging::Intersect(bounds, clip);
    // The window dimmed below.
    for (int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        uint8_t* pixel = frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(area.X) * 4;
        for (int32_t x = 0; x < area.Width; ++x, pixel += 4) {
            imaging::BlendOver(pixel, 0, 0, 0, 102, 1);
        }
    }
    // Laid out in layout units, drawn in the frame's pixels at the scale.
    const Geometry g = Lay({bounds.Width / scale, bounds.Height / scale});
    auto inFrame = [&](ui::Rect r) {
        return ui::Rect{bounds.X + r.X * scale, bounds.Y + r.Y * scale, r.Width * scale,
                        r.Height * scale};
    };
    const ui::Rect box = inFrame(g.box);
    DrawBox({255, 255, 255, 255}, {255, 0xb0, 0xb0, 0xb0}, 1, 10, frame, Snap(box), clip, scale);
    if (title_) {
        ui::text::DrawText(*title_, {box.X + g.title.X * scale, box.Y + g.title.Y * scale}, area,
                           frame, scale);
    }
    if (message_) {
        ui::text::DrawText(*message_, {box.X + g.message.X * scale, box.Y + g.message.Y * scale},
                           area, frame, scale);
    }
    if (content_.type != "default") {
        const ui::Rect field =
            inFrame({g.box.X + g.field.X, g.box.Y + g.field.Y, g.field.Width, g.field.Height});
        DrawBox({255, 255, 255, 255}, {255, 0x90, 0x90, 0x90}, 1, 4, frame, Snap(field), clip,
                scale);
        const bool secure = content_.type != "plain-text";
        const TextLayout text(
            {TextSpan{.Text = secure ? Dots(text_) : text_, .FontSize = 14, .Color = kText}});
        // Centred by the caret's height, which gives an empty field a line's height as well.
        const double top = std::round(field.Y + (field.Height - text.Caret(0).Height * scale) / 2);
        const double left = field.X + 8 * scale;
        ui::text::DrawText(text, {left, top}, imaging::Intersect(Snap(field), area), frame, scale);
        // The caret after what was typed.
        const auto caret = text.Caret(text.Text().size());
        const imaging::PixelRect bar{int32_t(std::lround(left + caret.X * scale)), int32_t(top),
                                     std::max(1, int32_t(std::lround(scale))),
                                     int32_t(std::ceil(caret.Height * scale))};
        const auto shown = imaging::Intersect(bar, area);
        for (int32_t y = shown.Y; y < shown.Y + shown.Height; ++y) {
            for (int32_t x = shown.X; x < shown.X + shown.Width; ++x) {
                imaging::BlendOver(frame.Bytes.data() + size_t(y) * frame.Stride() + size_t(x) * 4,
                                   0x1a, 0x1a, 0x1a, 255, 1);
            }
        }
    }
}

} // namespace platform::react::detail
