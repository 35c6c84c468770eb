/*
 * Lays out, measures, paints and hit-tests a paragraph built from raw text and nested text
 * elements. Collect flattens the tree into styled spans and notes which nested elements surround
 * each one. LayoutWithin turns the spans into a layout and keeps the last one, which measuring,
 * painting and hit testing all go through. Span numbers from the layout also index the nesting
 * list, so both rely on Collect walking the children in the same order.
 */
#include "platform/react/core/react_text.h"

#include "platform/ui/text/draw_text.h"
#include "platform/ui/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::react::core {

using ui::text::TextLayout;
using ui::text::TextSpan;

void ReactText::SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) {
    children_ = std::move(children);
    InvalidateLayout();
}

void ReactText::Collect(TextSpan const& inherited, std::vector<ReactText const*>& nesting,
                        Paragraph& into) const {
    // Starts from the parent's style; only properties set on this element replace it, and the
    // result is handed on to nested elements.
    TextSpan style = inherited;
    style.Text.clear();
    auto take = [](auto& field, auto const& value) {
        if (value) {
            field = *value;
        }
    };
    take(style.Color, Color);
    take(style.FontSize, FontSize);
    take(style.Weight, FontWeight);
    take(style.Style, FontStyle);
    take(style.Family, FontFamily);
    take(style.LineHeight, LineHeight);
    take(style.LetterSpacing, LetterSpacing);
    take(style.Decoration, TextDecorationLine);
    if (TextDecorationColor) {
        style.DecorationColor = *TextDecorationColor;
    }
    take(style.Transform, TextTransform);
    for (auto const& child : children_) {
        if (auto raw = try_as<RawText>(child)) {
            // Empty text adds to neither list: spans and nesting grow together, one entry each.
            if (!raw->Text.empty()) {
                TextSpan span = style;
                span.Text = raw->Text;
                into.spans.push_back(std::move(span));
                into.nesting.push_back(nesting);
            }
        } else if (auto nested = try_as<ReactText>(child)) {
            // Pushed for the walk below and popped after it, so a span's list runs from the
            // outermost nested element to the innermost. Text in B, inside A, inside this element
            // gets A, B; this element itself is not listed.
            nesting.push_back(nested.get());
            nested->Collect(style, nesting, into);
            nesting.pop_back();
        }
    }
}

std::vector<TextSpan> ReactText::Spans(TextSpan const& inherited) const {
    Paragraph paragraph;
    std::vector<ReactText const*> nesting;
    Collect(inherited, nesting, paragraph);
    // A member of a local is not moved on return by itself; without std::move the spans would be
    // copied.
    return std::move(paragraph.spans);
}

hstring ReactText::AccessibleName() const {
    if (!AutomationName().empty()) {
        return AutomationName();
    }
    std::string text;
    for (auto const& span : Spans()) {
        text += span.Text;
    }
    return to_hstring(text);
}

TextLayout const& ReactText::LayoutWithin(double maxWidth) const {
    auto spans = Spans();
    // The spans are collected anew on every call and compared, so a change deep in a nested
    // element is noticed here too.
    if (!cached_ || cached_->spans != spans || cached_->maxWidth != maxWidth ||
        cached_->align != TextAlign || cached_->numberOfLines != NumberOfLines) {
        TextLayout layout(spans, maxWidth, TextAlign, NumberOfLines);
        cached_.emplace(
            CachedLayout{std::move(spans), maxWidth, TextAlign, NumberOfLines, std::move(layout)});
    }
    // The reference holds until a call with other inputs replaces the cached layout.
    return cached_->layout;
}

ui::Size ReactText::MeasureText(double maxWidth) const {
    return LayoutWithin(std::isfinite(maxWidth) ? maxWidth : TextLayout::kUnbounded).Size();
}

ui::flex::FlexSize ReactText::MeasureContent(double width, ui::flex::MeasureMode widthMode, double,
                                             ui::flex::MeasureMode) {
    const auto size = MeasureText(widthMode == ui::flex::MeasureMode::Undefined ? INFINITY : width);
    return {size.Width, size.Height};
}

ui::Size ReactText::MeasureOverride(ui::Size available) {
    const double across = ContentInsets.Left + ContentInsets.Right;
    // The text gets the width between the insets, which are added back to the result.
    const auto size = MeasureText(std::max(0.0, available.Width - across));
    return {size.Width + across, size.Height + ContentInsets.Top + ContentInsets.Bottom};
}

std::pair<TextLayout const*, ui::Point> ReactText::Placed(double boxWidth) const {
    const double width = std::max(0.0, boxWidth - ContentInsets.Left - ContentInsets.Right);
    // Laid out as measured: within the width the content was given, which rounding to
    // pixels may have taken a little from.
    auto const& layout = LayoutWithin(width > 0 ? width + 0.5 : 1);
    // Aligned within the true width, without the half unit of slack: at 100 the text is laid out
    // within 100.5 but centred in 100.
    const double shift = ui::text::AlignmentOffset(TextAlign, width, layout.Size().Width);
    return {&layout, {ContentInsets.Left + shift, ContentInsets.Top}};
}

void ReactText::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                      imaging::PixelRect clip, double scale) const {
    Box.DrawInto(frame, bounds, clip, scale);
    auto const [layout, origin] = Placed(bounds.Width / scale);
    if (layout->Glyphs().empty()) {
        return;
    }
    ui::text::DrawText(*layout, {bounds.X + origin.X * scale, bounds.Y + origin.Y * scale},
                       imaging::Intersect(clip, bounds), frame, scale);
}

ReactText const* ReactText::NestedTextAt(ui::Point point) const {
    auto const [layout, origin] = Placed(RenderSize().Width);
    const auto span = layout->SpanAt({point.X - origin.X, point.Y - origin.Y});
    if (!span) {
        return nullptr;
    }
    Paragraph paragraph;
    std::vector<ReactText const*> nesting;
    Collect({}, nesting, paragraph);
    // The last owner is the innermost. Text that belongs directly to this element has none, and
    // the answer is null.
    auto const& owners = paragraph.nesting[*span];
    return owners.empty() ? nullptr : owners.back();
}

std::optional<ui::Rect> ReactText::NestedTextBounds(ReactText const& nested) const {
    Paragraph paragraph;
    std::vector<ReactText const*> nesting;
    Collect({}, nesting, paragraph);
    auto const [layout, origin] = Placed(RenderSize().Width);
    for (uint32_t span = 0; span < paragraph.nesting.size(); ++span) {
        auto const& owners = paragraph.nesting[span];
        // Matches at any depth, so an element whose text sits only in its own nested elements is
        // found too. The first match decides the rectangle.
        if (std::find(owners.begin(), owners.end(), &nested) == owners.end()) {
            continue;
        }
        const auto [begin, end] = layout->SpanRange(span);
        const ui::Rect first = layout->Caret(begin);
        // To the end of the span, or of the line it starts on.
        ui::Rect last = layout->Caret(end);
        if (last.Y != first.Y) {
            auto const& lines = layout->Lines();
            auto line = std::find_if(lines.begin(), lines.end(),
                                     [&](auto const& l) { return l.Top == first.Y; });
            // A span that wraps is measured to the right end of its first line; if no line has
            // that top, the width comes out as 0.
            last.X = line == lines.end() ? first.X : line->X + line->Width;
        }
        return ui::Rect{origin.X + first.X, origin.Y + first.Y, std::max(0.0, last.X - first.X),
                        first.Height};
    }
    // Reached when the element holds no text or does not lie within this one.
    return std::nullopt;
}

} // namespace platform::react::core
