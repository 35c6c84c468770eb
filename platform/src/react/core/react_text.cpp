#include "platform/react/core/react_text.h"

#include "platform/ui/text/draw_text.h"
#include "platform/ui/text/text_layout.h"

#include <cmath>

namespace platform::react::core {

using ui::text::TextLayout;
using ui::text::TextSpan;

void ReactText::SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) {
    children_ = std::move(children);
    InvalidateLayout();
}

std::vector<TextSpan> ReactText::Spans(TextSpan const& inherited) const {
    TextSpan style = inherited;
    style.Text.clear();
    if (Color) {
        style.Color = *Color;
    }
    if (FontSize) {
        style.FontSize = *FontSize;
    }
    if (FontWeight) {
        style.Weight = *FontWeight;
    }
    std::vector<TextSpan> spans;
    for (auto const& child : children_) {
        if (auto raw = try_as<RawText>(child)) {
            TextSpan span = style;
            span.Text = raw->Text;
            if (!span.Text.empty()) {
                spans.push_back(std::move(span));
            }
        } else if (auto nested = try_as<ReactText>(child)) {
            for (auto& span : nested->Spans(style)) {
                spans.push_back(std::move(span));
            }
        }
    }
    return spans;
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
    if (!cached_ || cached_->spans != spans || cached_->maxWidth != maxWidth ||
        cached_->align != TextAlign || cached_->numberOfLines != NumberOfLines) {
        TextLayout layout(spans, maxWidth, TextAlign, NumberOfLines);
        cached_.emplace(
            CachedLayout{std::move(spans), maxWidth, TextAlign, NumberOfLines, std::move(layout)});
    }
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
    return MeasureText(available.Width);
}

void ReactText::DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                         imaging::PixelRect clip) const {
    // Laid out as measured: within the width the element was given.
    auto const& layout = LayoutWithin(bounds.Width > 0 ? bounds.Width + 0.5 : 1);
    if (layout.Glyphs().empty()) {
        return;
    }
    const double shift = ui::text::AlignmentOffset(TextAlign, bounds.Width, layout.Size().Width);
    ui::text::DrawText(layout, {bounds.X + shift, double(bounds.Y)},
                       imaging::Intersect(clip, bounds), frame);
}

} // namespace platform::react::core
