#pragma once
// One property update from the script, read into typed values, and the decisions
// taken from it: whether the document must be loaded again, and with what settings.

#include "PageTurn.h"
#include "platform/react/js_value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vellum {

struct PropertyUpdate {
    std::optional<std::string> path;
    std::optional<std::string> password;
    std::optional<int32_t> page; // zero-based: the script's page number minus one
    std::optional<double> scale;
    std::optional<double> minScale;
    std::optional<double> maxScale;
    std::optional<bool> horizontal;
    std::optional<bool> enablePaging;
    std::optional<bool> enableRTL;
    std::optional<bool> singlePage;
    std::optional<bool> fitWidth;
    std::optional<int32_t> fitPolicy;
    std::optional<int32_t> spacing;
    std::optional<uint32_t> backgroundColor; // 0xAARRGGBB
    std::optional<bool> textSelection;
    std::optional<PageTurn> rotation;
    std::optional<bool> invertColors;
    std::optional<bool> refitOnResize;

    // Unknown keys are ignored; a null value is ignored except for "path" and
    // "password", which then count as present and empty. A scale, minScale or maxScale
    // that is not a positive finite number is ignored too, a negative spacing counts as
    // 0, and a rotation that is not a multiple of 90 degrees is ignored.
    static PropertyUpdate Read(platform::react::JSValueObject const& map);

    // Takes every value `later` carries over this one's.
    void Merge(PropertyUpdate const& later);
};

// What a reload compares against.
struct LoadedState {
    std::string const& path;
    std::string const& password;
    bool enableRTL;
    bool enablePaging;
    size_t pageCount;
};

bool NeedsReload(PropertyUpdate const& update, LoadedState const& state);

// Every setting a reload takes: from the update given (the script's settings in force),
// else its reload default.
struct ReloadSettings {
    std::string path;
    std::string password;
    int32_t currentPage = 0;
    double scale = 1.0;
    double minScale = 1.0;
    double maxScale = 3.0;
    int32_t spacing = 10;
    bool horizontal = false;
    bool enablePaging = false;
    bool enableRTL = false;
    int32_t fitPolicy = 2;
    bool singlePage = false;
    PageTurn rotation;

    static ReloadSettings From(PropertyUpdate const& update);
};

} // namespace Vellum
