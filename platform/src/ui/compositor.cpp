#include "platform/ui/compositor.h"

#include "platform/imaging/draw_scaled.h"
#include "platform/ui/control.h"
#include "platform/ui/drawable.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::ui {

using imaging::PixelBuffer;
using imaging::PixelRect;

namespace {

constexpr Color kWindowColor{255, 255, 255, 255};

// Layout places elements at fractional positions; pixels are whole. Rounding both edges
// the same way keeps a rectangle of whole size at that size wherever it lands.
int32_t Snap(double coordinate) {
    constexpr double limit = 1 << 30;
    if (!(std::abs(coordinate) < limit)) {
        return coordinate < 0 ? -int32_t(limit) : int32_t(limit);
    }
    return static_cast<int32_t>(std::floor(coordinate + 0.5));
}

PixelRect SnapRect(double x, double y, Size size) {
    const int32_t left = Snap(x);
    const int32_t top = Snap(y);
    return {left, top, Snap(x + size.Width) - left, Snap(y + size.Height) - top};
}

uint8_t Mix(uint32_t colour, uint32_t below, uint32_t alpha) {
    return static_cast<uint8_t>((colour * alpha + below * (255 - alpha) + 127) / 255);
}

// `area` lies inside the frame.
void Fill(PixelBuffer& frame, PixelRect area, Color color) {
    if (area.IsEmpty() || color.A == 0) {
        return;
    }
    const size_t rowBytes = size_t(area.Width) * 4;
    uint8_t* first = frame.Bytes.data() + size_t(area.Y) * frame.Stride() + size_t(area.X) * 4;
    if (color.A == 255) {
        for (size_t n = 0; n < rowBytes; n += 4) {
            first[n] = color.B;
            first[n + 1] = color.G;
            first[n + 2] = color.R;
            first[n + 3] = 255;
        }
        for (int32_t y = 1; y < area.Height; ++y) {
            std::memcpy(first + size_t(y) * frame.Stride(), first, rowBytes);
        }
        return;
    }
    for (int32_t y = 0; y < area.Height; ++y) {
        uint8_t* row = first + size_t(y) * frame.Stride();
        for (size_t n = 0; n < rowBytes; n += 4) {
            row[n] = Mix(color.B, row[n], color.A);
            row[n + 1] = Mix(color.G, row[n + 1], color.A);
            row[n + 2] = Mix(color.R, row[n + 2], color.A);
        }
    }
}

// Where a stacked child's slot begins and ends along the stacking axis, in its panel's
// coordinates. Slots follow one another in order, which elements' own rectangles need
// not do (margins differ), so the search goes by slots. A child drawing past its slot
// (a negative margin) is only found while its slot meets the clip.
std::pair<double, double> Slot(UIElement const& child, bool vertical) {
    double start = vertical ? child.Offset().Y : child.Offset().X;
    double length = vertical ? child.RenderSize().Height : child.RenderSize().Width;
    if (auto element = dynamic_cast<FrameworkElement const*>(&child)) {
        const Thickness margin = element->Margin();
        start -= vertical ? margin.Top : margin.Left;
        length = vertical ? element->DesiredSize().Height : element->DesiredSize().Width;
    }
    return {start, start + length};
}

// Whether the element paints every pixel of its own rectangle opaquely.
bool PaintsOpaquely(UIElement const& element, int depth = 0) {
    if (auto control = dynamic_cast<Control const*>(&element)) {
        auto brush = dynamic_cast<SolidColorBrush const*>(control->Background().get());
        if (brush && brush->Color().A == 255) {
            return true;
        }
    }
    auto drawable = dynamic_cast<IDrawable const*>(&element);
    if (drawable && drawable->CoversBounds()) {
        return true;
    }
    // A wrapper (a user control around its content) is as opaque as its one child when
    // that child fills it.
    constexpr int kDeepestWrapper = 4;
    if (depth < kDeepestWrapper && !dynamic_cast<Panel const*>(&element)) {
        const auto children = element.VisualChildren();
        if (children.size() == 1 && children[0] && children[0]->Offset() == Point{} &&
            children[0]->RenderSize() == element.RenderSize()) {
            return PaintsOpaquely(*children[0], depth + 1);
        }
    }
    return false;
}

// Whether `area` lies wholly under children of a panel at (x, y) that paint opaquely, so
// that painting the panel itself there would be wasted. Only a few children are looked
// at: a long list (a strip of pages) is not worth it.
bool HiddenByChildren(Panel const& panel, double x, double y, PixelRect area) {
    constexpr size_t kMostChildren = 16;
    auto const& children = panel.Children();
    if (area.IsEmpty() || children.empty() || children.size() > kMostChildren) {
        return false;
    }
    std::vector<PixelRect> covers;
    for (auto const& child : children) {
        if (PaintsOpaquely(*child)) {
            const auto rect = Intersect(
                SnapRect(x + child->Offset().X, y + child->Offset().Y, child->RenderSize()), area);
            if (!rect.IsEmpty()) {
                covers.push_back(rect);
            }
        }
    }
    // Band by band between the rectangles' tops and bottoms, their spans must meet end to
    // end across the area.
    std::vector<int32_t> edges{area.Y, area.Bottom()};
    for (auto const& rect : covers) {
        edges.push_back(rect.Y);
        edges.push_back(rect.Bottom());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        std::vector<std::pair<int32_t, int32_t>> spans;
        for (auto const& rect : covers) {
            if (rect.Y <= edges[band] && rect.Bottom() >= edges[band + 1]) {
                spans.emplace_back(rect.X, rect.Right());
            }
        }
        std::sort(spans.begin(), spans.end());
        int32_t reached = area.X;
        for (auto const& [left, right] : spans) {
            if (left > reached) {
                break;
            }
            reached = std::max(reached, right);
        }
        if (reached < area.Right()) {
            return false;
        }
    }
    return true;
}

} // namespace

Compositor::Compositor(size_t decodedBitmapBudgetBytes) : decoded_(decodedBitmapBudgetBytes) {}

PixelBuffer Compositor::Render(Window const& window) {
    PixelBuffer frame;
    Render(window, frame);
    return frame;
}

void Compositor::Render(Window const& window, PixelBuffer& frame) {
    stats_ = {};
    decoded_.DropExpired();
    const Size size = window.ClientSize();
    frame.Width = static_cast<uint32_t>(std::max(0, Snap(size.Width)));
    frame.Height = static_cast<uint32_t>(std::max(0, Snap(size.Height)));
    frame.Format = imaging::PixelFormat::Bgrx8;
    frame.Bytes.resize(size_t{frame.Stride()} * frame.Height);
    const PixelRect all{0, 0, int32_t(frame.Width), int32_t(frame.Height)};
    Fill(frame, all, kWindowColor);
    if (auto content = window.Content()) {
        Draw(*content, 0, 0, all, frame);
    }
}

void Compositor::Draw(UIElement const& element, double originX, double originY, PixelRect clip,
                      PixelBuffer& frame) {
    ++stats_.ElementsVisited;
    const double x = originX + element.Offset().X;
    const double y = originY + element.Offset().Y;
    const PixelRect bounds = SnapRect(x, y, element.RenderSize());

    auto panel = dynamic_cast<Panel const*>(&element);
    // Painting what its children wholly hide would be wasted.
    const bool hidden = panel && HiddenByChildren(*panel, x, y, Intersect(bounds, clip));
    if (auto control = dynamic_cast<Control const*>(&element); control && !hidden) {
        if (auto brush = dynamic_cast<SolidColorBrush const*>(control->Background().get())) {
            Fill(frame, Intersect(bounds, clip), brush->Color());
        }
    }
    if (auto drawable = dynamic_cast<IDrawable const*>(&element); drawable && !hidden) {
        if (!Intersect(bounds, clip).IsEmpty()) {
            drawable->DrawInto(frame, bounds, clip);
        }
    }
    if (auto image = dynamic_cast<Image const*>(&element)) {
        const auto source = image->Source();
        if (source && source->PixelWidth() > 0 && !Intersect(bounds, clip).IsEmpty()) {
            const auto pixels = decoded_.Pixels(source);
            imaging::DrawScaled(*pixels, bounds, clip, frame);
            ++stats_.ImagesDrawn;
        }
        return;
    }

    if (dynamic_cast<ScrollViewer const*>(&element)) {
        clip = Intersect(clip, bounds);
    }
    if (clip.IsEmpty()) {
        return;
    }
    if (auto stack = dynamic_cast<StackPanel const*>(&element)) {
        DrawStacked(*stack, x, y, clip, frame);
    } else if (panel) {
        for (auto const& child : panel->Children()) {
            Draw(*child, x, y, clip, frame);
        }
    } else {
        for (auto const& child : element.VisualChildren()) {
            if (child) {
                Draw(*child, x, y, clip, frame);
            }
        }
    }
}

void Compositor::DrawStacked(StackPanel const& panel, double x, double y, PixelRect clip,
                             PixelBuffer& frame) {
    auto const& children = panel.Children();
    const bool vertical = panel.Orientation() == Orientation::Vertical;
    // The clip along the stacking axis in the panel's coordinates, a pixel wider on each
    // side for rectangles that snap outwards.
    const double low = (vertical ? clip.Y - y : clip.X - x) - 1;
    const double high = (vertical ? clip.Bottom() - y : clip.Right() - x) + 1;
    auto child = std::partition_point(children.begin(), children.end(), [&](auto const& c) {
        return Slot(*c, vertical).second <= low;
    });
    for (; child != children.end() && Slot(**child, vertical).first < high; ++child) {
        Draw(**child, x, y, clip, frame);
    }
}

} // namespace platform::ui
