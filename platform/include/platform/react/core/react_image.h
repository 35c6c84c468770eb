#pragma once
// React Native's Image ("RCTImageView"): the image its source names, loaded through the
// thread's image store (file, asset, data: and http(s) addresses), drawn into its box as
// its resize mode says: "cover" (the default) fills the box and crops, "contain" shows it
// whole, "stretch" fills the box out of proportion, "center" shows it at its own size
// (smaller to fit, never larger), "repeat" tiles it at its own size. Its box has a
// background and a border like a View's, and rounded corners cut the image too; a tint
// colour paints every pixel it covers, a blur radius softens it. The default source shows
// until the source has loaded. Loading tells the script: "topLoadStart", "topProgress",
// then "topLoad" with the image's size or "topError" with the reason, then "topLoadEnd".
//
// The decoded pixels belong to the thread's image store, within its memory budget: an
// image that has not been drawn for a while may lose them to others, and loads them again
// (silently) when it is drawn next. Only pixels too large for the store, and a tinted or
// blurred copy, are the image's own.

#include "platform/imaging/pixel_buffer.h"
#include "platform/react/core/box_look.h"
#include "platform/react/js_value.h"
#include "platform/react/react_context.h"
#include "platform/ui/drawable.h"
#include "platform/ui/framework_element.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::react::core {

enum class ResizeMode { Cover, Contain, Stretch, Center, Repeat };

class ReactImage final : public ui::FrameworkElement, public ui::IDrawable {
public:
    explicit ReactImage(react::ReactContext context);
    ~ReactImage() override;

    BoxLook Box;
    ResizeMode Mode = ResizeMode::Cover;

    // The script's "source": a list of {uri, width, height, scale, method, headers, body};
    // the one whose size fits the box best is loaded.
    void SetSource(JSValue const& sources);
    // {uri}, shown until the source has loaded (or when it fails).
    void SetDefaultSource(JSValue const& source);
    void SetTintColor(std::optional<ui::Color> color);
    void SetBlurRadius(double radius);

    void Paint(imaging::PixelBuffer& frame, imaging::PixelRect bounds, imaging::PixelRect clip,
               double scale) const override;

private:
    using Pixels = std::shared_ptr<const imaging::PixelBuffer>;

    // The source's, or the default source's.
    struct Slot {
        // What to ask the store for, again if need be.
        JSValue source;
        std::string uri;
        std::weak_ptr<const imaging::PixelBuffer> pixels;
        // Pixels the store could not keep.
        Pixels held;
        uint64_t load = 0;
        bool loaded = false;
    };

    // Loads the slot's source; `tell` sends the script the load's events. The load in
    // flight for the slot is forgotten.
    void Load(Slot& slot, bool tell);
    // The slot's pixels now: from the store, or loaded again when the store let them go.
    Pixels Current(Slot& slot);
    void Send(char16_t const* event, JSValueObject payload);

    react::ReactContext context_;
    Slot source_;
    Slot default_;
    // The tinted or blurred copy, and the pixels it was made from.
    mutable Pixels derived_;
    mutable imaging::PixelBuffer const* derivedFrom_ = nullptr;
    std::optional<ui::Color> tint_;
    double blur_ = 0;
    // Whether this image still stands: loads that end after it are ignored.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace platform::react::core
