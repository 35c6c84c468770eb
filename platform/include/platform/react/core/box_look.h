#pragma once
// How the script styles a box: its background, its border (a width, a colour for each
// side, a radius for each corner, solid, dashed or dotted). A View draws one under its
// children; a TextInput draws one under its text. (Opacity fades a view with everything in
// it, so it is the element's: FrameworkElement::Opacity.)
//
// The background covers the whole box, the border's area too: a translucent border shows
// it through. Where two sides of different colours meet, the corner is split along the
// line from its outer corner to its inner one. The inner edge of a rounded corner follows
// the radius less the widths of the sides on either side of it, so a corner between a
// thick and a thin side is elliptical inside.

#include "platform/imaging/pixel_buffer.h"
#include "platform/imaging/pixel_rect.h"
#include "platform/react/js_value.h"
#include "platform/ui/geometry.h"

#include <array>
#include <optional>
#include <string>

namespace platform::react::core {

enum class BorderStyle : uint8_t { Solid, Dashed, Dotted };

// The colour of each side of a border.
struct SideColors {
    ui::Color Left;
    ui::Color Top;
    ui::Color Right;
    ui::Color Bottom;
    bool operator==(SideColors const&) const = default;
};

// A corner's radius across (X) and down (Y): the same unless given as a percentage of a
// box that is not square.
struct CornerRadius {
    double X = 0;
    double Y = 0;
    bool operator==(CornerRadius const&) const = default;
};

struct CornerRadii {
    CornerRadius TopLeft;
    CornerRadius TopRight;
    CornerRadius BottomRight;
    CornerRadius BottomLeft;
    bool operator==(CornerRadii const&) const = default;
};

struct BoxLook {
    ui::Color BackgroundColor;
    BorderStyle Style = BorderStyle::Solid;

    // Takes a style key of the box: "backgroundColor", "borderStyle", and the
    // border's widths ("borderWidth", "borderTopWidth", ... "borderStartWidth"), colours
    // ("borderColor", "borderTopColor", ... "borderBlockColor") and radii ("borderRadius",
    // "borderTopLeftRadius", ... "borderStartStartRadius"); false for any other key. Null
    // restores the default; for a side or a corner of its own, that is whatever the more
    // general key gives it.
    bool Apply(std::string const& key, JSValue const& value);

    // What the keys given so far make of each side and corner. Text runs left to right,
    // so start is left and end is right. A key for one side or corner counts before a
    // general one; of two for the same side, the one named by start and end (or by
    // block) counts first.
    ui::Thickness BorderWidths() const;
    // Black where no key gives a side a colour.
    SideColors BorderColors() const;
    // For a box of the given size (percentages are of its width across and of its height
    // down), before they are scaled down to fit it.
    CornerRadii BorderRadii(double width, double height) const;

    // Draws the box filling `bounds`, only the part inside `clip`: a box drawn piece by
    // piece gives the pixels it gives drawn whole. Edges are anti-aliased, and every pixel
    // is laid over what lies below it (see platform/imaging/blend.h), so that a box draws
    // onto a transparent layer as well as onto an opaque frame. At `scale` device pixels a
    // layout unit, widths and radii are that many pixels each (bounds are in pixels).
    void DrawInto(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
                  double scale = 1) const;
    // Whether it paints every pixel of its bounds opaquely: an opaque background, square
    // corners, and each side's border opaque or absent.
    bool CoversBounds() const;
    // Cuts what a transparent layer holds to the rounded outer edge of the box drawn at
    // `bounds`, each pixel scaled by how much of it lies inside: an image with rounded
    // corners. The layer covers the frame's rectangle `area`. False, with the layer
    // untouched, when the box has no rounded corner.
    bool CutToShape(imaging::PixelBuffer& layer, imaging::PixelRect area, imaging::PixelRect bounds,
                    double scale = 1) const;

    // A radius as the script gives it: a length, or a percentage of the box.
    struct Length {
        double Value = 0;
        bool Percent = false;
    };

private:
    // What the script set, one entry a key (see box_look.cpp for which key is which);
    // empty where it set nothing or null.
    std::array<std::optional<double>, 7> widths_;
    std::array<std::optional<ui::Color>, 10> colors_;
    std::array<std::optional<Length>, 13> radii_;
};

// A colour as processColor sends it: 0xAARRGGBB; null or anything else is transparent.
ui::Color ColorOf(JSValue const& value);
// A finite number, or `otherwise` for null and anything that is not one.
double NumberOf(JSValue const& value, double otherwise);

} // namespace platform::react::core
