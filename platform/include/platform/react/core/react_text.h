#pragma once
// "RCTText": the script's Text, a paragraph of spans. Its raw strings ("RCTRawText")
// and nested Text ("RCTVirtualText") are its view children, not elements: a nested Text
// styles the spans inside it, and whatever it leaves unset comes from the Text around it. The
// paragraph is measured and drawn from one text layout, so it draws exactly what it measured.
// A Text draws its box (background and border) under the paragraph, which sits inside its
// padding and border; a nested Text has no box of its own, only its spans.

#include "platform/react/core/box_look.h"
#include "platform/react/core/measured_view.h"
#include "platform/react/core/view_children.h"
#include "platform/ui/drawable.h"
#include "platform/ui/framework_element.h"
#include "platform/ui/text/text_align.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/text/text_span.h"

#include <optional>
#include <string>
#include <utility>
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
    // The style of its spans; what is unset comes from the Text around it, or is the
    // span's default.
    std::optional<ui::Color> Color;
    std::optional<double> FontSize;
    std::optional<ui::text::FontWeight> FontWeight;
    std::optional<ui::text::FontStyle> FontStyle;
    std::optional<std::string> FontFamily;
    std::optional<double> LineHeight;
    std::optional<double> LetterSpacing;
    std::optional<ui::text::TextDecoration> TextDecorationLine;
    std::optional<ui::Color> TextDecorationColor;
    std::optional<ui::text::TextTransform> TextTransform;
    // The paragraph's own, as the outermost Text sets them.
    ui::text::TextAlign TextAlign = ui::text::TextAlign::Left;
    uint32_t NumberOfLines = 0;
    BoxLook Box;
    // Where the paragraph sits within the box: its padding and border, as laid out.
    ui::Thickness ContentInsets;

    void SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) override;
    void SetContentInsets(ui::Thickness insets) override { ContentInsets = insets; }
    hstring AccessibleName() const override;

    // The paragraph's spans, this Text's style over `inherited`.
    std::vector<ui::text::TextSpan> Spans(ui::text::TextSpan const& inherited = {}) const;
    // The size the paragraph takes within `maxWidth` (infinite: unbounded).
    ui::Size MeasureText(double maxWidth) const;
    ui::flex::FlexSize MeasureContent(double width, ui::flex::MeasureMode widthMode, double height,
                                      ui::flex::MeasureMode heightMode) override;

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;
    bool CoversBounds() const override { return Box.CoversBounds(); }

    // The deepest nested Text whose span lies under a point of this Text's own coordinates
    // (as laid out at its render size); null where the text there is this Text's own, or
    // where there is none (its padding, beside or between lines).
    ReactText const* NestedTextAt(ui::Point point) const;
    // Where a nested Text (at any depth) shows its first character, in this Text's own
    // coordinates: its stretch of that line, as high as the line. None when it shows no
    // text here.
    std::optional<ui::Rect> NestedTextBounds(ReactText const& nested) const;

protected:
    ui::Size MeasureOverride(ui::Size available) override;

private:
    // The paragraph's spans, and for each the nested Texts it lies in, outermost first.
    struct Paragraph {
        std::vector<ui::text::TextSpan> spans;
        std::vector<std::vector<ReactText const*>> nesting;
    };
    void Collect(ui::text::TextSpan const& inherited, std::vector<ReactText const*>& nesting,
                 Paragraph& into) const;
    // The paragraph as drawn in a box `boxWidth` wide, and where its top left lies in the box.
    std::pair<ui::text::TextLayout const*, ui::Point> Placed(double boxWidth) const;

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
