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

ui::Size ReactText::MeasureText(double maxWidth) const {
    auto spans = Spans();
    if (spans.empty()) {
        return {};
    }
    const TextLayout layout(std::move(spans),
                            std::isfinite(maxWidth) ? maxWidth : TextLayout::kUnbounded, TextAlign,
                            NumberOfLines);
    return layout.Size();
}

ui::Size ReactText::MeasureOverride(ui::Size available) {
    return MeasureText(available.Width);
}

void ReactText::DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                         imaging::PixelRect clip) const {
    auto spans = Spans();
    if (spans.empty()) {
        return;
    }
    // Laid out as measured: within the width the element was given.
    const TextLayout layout(std::move(spans), bounds.Width > 0 ? bounds.Width + 0.5 : 1, TextAlign,
                            NumberOfLines);
    const double shift = ui::text::AlignmentOffset(TextAlign, bounds.Width, layout.Size().Width);
    ui::text::DrawText(layout, {bounds.X + shift, double(bounds.Y)},
                       imaging::Intersect(clip, bounds), frame);
}

} // namespace platform::react::core
