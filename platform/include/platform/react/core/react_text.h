#pragma once
// "RCTText": the script's Text, a paragraph of spans. Its raw strings ("RCTRawText")
// and nested Text ("RCTVirtualText") are its view children, not elements: a nested Text
// styles the spans inside it, and whatever it leaves unset comes from the Text around it. The
// paragraph is measured and drawn from one text layout, so it draws exactly what it measured.

#include "platform/react/core/measured_view.h"
#include "platform/react/core/view_children.h"
#include "platform/ui/drawable.h"
#include "platform/ui/framework_element.h"
#include "platform/ui/text/text_align.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/text/text_span.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::react::core {

// "RCTRawText": a string inside a Text.
class RawText final : public Object {
public:
    std::string Text;
};

class ReactText final : public ui::FrameworkElement,
                        public IViewChildren,
                        public ui::IDrawable,
                        public IMeasuredView {
public:
    std::optional<ui::Color> Color;
    std::optional<double> FontSize;
    std::optional<ui::text::FontWeight> FontWeight;
    ui::text::TextAlign TextAlign = ui::text::TextAlign::Left;
    uint32_t NumberOfLines = 0;

    void SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) override;
    hstring AccessibleName() const override;

    // The paragraph's spans, this Text's style over `inherited`.
    std::vector<ui::text::TextSpan> Spans(ui::text::TextSpan const& inherited = {}) const;
    // The size the paragraph takes within `maxWidth` (infinite: unbounded).
    ui::Size MeasureText(double maxWidth) const;
    ui::flex::FlexSize MeasureContent(double width, ui::flex::MeasureMode widthMode, double height,
                                      ui::flex::MeasureMode heightMode) override;

    void DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                  imaging::PixelRect clip) const override;

protected:
    ui::Size MeasureOverride(ui::Size available) override;

private:
    // The paragraph as laid out within `maxWidth`, from the last call while the spans,
    // alignment and line limit stay the same: shaping again each frame would cost more
    // than drawing.
    ui::text::TextLayout const& LayoutWithin(double maxWidth) const;

    std::vector<std::shared_ptr<IInspectable>> children_;
    struct CachedLayout {
        std::vector<ui::text::TextSpan> spans;
        double maxWidth;
        ui::text::TextAlign align;
        uint32_t numberOfLines;
        ui::text::TextLayout layout;
    };
    mutable std::optional<CachedLayout> cached_;
};

} // namespace platform::react::core
