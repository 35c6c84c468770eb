/*
 * Draws a picture inside a box and tells script how its loading goes. Each of two slots, the
 * source and the default, is filled by Load, which asks the thread's image store for pixels; the
 * store's callback fills the slot and invalidates the layout. Paint takes the source's pixels, or
 * the default's when there are none. A slot refers to its pixels weakly unless the store lacks
 * them, so Paint may find them gone and start a silent load. Tinted and blurred pixels are kept
 * between paints, and a new tint or radius has them made anew.
 */
#include "platform/react/core/react_image.h"

#include "platform/imaging/blend.h"
#include "platform/imaging/draw_scaled.h"
#include "react/images/image_store.h"

#include <algorithm>
#include <cmath>

namespace platform::react::core {

namespace {

// A missing member reads as a default JSValue, so callers can convert the result without testing
// for it first.
JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

imaging::PixelRect Snap(double x, double y, double width, double height) {
    const auto left = int32_t(std::lround(x));
    const auto top = int32_t(std::lround(y));
    return {left, top, int32_t(std::lround(x + width)) - left,
            int32_t(std::lround(y + height)) - top};
}

// Every pixel the image covers in the tint's colour, its coverage kept.
imaging::PixelBuffer Tinted(imaging::PixelBuffer const& source, ui::Color tint) {
    imaging::PixelBuffer tinted = source;
    tinted.Format = imaging::PixelFormat::Bgra8Premultiplied;
    const double opacity = tint.A / 255.0;
    for (size_t i = 0; i < tinted.Bytes.size(); i += 4) {
        // The source's own colours play no part, only its coverage times the tint's opacity, from
        // 0 to 1. Source alpha 128 under a tint alpha of 128 gives about 0.252, so a tint channel
        // of 200 is stored as 50 and the alpha as 64.
        const double a =
            (source.Format == imaging::PixelFormat::Bgrx8 ? 255 : source.Bytes[i + 3]) * opacity /
            255.0;
        tinted.Bytes[i] = uint8_t(tint.B * a + 0.5);
        tinted.Bytes[i + 1] = uint8_t(tint.G * a + 0.5);
        tinted.Bytes[i + 2] = uint8_t(tint.R * a + 0.5);
        tinted.Bytes[i + 3] = uint8_t(255 * a + 0.5);
    }
    return tinted;
}

// One pass of a box blur `radius` pixels each side along rows (or, with `down`, columns):
// three passes come close to a Gaussian.
void BoxBlurPass(imaging::PixelBuffer& pixels, int radius, bool down) {
    const int32_t length = int32_t(down ? pixels.Height : pixels.Width);
    const int32_t lines = int32_t(down ? pixels.Width : pixels.Height);
    // `step` leads from one pixel to the next within a line and `lineStep` from one line to the
    // next, so the same loops serve both directions.
    const size_t step = down ? pixels.Stride() : 4;
    const size_t lineStep = down ? 4 : pixels.Stride();
    // Samples are read from this copy while the pixels are overwritten; reading in place would mix
    // blurred values into the sums.
    std::vector<uint8_t> line(size_t(length) * 4);
    for (int32_t l = 0; l < lines; ++l) {
        uint8_t* start = pixels.Bytes.data() + size_t(l) * lineStep;
        for (int32_t i = 0; i < length; ++i) {
            std::copy_n(start + size_t(i) * step, 4, line.data() + size_t(i) * 4);
        }
        for (int c = 0; c < 4; ++c) {
            int64_t sum = 0;
            // Past either end the edge pixel is repeated, so the window always has 2 * radius + 1
            // samples and the edges do not fade.
            auto at = [&](int32_t i) {
                return line[size_t(std::clamp(i, 0, length - 1)) * 4 + size_t(c)];
            };
            for (int32_t i = -radius; i <= radius; ++i) {
                sum += at(i);
            }
            for (int32_t i = 0; i < length; ++i) {
                start[size_t(i) * step + size_t(c)] = uint8_t(sum / (2 * radius + 1));
                // Slides the window by one, which keeps the cost the same for every radius. With
                // radius 1 and values 0, 30, 60 the first sum is 0 + 0 + 30, written as 10; then
                // 60 comes in and 0 goes out, and 90 is written as 30.
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
    }
}

imaging::PixelBuffer Blurred(imaging::PixelBuffer const& source, double radius) {
    imaging::PixelBuffer blurred = source;
    // Three passes of a third each reach about as far as the whole: a radius of 10 gives passes of
    // 3. A radius under 1.5 would round to 0 and is raised to 1.
    const int passRadius = std::max(1, int(std::lround(radius / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlurPass(blurred, passRadius, false);
        BoxBlurPass(blurred, passRadius, true);
    }
    return blurred;
}

} // namespace

ReactImage::ReactImage(react::ReactContext context) : context_(std::move(context)) {}

ReactImage::~ReactImage() {
    // Both loads may still be running, and their callbacks point into this object.
    auto store = detail::ImageStore::ForThisThread();
    store->Forget(source_.load);
    store->Forget(default_.load);
}

void ReactImage::SetSource(JSValue const& sources) {
    JSValue chosen = sources;
    if (sources.Type() == JSValueType::Array) {
        auto const& list = sources.AsArray();
        // The first entry stays chosen when it is alone or when no entry states a size.
        chosen = list.empty() ? JSValue() : list.front();
        // Of several, the smallest that is at least as large as the box, else the largest.
        const double wanted = RenderSize().Width * RenderSize().Height;
        // Below zero until an entry with a usable size has been seen.
        double best = -1;
        for (auto const& candidate : list) {
            const double scale = Member(candidate, "scale").AsDouble() > 0
                                     ? Member(candidate, "scale").AsDouble()
                                     : 1.0;
            const double area = Member(candidate, "width").AsDouble() *
                                Member(candidate, "height").AsDouble() * scale * scale;
            // For a box of 100 by 100, areas of 2500, 40000 and 14400 are taken in turn: the
            // second is large enough where the first was not, and the third is still enough with
            // less to spare. An entry without width or height has area 0 and is passed over.
            if (list.size() > 1 && area > 0 &&
                (best < 0 || (area >= wanted && (best < wanted || area < best)) ||
                 (best < wanted && area > best))) {
                best = area;
                chosen = candidate;
            }
        }
    }
    const std::string uri = Member(chosen, "uri").AsString();
    // Setting a uri again while it is loaded or loading sends no new events. One that failed is
    // neither, so it is tried again.
    if (uri == source_.uri && (source_.loaded || source_.load != 0)) {
        return;
    }
    source_.source = chosen;
    source_.uri = uri;
    Load(source_, true);
}

void ReactImage::SetDefaultSource(JSValue const& source) {
    const std::string uri = Member(source, "uri").AsString();
    // Only the uri counts here, so a default that failed is not tried again by setting it once
    // more.
    if (uri == default_.uri) {
        return;
    }
    default_.source = source;
    default_.uri = uri;
    Load(default_, false);
}

void ReactImage::SetTintColor(std::optional<ui::Color> color) {
    if (color != tint_) {
        tint_ = color;
        // Without its key the kept result no longer matches, and the next Paint derives it anew
        // from the same pixels.
        derivedFrom_ = nullptr;
        InvalidateLayout();
    }
}

void ReactImage::SetBlurRadius(double radius) {
    // NaN would pass through the clamp and never equal the old radius; it becomes 0, and so does
    // infinity.
    radius = std::isfinite(radius) ? std::clamp(radius, 0.0, 100.0) : 0;
    if (radius != blur_) {
        blur_ = radius;
        derivedFrom_ = nullptr;
        InvalidateLayout();
    }
}

// `tell` is true when a new source is set and sends the load events. It is false for the default
// and for loading again what was let go.
void ReactImage::Load(Slot& slot, bool tell) {
    auto store = detail::ImageStore::ForThisThread();
    store->Forget(slot.load);
    // A silent load leaves a loaded slot as it is until the result arrives, so what it has can
    // still be drawn meanwhile.
    const bool again = !tell && slot.loaded;
    slot.load = 0;
    if (!again) {
        slot.pixels.reset();
        slot.held = nullptr;
        slot.loaded = false;
    }
    InvalidateLayout();
    if (slot.uri.empty()) {
        return;
    }
    detail::ImageRequest request;
    request.uri = slot.uri;
    if (const auto method = Member(slot.source, "method"); method.Type() == JSValueType::String) {
        request.method = method.AsString();
    }
    for (auto const& [name, value] : Member(slot.source, "headers").AsObject()) {
        request.headers.push_back({name, value.AsString()});
    }
    if (const auto body = Member(slot.source, "body"); body.Type() == JSValueType::String) {
        request.body = body.AsString();
    }
    if (tell) {
        // Sent before the store is asked, since the load can end inside that call and its topLoad
        // must come after this.
        Send(u"topLoadStart", {});
    }
    const std::weak_ptr<bool> alive = alive_;
    // The slot to fill is this image's own: the source's or the default's.
    Slot* target = &slot;
    // Shared because the callback can run inside store->Load or long after this function has
    // returned.
    auto ended = std::make_shared<bool>(false);
    const uint64_t id = store->Load(
        std::move(request),
        [this, alive, target, tell, ended, uri = slot.uri](Pixels pixels,
                                                           std::string const& error) {
            *ended = true;
            if (!alive.lock()) {
                return;
            }
            // Zero means no request is running, which lets SetSource retry a failure and Current
            // load again.
            target->load = 0;
            target->loaded = pixels != nullptr;
            target->pixels = pixels;
            // What the store could not keep, the image keeps.
            target->held =
                pixels && !detail::ImageStore::ForThisThread()->Has(uri) ? pixels : nullptr;
            InvalidateLayout();
            if (!tell) {
                return;
            }
            if (pixels) {
                Send(u"topLoad", {{"source", JSValueObject{{"width", int64_t(pixels->Width)},
                                                           {"height", int64_t(pixels->Height)},
                                                           {"uri", uri}}}});
            } else {
                Send(u"topError", {{"error", error}});
            }
            Send(u"topLoadEnd", {});
        },
        [this, alive, tell](int64_t loaded, int64_t total) {
            if (alive.lock() && tell) {
                Send(u"topProgress", {{"loaded", loaded}, {"total", total}});
            }
        });
    // A kept image is there at once, its load over before it was numbered.
    if (!*ended) {
        // An id stored after the callback had run would leave the slot looking busy, and Current
        // would not load it again.
        slot.load = id;
    }
}

// Looks for pixels in the slot's own hold, then in the store, then wherever someone else still
// keeps them alive. Null means there is nothing to draw yet.
ReactImage::Pixels ReactImage::Current(Slot& slot) {
    if (slot.held) {
        return slot.held;
    }
    // A load that failed ends here; otherwise each paint would ask for the same uri again.
    if (!slot.loaded) {
        return nullptr;
    }
    auto store = detail::ImageStore::ForThisThread();
    // Drawn now: the most recently used, the last to go.
    if (auto kept = store->Find(slot.uri)) {
        slot.pixels = kept;
        return kept;
    }
    if (auto pixels = slot.pixels.lock()) {
        return pixels;
    }
    // Let go while it was out of sight: loaded again, and shown once it is.
    if (slot.load == 0) {
        Load(slot, false);
    }
    return nullptr;
}

void ReactImage::Send(char16_t const* event, JSValueObject payload) {
    if (!context_) {
        return;
    }
    context_.DispatchEvent(get_strong<IInspectable>(), event, [&payload](IJSValueWriter& writer) {
        JSValue(payload).WriteTo(writer);
    });
}

void ReactImage::Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds,
                       imaging::PixelRect clip, double scale) const {
    Box.DrawInto(frame, bounds, clip, scale);
    // Leaving before Current is called means an image that is clipped away neither counts as used
    // in the store nor loads again.
    const auto area = imaging::Intersect(bounds, clip);
    if (area.IsEmpty()) {
        return;
    }
    // Painting is const, but looking up the pixels can refresh a slot or start a load.
    auto* self = const_cast<ReactImage*>(this);
    Pixels shown = self->Current(self->source_);
    if (!shown) {
        shown = self->Current(self->default_);
    }
    if (shown && (tint_ || blur_ > 0)) {
        if (derivedFrom_ != shown.get()) {
            Pixels derived = shown;
            if (tint_) {
                derived = std::make_shared<const imaging::PixelBuffer>(Tinted(*derived, *tint_));
            }
            if (blur_ > 0) {
                derived = std::make_shared<const imaging::PixelBuffer>(Blurred(*derived, blur_));
            }
            derived_ = derived;
            derivedFrom_ = shown.get();
        }
        shown = derived_;
    }
    // The factors below divide by both sides.
    if (!shown || shown->Width == 0 || shown->Height == 0) {
        return;
    }
    // The image goes inside the border. Its own size is a layout unit a pixel, so it
    // takes `scale` device pixels a pixel.
    const auto border = Box.BorderWidths();
    const double boxX = bounds.X + border.Left * scale;
    const double boxY = bounds.Y + border.Top * scale;
    const double boxWidth = std::max(0.0, bounds.Width - (border.Left + border.Right) * scale);
    const double boxHeight = std::max(0.0, bounds.Height - (border.Top + border.Bottom) * scale);
    const double width = shown->Width * scale;
    const double height = shown->Height * scale;
    std::vector<imaging::PixelRect> places;
    auto centred = [&](double factor) {
        places.push_back(Snap(boxX + (boxWidth - width * factor) / 2,
                              boxY + (boxHeight - height * factor) / 2, width * factor,
                              height * factor));
    };
    // An image of 200 by 100 in a box of 100 by 100, at scale 1, shows the difference: Cover takes
    // the larger ratio, 1, and hangs over by 50 on the left and right; Contain takes the smaller,
    // 0.5, and leaves 25 free above and below.
    switch (Mode) {
    case ResizeMode::Cover:
        centred(std::max(boxWidth / width, boxHeight / height));
        break;
    case ResizeMode::Contain:
        centred(std::min(boxWidth / width, boxHeight / height));
        break;
    case ResizeMode::Stretch:
        places.push_back(Snap(boxX, boxY, boxWidth, boxHeight));
        break;
    case ResizeMode::Center:
        // The 1.0 keeps a small image at its own size; only a larger one is shrunk.
        centred(std::min({1.0, boxWidth / width, boxHeight / height}));
        break;
    case ResizeMode::Repeat:
        // Tiles start at the box's top left corner. Each is snapped from its unrounded position,
        // so neighbours meet without gaps.
        for (double y = boxY; y < boxY + boxHeight; y += height) {
            for (double x = boxX; x < boxX + boxWidth; x += width) {
                places.push_back(Snap(x, y, width, height));
            }
        }
        break;
    }
    // Nothing of the image outside its box.
    const auto inside = imaging::Intersect(area, Snap(boxX, boxY, boxWidth, boxHeight));
    if (inside.IsEmpty()) {
        return;
    }
    // The radii are worked out in layout units, so the pixel bounds are divided by the scale.
    const auto radii = Box.BorderRadii(bounds.Width / scale, bounds.Height / scale);
    const bool rounded = radii.TopLeft.X > 0 || radii.TopRight.X > 0 || radii.BottomRight.X > 0 ||
                         radii.BottomLeft.X > 0;
    if (!rounded) {
        for (auto const& place : places) {
            imaging::DrawScaled(*shown, place, inside, frame);
        }
        return;
    }
    // Drawn onto a layer of its own, cut to the rounded box, then laid over the frame.
    imaging::PixelBuffer layer;
    // Only the visible part gets a layer, however large the image is.
    layer.Width = uint32_t(inside.Width);
    layer.Height = uint32_t(inside.Height);
    layer.Format = imaging::PixelFormat::Bgra8Premultiplied;
    layer.Bytes.assign(size_t(layer.Width) * layer.Height * 4, 0);
    const imaging::PixelRect whole{0, 0, inside.Width, inside.Height};
    for (auto place : places) {
        // The layer's first pixel is the corner of `inside`, so places given in frame pixels are
        // moved by that much.
        place.X -= inside.X;
        place.Y -= inside.Y;
        imaging::DrawScaled(*shown, place, whole, layer);
    }
    // The full bounds go along because the corners belong to the whole box, not to the part that
    // shows.
    Box.CutToShape(layer, inside, bounds, scale);
    for (uint32_t row = 0; row < layer.Height; ++row) {
        uint8_t const* from = layer.Bytes.data() + size_t(row) * layer.Stride();
        uint8_t* to = frame.Bytes.data() + size_t(inside.Y + int32_t(row)) * frame.Stride() +
                      size_t(inside.X) * 4;
        for (uint32_t column = 0; column < layer.Width; ++column, from += 4, to += 4) {
            // The layer's colours are already multiplied by their alpha, which goes in separately
            // as 0 to 1.
            imaging::BlendOverPremultiplied(to, from[0], from[1], from[2], from[3] / 255.0);
        }
    }
}

} // namespace platform::react::core
