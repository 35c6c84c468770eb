#include "platform/hresult.h"
#include "platform/ui/text/font.h"

#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform::ui::text {

namespace {

constexpr char const* kDefaultFamily = "DejaVu Sans";

bool IsGeneric(std::string const& family) {
    return family == "serif" || family == "sans-serif" || family == "monospace" ||
           family == "system-ui";
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The families the pattern holds bound strongly: the one asked for and the aliases the
// system's configuration puts in its place (such as a metric-compatible face for
// "Arial"). The weakly bound rest are the configuration's last resorts for any family.
std::vector<std::string> StrongFamilies(FcPattern const* pattern) {
    std::vector<std::string> families;
    FcPatternIter iter;
    if (!FcPatternFindIter(pattern, &iter, FC_FAMILY)) {
        return families;
    }
    for (int n = 0; n < FcPatternIterValueCount(pattern, &iter); ++n) {
        FcValue value;
        FcValueBinding binding;
        if (FcPatternIterGetValue(pattern, &iter, n, &value, &binding) == FcResultMatch &&
            value.type == FcTypeString && binding != FcValueBindingWeak) {
            families.emplace_back(reinterpret_cast<char const*>(value.u.s));
        }
    }
    return families;
}

bool HasFamily(FcPattern const* font, std::vector<std::string> const& families) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        for (auto const& family : families) {
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<FcChar8 const*>(family.c_str())) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The face fontconfig finds for the family, weight and slant; null when it finds none of
// that family (a generic family takes whatever it finds) or none that loads.
std::shared_ptr<Font const> Find(std::string const& family, FontWeight weight, FontStyle style) {
    if (!FcInit()) {
        return nullptr;
    }
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str()));
    FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(double(weight)));
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        style == FontStyle::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!font || FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    if (!IsGeneric(family) && !HasFamily(font.get(), StrongFamilies(pattern.get()))) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(font.get(), FC_INDEX, 0, &index);
    try {
        // A named instance of a variable face carries its number in the upper bits; the
        // face is loaded as it is by default.
        return Font::FromFile(reinterpret_cast<char const*>(file), uint32_t(index) & 0xFFFF);
    } catch (hresult_error const&) {
        return nullptr;
    }
}

} // namespace

std::shared_ptr<Font const> Font::Match(std::string const& family, FontWeight weight,
                                        FontStyle style) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, FontWeight, FontStyle>, std::shared_ptr<Font const>>
        matched;
    std::lock_guard lock(mutex);
    const auto key = std::tuple{family, weight, style};
    if (auto found = matched.find(key); found != matched.end()) {
        return found->second;
    }
    const std::string asked = family.empty() ? kDefaultFamily : family;
    auto font = Find(asked, weight, style);
    if (!font && asked != kDefaultFamily) {
        font = Find(kDefaultFamily, weight, style);
    }
    if (!font) {
        font = Default(weight);
    }
    matched.emplace(key, font);
    return font;
}

} // namespace platform::ui::text
