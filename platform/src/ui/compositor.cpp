#include "platform/ui/compositor.h"

#include "platform/imaging/draw_scaled.h"
#include "platform/imaging/invert_lightness.h"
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

// A rectangle of layout units at (x, y) in the device pixels of a frame at `scale`.
PixelRect SnapRect(double x, double y, Size size, double scale) {
    const int32_t left = Snap(x * scale);
    const int32_t top = Snap(y * scale);
    return {left, top, Snap((x + size.Width) * scale) - left,
            Snap((y + size.Height) * scale) - top};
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
            row[n + 3] = Mix(255, row[n + 3], color.A);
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
bool HiddenByChildren(Panel const& panel, double x, double y, PixelRect area, double scale) {
    constexpr size_t kMostChildren = 16;
    auto const& children = panel.Children();
    if (area.IsEmpty() || children.empty() || children.size() > kMostChildren) {
        return false;
    }
    std::vector<PixelRect> covers;
    for (auto const& child : children) {
        if (PaintsOpaquely(*child)) {
            const auto rect = Intersect(
                SnapRect(x + child->Offset().X, y + child->Offset().Y, child->RenderSize(), scale),
                area);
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

// Each mark over the image whose bitmap fills `bounds`, within `visible` (inside the
// frame).
void DrawMarks(std::vector<ImageMark> const& marks, PixelRect bounds, PixelRect visible,
               PixelBuffer& frame) {
    for (auto const& mark : marks) {
        const double x = bounds.X + double(mark.x) * bounds.Width;
        const double y = bounds.Y + double(mark.y) * bounds.Height;
        const Size size{double(mark.width) * bounds.Width, double(mark.height) * bounds.Height};
        Fill(frame, Intersect(SnapRect(x, y, size, 1), visible), mark.color);
    }
}

// Where the detail lies over an image drawn at `bounds`: exactly its pixels when the image
// is drawn at the full size. Empty without a detail.
PixelRect DetailRect(ImageDetail const& detail, PixelRect bounds) {
    if (!detail.bitmap || detail.bitmap->PixelWidth() == 0 || detail.fullWidth == 0 ||
        detail.fullHeight == 0) {
        return {};
    }
    const double across = double(bounds.Width) / detail.fullWidth;
    const double down = double(bounds.Height) / detail.fullHeight;
    const int32_t left = bounds.X + Snap(detail.x * across);
    const int32_t top = bounds.Y + Snap(detail.y * down);
    return {left, top, bounds.X + Snap((detail.x + detail.bitmap->PixelWidth()) * across) - left,
            bounds.Y + Snap((detail.y + detail.bitmap->PixelHeight()) * down) - top};
}

bool Covers(PixelRect outer, PixelRect inner) {
    return outer.X <= inner.X && outer.Y <= inner.Y && outer.Right() >= inner.Right() &&
           outer.Bottom() >= inner.Bottom();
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
    decoded_.BeginFrame();
    scale_ = window.RasterizationScale();
    const Size size = window.ClientSize();
    frame.Width = static_cast<uint32_t>(std::max(0, Snap(size.Width * scale_)));
    frame.Height = static_cast<uint32_t>(std::max(0, Snap(size.Height * scale_)));
    frame.Format = imaging::PixelFormat::Bgrx8;
    frame.Bytes.resize(size_t{frame.Stride()} * frame.Height);
    const PixelRect all{0, 0, int32_t(frame.Width), int32_t(frame.Height)};
    Fill(frame, all, kWindowColor);
    if (auto content = window.Content()) {
        Draw(*content, 0, 0, all, frame);
    }
    for (auto const& overlay : window.Overlays()) {
        const auto parent = overlay->Parent();
        const Point origin = parent ? parent->WindowOrigin() : Point{};
        overlay_ = overlay.get();
        Draw(*overlay, origin.X, origin.Y, all, frame);
        overlay_ = nullptr;
    }
}

void Compositor::Draw(UIElement const& element, double originX, double originY, PixelRect clip,
                      PixelBuffer& frame) {
    // An overlay is drawn after everything else, not in its place.
    if (element.IsOverlay() && &element != overlay_) {
        return;
    }
    ++stats_.ElementsVisited;
    if (auto framework = dynamic_cast<FrameworkElement const*>(&element)) {
        if (framework->Opacity() <= 0) {
            return;
        }
        if (framework->Opacity() < 1 || !framework->RenderTransform().IsIdentity()) {
            DrawLayer(*framework, originX, originY, clip, frame);
            return;
        }
    }
    DrawPlain(element, originX, originY, clip, frame);
}

namespace {

// What the element and everything in it covers, in its own coordinates (its own bounds,
// and its children's where they reach past them), a few levels deep.
Rect Extent(UIElement const& element, int depth = 0) {
    const Size size = element.RenderSize();
    Rect extent{0, 0, size.Width, size.Height};
    auto framework = dynamic_cast<FrameworkElement const*>(&element);
    constexpr int kDeepest = 8;
    if ((framework && framework->ClipsToBounds()) || dynamic_cast<ScrollViewer const*>(&element) ||
        depth >= kDeepest) {
        return extent;
    }
    double right = extent.Width;
    double bottom = extent.Height;
    for (auto const& child : element.VisualChildren()) {
        if (!child) {
            continue;
        }
        const Rect inner = Extent(*child, depth + 1);
        const Point at = child->Offset();
        extent.X = std::min(extent.X, at.X + inner.X);
        extent.Y = std::min(extent.Y, at.Y + inner.Y);
        right = std::max(right, at.X + inner.X + inner.Width);
        bottom = std::max(bottom, at.Y + inner.Y + inner.Height);
    }
    extent.Width = right - extent.X;
    extent.Height = bottom - extent.Y;
    return extent;
}

uint32_t Sample(PixelBuffer const& layer, int32_t x, int32_t y, int channel) {
    if (x < 0 || y < 0 || x >= int32_t(layer.Width) || y >= int32_t(layer.Height)) {
        return 0;
    }
    return layer.Bytes[size_t(y) * layer.Stride() + size_t(x) * 4 + size_t(channel)];
}

} // namespace

void Compositor::DrawLayer(FrameworkElement const& element, double originX, double originY,
                           PixelRect clip, PixelBuffer& frame) {
    // The element at (x, y) of the window; its transform works in its own coordinates. The
    // layer holds them at the frame's scale, so `toWindow` goes from the layer's pixels
    // to the frame's.
    const double x = originX + element.Offset().X;
    const double y = originY + element.Offset().Y;
    const double s = scale_;
    const Matrix toWindow = Matrix{1 / s, 0, 0, 1 / s, 0, 0}
                                .Then(element.RenderTransform())
                                .Then(Matrix{s, 0, 0, s, x * s, y * s});
    const auto toLocal = toWindow.Inverse();
    if (!toLocal || clip.IsEmpty()) {
        return;
    }
    // Only the part that can reach the clip is drawn into the layer.
    const Rect units = Extent(element);
    const Rect extent{units.X * s, units.Y * s, units.Width * s, units.Height * s};
    double left = INFINITY;
    double top = INFINITY;
    double right = -INFINITY;
    double bottom = -INFINITY;
    for (auto corner :
         {Point{double(clip.X), double(clip.Y)}, Point{double(clip.Right()), double(clip.Y)},
          Point{double(clip.X), double(clip.Bottom())},
          Point{double(clip.Right()), double(clip.Bottom())}}) {
        const Point local = toLocal->Transform(corner);
        left = std::min(left, local.X);
        top = std::min(top, local.Y);
        right = std::max(right, local.X);
        bottom = std::max(bottom, local.Y);
    }
    const double x0 = std::floor(std::max(extent.X, left - 1));
    const double y0 = std::floor(std::max(extent.Y, top - 1));
    const double x1 = std::ceil(std::min(extent.X + extent.Width, right + 1));
    const double y1 = std::ceil(std::min(extent.Y + extent.Height, bottom + 1));
    constexpr double kLargestLayer = 8192;
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > kLargestLayer || y1 - y0 > kLargestLayer) {
        return;
    }
    PixelBuffer layer;
    layer.Width = uint32_t(x1 - x0);
    layer.Height = uint32_t(y1 - y0);
    layer.Format = imaging::PixelFormat::Bgra8Premultiplied;
    layer.Bytes.assign(size_t(layer.Stride()) * layer.Height, 0);
    // The element drawn as it is, its top-left corner at (-x0, -y0) of the layer.
    DrawPlain(element, -x0 / s - element.Offset().X, -y0 / s - element.Offset().Y,
              PixelRect{0, 0, int32_t(layer.Width), int32_t(layer.Height)}, layer);

    // Each pixel of the window the layer reaches takes the layer's colour there, sampled
    // between its four nearest pixels, faded by the opacity, over what is below.
    const double opacity = std::clamp(element.Opacity(), 0.0, 1.0);
    double wx0 = INFINITY;
    double wy0 = INFINITY;
    double wx1 = -INFINITY;
    double wy1 = -INFINITY;
    for (auto corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
        const Point at = toWindow.Transform(corner);
        wx0 = std::min(wx0, at.X);
        wy0 = std::min(wy0, at.Y);
        wx1 = std::max(wx1, at.X);
        wy1 = std::max(wy1, at.Y);
    }
    const PixelRect reach =
        Intersect(clip, PixelRect{int32_t(std::floor(wx0)), int32_t(std::floor(wy0)),
                                  int32_t(std::ceil(wx1) - std::floor(wx0)),
                                  int32_t(std::ceil(wy1) - std::floor(wy0))});
    const bool plain = element.RenderTransform().IsIdentity();
    for (int32_t py = reach.Y; py < reach.Bottom(); ++py) {
        uint8_t* pixel = frame.Bytes.data() + size_t(py) * frame.Stride() + size_t(reach.X) * 4;
        for (int32_t px = reach.X; px < reach.Right(); ++px, pixel += 4) {
            uint32_t premultiplied[4];
            if (plain) {
                const auto lx = int32_t(std::lround(px - x * s - x0));
                const auto ly = int32_t(std::lround(py - y * s - y0));
                for (int c = 0; c < 4; ++c) {
                    premultiplied[c] = Sample(layer, lx, ly, c);
                }
            } else {
                const Point local = toLocal->Transform({px + 0.5, py + 0.5});
                const double sx = local.X - x0 - 0.5;
                const double sy = local.Y - y0 - 0.5;
                const auto ix = int32_t(std::floor(sx));
                const auto iy = int32_t(std::floor(sy));
                const double fx = sx - ix;
                const double fy = sy - iy;
                for (int c = 0; c < 4; ++c) {
                    const double top =
                        Sample(layer, ix, iy, c) * (1 - fx) + Sample(layer, ix + 1, iy, c) * fx;
                    const double low = Sample(layer, ix, iy + 1, c) * (1 - fx) +
                                       Sample(layer, ix + 1, iy + 1, c) * fx;
                    premultiplied[c] = uint32_t(top * (1 - fy) + low * fy + 0.5);
                }
            }
            const double alpha = premultiplied[3] * opacity / 255.0;
            if (alpha <= 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                pixel[c] = uint8_t(
                    std::min(255.0, premultiplied[c] * opacity + pixel[c] * (1 - alpha) + 0.5));
            }
            pixel[3] = uint8_t(std::min(255.0, 255 * alpha + pixel[3] * (1 - alpha) + 0.5));
        }
    }
}

void Compositor::DrawPlain(UIElement const& element, double originX, double originY, PixelRect clip,
                           PixelBuffer& frame) {
    const double x = originX + element.Offset().X;
    const double y = originY + element.Offset().Y;
    const PixelRect bounds = SnapRect(x, y, element.RenderSize(), scale_);

    auto panel = dynamic_cast<Panel const*>(&element);
    // Painting what its children wholly hide would be wasted.
    const bool hidden = panel && HiddenByChildren(*panel, x, y, Intersect(bounds, clip), scale_);
    if (auto control = dynamic_cast<Control const*>(&element); control && !hidden) {
        if (auto brush = dynamic_cast<SolidColorBrush const*>(control->Background().get())) {
            Fill(frame, Intersect(bounds, clip), brush->Color());
        }
    }
    if (auto drawable = dynamic_cast<IDrawable const*>(&element); drawable && !hidden) {
        if (!Intersect(bounds, clip).IsEmpty()) {
            drawable->DrawInto(frame, bounds, clip, scale_);
        }
    }
    if (auto image = dynamic_cast<Image const*>(&element)) {
        const auto source = image->Source();
        const PixelRect visible = Intersect(bounds, clip);
        if (source && source->PixelWidth() > 0 && !visible.IsEmpty()) {
            // The source is drawn where the finer detail does not cover it.
            const PixelRect detail = DetailRect(image->Detail(), bounds);
            if (!Covers(detail, visible)) {
                imaging::DrawScaled(*decoded_.Pixels(source), bounds, clip, frame);
            }
            if (const auto within = Intersect(detail, visible); !within.IsEmpty()) {
                imaging::DrawScaled(*decoded_.Pixels(image->Detail().bitmap), detail, within,
                                    frame);
            }
            if (image->InvertLightness()) {
                imaging::InvertLightness(frame, visible);
            }
            ++stats_.ImagesDrawn;
        }
        DrawMarks(image->Marks(), bounds, visible, frame);
        return;
    }

    auto framework = dynamic_cast<FrameworkElement const*>(&element);
    if (dynamic_cast<ScrollViewer const*>(&element) || (framework && framework->ClipsToBounds())) {
        clip = Intersect(clip, bounds);
    }
    if (clip.IsEmpty()) {
        return;
    }
    if (auto stack = dynamic_cast<StackPanel const*>(&element)) {
        DrawStacked(*stack, x, y, clip, frame);
    } else {
        for (auto const& child : element.VisualChildren()) {
            if (child) {
                Draw(*child, x, y, clip, frame);
            }
        }
    }
    if (auto drawable = dynamic_cast<IDrawable const*>(&element)) {
        drawable->DrawOver(frame, bounds, clip, scale_);
    }
}

void Compositor::DrawStacked(StackPanel const& panel, double x, double y, PixelRect clip,
                             PixelBuffer& frame) {
    auto const& children = panel.Children();
    const bool vertical = panel.Orientation() == Orientation::Vertical;
    // The clip along the stacking axis in the panel's coordinates, a pixel wider on each
    // side for rectangles that snap outwards.
    const double low = (vertical ? clip.Y / scale_ - y : clip.X / scale_ - x) - 1;
    const double high = (vertical ? clip.Bottom() / scale_ - y : clip.Right() / scale_ - x) + 1;
    auto child = std::partition_point(children.begin(), children.end(), [&](auto const& c) {
        return Slot(*c, vertical).second <= low;
    });
    for (; child != children.end() && Slot(**child, vertical).first < high; ++child) {
        Draw(**child, x, y, clip, frame);
    }
}

} // namespace platform::ui
