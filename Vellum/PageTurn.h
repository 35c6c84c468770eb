#pragma once
// A page turned clockwise by quarter turns, as the strip shows it: its size, and points
// and boxes between the page's own coordinates (points from its top-left corner, y down)
// and those of the page as shown. One quarter turn takes the page's top-left corner to
// the shown page's top-right, as the renderer turns it.

#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Vellum {

struct PageTurn {
    uint32_t quarters = 0; // 0 to 3

    // The turn a "rotation" in degrees asks for: a multiple of 90, negative ones counting
    // back; nothing for any other value.
    static std::optional<PageTurn> FromDegrees(double degrees) {
        if (!std::isfinite(degrees) || std::fmod(degrees, 90.0) != 0) {
            return std::nullopt;
        }
        const double turns = std::fmod(degrees / 90.0, 4.0);
        return PageTurn{static_cast<uint32_t>(turns < 0 ? turns + 4 : turns)};
    }

    bool Across() const { return quarters % 2 == 1; }

    // `page` is the unturned page's size throughout.
    platform::ui::Size Shown(platform::ui::Size page) const {
        return Across() ? platform::ui::Size{page.Height, page.Width} : page;
    }

    platform::ui::Point ToShown(platform::ui::Point p, platform::ui::Size page) const {
        switch (quarters % 4) {
        case 1:
            return {page.Height - p.Y, p.X};
        case 2:
            return {page.Width - p.X, page.Height - p.Y};
        case 3:
            return {p.Y, page.Width - p.X};
        default:
            return p;
        }
    }

    platform::ui::Point FromShown(platform::ui::Point p, platform::ui::Size page) const {
        switch (quarters % 4) {
        case 1:
            return {p.Y, page.Height - p.X};
        case 2:
            return {page.Width - p.X, page.Height - p.Y};
        case 3:
            return {page.Width - p.Y, p.X};
        default:
            return p;
        }
    }

    platform::ui::Rect ToShown(platform::ui::Rect box, platform::ui::Size page) const {
        const auto a = ToShown(platform::ui::Point{box.X, box.Y}, page);
        const auto b = ToShown(platform::ui::Point{box.X + box.Width, box.Y + box.Height}, page);
        return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(a.X - b.X), std::abs(a.Y - b.Y)};
    }

    bool operator==(PageTurn const&) const = default;
};

} // namespace Vellum
