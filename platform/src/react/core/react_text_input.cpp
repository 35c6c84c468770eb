/*
 * Keeps an editable UTF-8 text with a caret, takes keys and typed text, paints itself and tells
 * JavaScript what happened. Typing runs through OnCharacterReceived and Insert, deletion through
 * OnKeyDown, and both end in Edited, which counts the edit and sends the text with that count.
 * JavaScript answers through SetText and SetCaret with the count it has seen, and a late answer is
 * dropped. Offsets in here are bytes, while JavaScript is given characters; caret_ has to stay on
 * a character's start or the text's end.
 */
#include "platform/react/core/react_text_input.h"

#include "platform/ui/text/draw_text.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

namespace platform::react::core {

using ui::text::TextLayout;
using ui::text::TextSpan;

namespace {

constexpr std::string_view bullet = "\u2022";

// True for a UTF-8 continuation byte, 10xxxxxx: the second byte of "é", 0xA9, masks to 0x80, while
// "a", 0x61, masks to 0x40.
bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The start of the character before `offset`, or 0.
size_t PreviousCharacter(std::string const& text, size_t offset) {
    // Goes back one byte, then on over continuation bytes: in "aé" from offset 3 it passes byte 2
    // and stops at 1.
    while (offset > 0 && Continues(text[--offset])) {
    }
    return offset;
}

// The end of the character at `offset`, or the text's end.
size_t NextCharacter(std::string const& text, size_t offset) {
    if (offset >= text.size()) {
        return text.size();
    }
    // The first byte is passed unchecked, so each call moves on even from a stray continuation
    // byte, and the loops built on this come to an end.
    ++offset;
    while (offset < text.size() && Continues(text[offset])) {
        ++offset;
    }
    return offset;
}

} // namespace

ReactTextInput::ReactTextInput(react::ReactContext context, bool multiline)
    : context_(std::move(context)), multiline_(multiline) {
    Tapped.add([this](std::shared_ptr<IInspectable> const&, ui::TappedRoutedEventArgs& args) {
        Focus(ui::FocusState::Pointer);
        args.Handled = true;
    });
}

void ReactTextInput::SetText(std::string text, int64_t seenEdits) {
    // A text based on fewer edits than the field has had is stale: with eventCount_ at 5, an
    // answer to edit 4 would undo the fifth. An equal text leaves the caret where it is.
    if (seenEdits < eventCount_ || text == text_) {
        return;
    }
    text_ = std::move(text);
    // Has to follow the new text_, which OffsetOf walks. The old offset could lie past the end or
    // inside a character, so it is not kept.
    caret_ = RequestedCaret ? OffsetOf(*RequestedCaret) : text_.size();
    InvalidateLayout();
}

void ReactTextInput::SetCaret(size_t characters, int64_t seenEdits) {
    if (seenEdits < eventCount_) {
        return;
    }
    caret_ = OffsetOf(characters);
}

// The way back from CharactersBefore: 2 characters into "aéb" is byte 3. A count past the end
// gives the end, so 10 in "abc" is 3.
size_t ReactTextInput::OffsetOf(size_t characters) const {
    size_t at = 0;
    for (size_t n = 0; n < characters && at < text_.size(); ++n) {
        at = NextCharacter(text_, at);
    }
    return at;
}

size_t ReactTextInput::CharactersBefore(size_t offset) const {
    size_t characters = 0;
    for (size_t at = 0; at < offset; at = NextCharacter(text_, at)) {
        ++characters;
    }
    return characters;
}

std::string ReactTextInput::Shown() const {
    if (!SecureTextEntry) {
        return text_;
    }
    std::string shown;
    // A bullet for each character, not each byte, so that ShownOffset can map offsets by counting
    // alone.
    for (size_t n = CharactersBefore(text_.size()); n > 0; --n) {
        shown += bullet;
    }
    return shown;
}

size_t ReactTextInput::ShownOffset(size_t offset) const {
    if (!SecureTextEntry) {
        return offset;
    }
    // In "aé" the end is byte 3 but character 2, and a bullet takes 3 bytes, so the caret's offset
    // among the bullets is 2 * 3 = 6.
    return CharactersBefore(offset) * bullet.size();
}

TextLayout ReactTextInput::LayoutOf(std::string const& text, ui::Color color, double width) const {
    TextSpan span;
    span.Text = text;
    span.FontSize = FontSize;
    span.Color = color;
    // A single line is not wrapped at the width; Paint slides it instead.
    return TextLayout({std::move(span)}, multiline_ ? width : TextLayout::kUnbounded, Align);
}

ui::Size ReactTextInput::MeasureContent(double width) const {
    const std::string shown = Shown();
    const auto layout = LayoutOf(shown.empty() ? Placeholder : shown, Color, width);
    // An empty line still has a line's height: the caret's.
    const auto caret = layout.Caret(0);
    // The extra 1 leaves room for the caret after the last character, and Paint takes off the same
    // 1 for its spare width: text 59.2 wide asks for 61.
    return {std::ceil(layout.Size().Width) + 1, std::max(layout.Size().Height, caret.Height)};
}

ui::flex::FlexSize ReactTextInput::MeasureContent(double width, ui::flex::MeasureMode widthMode,
                                                  double, ui::flex::MeasureMode) {
    // With no width given, several lines are measured unwrapped too. ContentInsets are not part of
    // this size, whereas MeasureOverride adds them.
    const auto size = MeasureContent(
        widthMode == ui::flex::MeasureMode::Undefined ? TextLayout::kUnbounded : width);
    return {size.Width, size.Height};
}

ui::Size ReactTextInput::MeasureOverride(ui::Size) {
    const auto content = MeasureContent();
    return {content.Width + ContentInsets.Left + ContentInsets.Right,
            content.Height + ContentInsets.Top + ContentInsets.Bottom};
}

void ReactTextInput::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                           imaging::PixelRect clip, double scale) const {
    Box.DrawInto(frame, bounds, clip, scale);
    // Worked out in layout units from the box's top left, drawn at the scale.
    const double left = ContentInsets.Left;
    const double top = ContentInsets.Top;
    const double width =
        std::max(0.0, bounds.Width / scale - ContentInsets.Left - ContentInsets.Right);
    const double height =
        std::max(0.0, bounds.Height / scale - ContentInsets.Top - ContentInsets.Bottom);
    auto atX = [&](double x) { return bounds.X + x * scale; };
    auto atY = [&](double y) { return bounds.Y + y * scale; };
    // Text and caret are cut to this, since a line that has slid reaches beyond the content box.
    const imaging::PixelRect content = imaging::Intersect(
        clip, {int32_t(std::floor(atX(left))), int32_t(std::floor(atY(top))),
               int32_t(std::ceil(width * scale)), int32_t(std::ceil(height * scale))});
    const std::string shown = Shown();
    const bool placeholder = shown.empty();
    const auto layout =
        LayoutOf(placeholder ? Placeholder : shown, placeholder ? PlaceholderColor : Color, width);
    const auto caret = layout.Caret(placeholder ? 0 : ShownOffset(caret_));
    // One line sits in the middle of the content box, and slides left as far as it takes
    // to keep the caret in sight; several start at the top, and slide up so.
    const double lineHeight = std::max(layout.Size().Height, caret.Height);
    // Aligned within the box while the text fits it; a longer line follows the caret.
    const double spare = width - std::ceil(layout.Size().Width) - 1;
    // In a width of 100, text 59.2 wide leaves 100 - 60 - 1 = 39 to align within.
    double x = left + (spare > 0 ? std::round(ui::text::AlignmentOffset(Align, spare, 0)) : 0);
    double y = top;
    if (multiline_) {
        // With a height of 40 and a caret from 48 to 64, the text moves up by 24, which puts the
        // caret's line at the bottom edge.
        y -= std::max(0.0, std::ceil(caret.Y + caret.Height) - height);
    } else {
        // On a whole pixel of the frame.
        y = (std::round(atY(top + (height - lineHeight) / 2)) - bounds.Y) / scale;
        // A caret at 119.3 in a width of 100 slides the text left by 120 + 1 - 100 = 21.
        x -= std::max(0.0, std::ceil(caret.X) + 1 - width);
    }
    ui::text::DrawText(layout, {atX(x), atY(y)}, content, frame, scale);
    if (FocusState() == ui::FocusState::Unfocused) {
        return;
    }
    const auto caretX = int32_t(std::floor(atX(x + caret.X)));
    // Cut to the content box because the loop below writes to the frame without checks of its own.
    // The bar is one pixel wide for a FontSize of 14 at scale 1 and two for 28, and a small font
    // still gets one.
    const imaging::PixelRect bar =
        imaging::Intersect(content, {caretX, int32_t(atY(y + caret.Y)),
                                     std::max(1, int32_t(std::lround(FontSize / 14 * scale))),
                                     int32_t(std::ceil(caret.Height * scale))});
    for (int32_t row = bar.Y; row < bar.Y + bar.Height; ++row) {
        uint8_t* pixel = frame.Bytes.data() + size_t(row) * frame.Stride() + size_t(bar.X) * 4;
        for (int32_t column = 0; column < bar.Width; ++column, pixel += 4) {
            pixel[0] = Color.B;
            pixel[1] = Color.G;
            pixel[2] = Color.R;
        }
    }
}

void ReactTextInput::OnKeyDown(ui::KeyRoutedEventArgs& args) {
    using ui::VirtualKey;
    // A letter typed plainly comes as text as well, and is told of then; with Control or
    // Alt held it types nothing, and is told of here.
    const bool letter = args.Key >= VirtualKey::A && args.Key <= VirtualKey::Z;
    const auto chord =
        uint32_t(ui::VirtualKeyModifiers::Control) | uint32_t(ui::VirtualKeyModifiers::Menu);
    if (const auto name = ui::KeyName(args.Key);
        !name.empty() && (!letter || (uint32_t(args.Modifiers) & chord) != 0)) {
        SendKeyPress(name, args.Modifiers);
    }
    // Kept to notice a move after the switch: Left at offset 0 sends no selection, and neither
    // does Delete, which takes text behind the caret and leaves it in place.
    const size_t caret = caret_;
    switch (args.Key) {
    case VirtualKey::Back:
        if (caret_ > 0 && Editable) {
            const size_t start = PreviousCharacter(text_, caret_);
            text_.erase(start, caret_ - start);
            caret_ = start;
            Edited();
        }
        break;
    case VirtualKey::Delete:
        if (caret_ < text_.size() && Editable) {
            text_.erase(caret_, NextCharacter(text_, caret_) - caret_);
            Edited();
        }
        break;
    case VirtualKey::Left:
        caret_ = PreviousCharacter(text_, caret_);
        break;
    case VirtualKey::Right:
        caret_ = NextCharacter(text_, caret_);
        break;
    case VirtualKey::Home:
        caret_ = 0;
        break;
    case VirtualKey::End:
        caret_ = text_.size();
        break;
    // Keys that type a character (which comes as text) are the field's: without Control or
    // Alt the window would page with Space, or zoom with "+" and "-".
    case VirtualKey::Space:
    case VirtualKey::Add:
    case VirtualKey::Subtract:
        if ((uint32_t(args.Modifiers) & chord) != 0) {
            return;
        }
        break;
    case VirtualKey::Enter: {
        // An empty SubmitBehavior falls back on the kind of field. "newline" in a field of one
        // line submits and keeps the focus, as does a value other than the two named here.
        const std::string behavior = !SubmitBehavior.empty() ? SubmitBehavior
                                     : multiline_            ? "newline"
                                                             : "blurAndSubmit";
        if (behavior == "newline" && multiline_) {
            Insert("\n");
            break;
        }
        Send(u"topSubmitEditing");
        if (auto window = OwnerWindow();
            behavior == "blurAndSubmit" && window && FocusState() != ui::FocusState::Unfocused) {
            // Comes after topSubmitEditing, so that JavaScript hears of the submit before the end
            // of editing and the blur.
            window->ClearFocus();
        }
        break;
    }
    default:
        return;
    }
    args.Handled = true;
    if (caret_ != caret) {
        SendSelection();
    }
}

void ReactTextInput::OnCharacterReceived(ui::TextInputEventArgs& args) {
    // One line holds no line ends; several hold them as "\n".
    std::string typed;
    for (size_t i = 0; i < args.Text.size(); ++i) {
        const char c = args.Text[i];
        // A "\r\n" counts once: the "\r" is skipped and the "\n" judged next. "a\r\nb" becomes
        // "a\nb" in several lines and "ab" in one.
        if (c == '\r' && i + 1 < args.Text.size() && args.Text[i + 1] == '\n') {
            continue;
        }
        if (c != '\n' && c != '\r') {
            typed += c;
        } else if (multiline_) {
            typed += '\n';
        }
    }
    args.Handled = true;
    // Key presses go out before the text changes, also for characters that Insert then cuts off or
    // refuses.
    for (size_t i = 0; i < typed.size(); i = NextCharacter(typed, i)) {
        SendKeyPress(typed.substr(i, NextCharacter(typed, i) - i), ui::VirtualKeyModifiers::None);
    }
    Insert(std::move(typed));
}

void ReactTextInput::Insert(std::string typed) {
    if (MaxLength) {
        size_t fits = 0;
        // Counts and cuts by character: with 5 in the text and a MaxLength of 7, "abc" becomes
        // "ab". A text already at the limit or over it takes nothing more, but is not shortened.
        for (size_t n = CharactersBefore(text_.size()); fits < typed.size() && n < *MaxLength;
             ++n) {
            fits = NextCharacter(typed, fits);
        }
        typed.resize(fits);
    }
    if (typed.empty() || !Editable) {
        return;
    }
    text_.insert(caret_, typed);
    caret_ += typed.size();
    Edited();
    SendSelection();
}

void ReactTextInput::OnFocusChanged() {
    if (FocusState() == ui::FocusState::Unfocused) {
        Send(u"topEndEditing");
        Send(u"topBlur");
    } else {
        Send(u"topFocus");
    }
}

void ReactTextInput::Edited() {
    // Raised before topChange is sent, so that the event carries the count that includes this
    // edit.
    ++eventCount_;
    if (contentChanged_) {
        contentChanged_();
    }
    InvalidateLayout();
    Send(u"topChange");
}

void ReactTextInput::SendSelection() {
    if (!context_) {
        return;
    }
    // Start and end are the same because the field keeps a caret and no selected range.
    const auto at = int64_t(CharactersBefore(caret_));
    context_.DispatchEvent(
        get_strong<IInspectable>(), u"topSelectionChange", [at](react::IJSValueWriter& writer) {
            react::JSValue(react::JSValueObject{
                               {"selection", react::JSValueObject{{"start", at}, {"end", at}}}})
                .WriteTo(writer);
        });
}

void ReactTextInput::SendKeyPress(std::string const& key, ui::VirtualKeyModifiers modifiers) {
    if (!context_) {
        return;
    }
    const auto held = [modifiers](ui::VirtualKeyModifiers one) {
        return (uint32_t(modifiers) & uint32_t(one)) != 0;
    };
    react::JSValue event(react::JSValueObject{
        {"key", key},
        {"ctrlKey", held(ui::VirtualKeyModifiers::Control)},
        {"shiftKey", held(ui::VirtualKeyModifiers::Shift)},
        {"altKey", held(ui::VirtualKeyModifiers::Menu)},
        {"metaKey", held(ui::VirtualKeyModifiers::Windows)},
    });
    context_.DispatchEvent(get_strong<IInspectable>(), u"topKeyPress",
                           [&event](react::IJSValueWriter& writer) { event.WriteTo(writer); });
}

void ReactTextInput::Send(hstring const& eventName) {
    if (!context_) {
        return;
    }
    // The same body serves each event sent through here; its count is what comes back as
    // seenEdits.
    context_.DispatchEvent(get_strong<IInspectable>(), eventName,
                           [this](react::IJSValueWriter& writer) {
                               writer.WriteObjectBegin();
                               writer.WritePropertyName(u"text");
                               writer.WriteString(to_hstring(text_));
                               writer.WritePropertyName(u"eventCount");
                               writer.WriteInt64(eventCount_);
                               writer.WriteObjectEnd();
                           });
}

} // namespace platform::react::core
