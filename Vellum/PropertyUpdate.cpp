/*
 * Turns a script's property map into optional fields and derives reload decisions from them. An
 * empty field means the update gave no usable value, and the other steps rely on that: Merge
 * leaves the earlier value alone, NeedsReload sees no change, and ReloadSettings::From falls back
 * to a default. A null path or password is instead read as a present empty string, so it does
 * override and can cause a reload.
 */
#include "PropertyUpdate.h"

#include <algorithm>
#include <cmath>

namespace Vellum {

using platform::react::JSValue;
using platform::react::JSValueType;

namespace {

int32_t Low32(JSValue const& value) {
    return value.AsInt32();
}

// A scale must stay a positive, finite number: NaN, infinities, zero and negative
// values would reach the integer sizes of the layout and leave the strip unusable.
std::optional<double> Scale(JSValue const& value) {
    // Zero, negative and non-finite numbers come back as no value, so a bad scale in a later
    // update can't displace a good one in Merge.
    const double d = value.AsDouble();
    if (std::isfinite(d) && d > 0) {
        return d;
    }
    return std::nullopt;
}

} // namespace

PropertyUpdate PropertyUpdate::Read(platform::react::JSValueObject const& map) {
    PropertyUpdate u;
    // The map is ordered by key in byte order, which fixes the order keys are applied in.
    for (auto const& [key, value] : map) {
        const bool isNull = value.Type() == JSValueType::Null;
        if (key == "path") {
            u.path = isNull ? std::string() : value.AsString();
        } else if (key == "password") {
            u.password = isNull ? std::string() : value.AsString();
        } else if (isNull) {
            // Must come after the path and password branches, which give null a meaning; the
            // conversions below then never see a null.
            continue;
        } else if (key == "page") {
            // Subtracts as unsigned so that the lowest 32-bit value wraps instead of overflowing a
            // signed integer. Page 1 becomes 0 and page 0 becomes -1, so the result can be
            // negative.
            u.page = static_cast<int32_t>(static_cast<uint32_t>(Low32(value)) - 1u);
        } else if (key == "scale") {
            u.scale = Scale(value);
        } else if (key == "minScale") {
            u.minScale = Scale(value);
        } else if (key == "maxScale") {
            u.maxScale = Scale(value);
        } else if (key == "horizontal") {
            u.horizontal = value.AsBoolean();
        } else if (key == "enablePaging") {
            u.enablePaging = value.AsBoolean();
        } else if (key == "enableRTL") {
            u.enableRTL = value.AsBoolean();
        } else if (key == "textSelection") {
            u.textSelection = value.AsBoolean();
        } else if (key == "singlePage") {
            u.singlePage = value.AsBoolean();
        } else if (key == "fitWidth") {
            u.fitWidth = value.AsBoolean();
        } else if (key == "fitPolicy") {
            u.fitPolicy = Low32(value);
        } else if (key == "spacing") {
            // Pages cannot overlap: a negative spacing counts as none.
            u.spacing = std::max(0, Low32(value));
        } else if (key == "backgroundColor") {
            // Keeps the bit pattern of a signed colour: -16777216 becomes 0xFF000000, opaque
            // black.
            u.backgroundColor = static_cast<uint32_t>(Low32(value));
        } else if (key == "rotation") {
            // For example, -90 gives three quarter turns and 450 gives one, while 45 leaves the
            // field empty.
            u.rotation = PageTurn::FromDegrees(value.AsDouble());
        } else if (key == "invertColors") {
            u.invertColors = value.AsBoolean();
        } else if (key == "refitOnResize") {
            u.refitOnResize = value.AsBoolean();
        }
    }
    return u;
}

// Only a value that is present and differs from the loaded state counts; changes to other fields,
// such as scale or rotation, don't ask for a reload here.
bool NeedsReload(PropertyUpdate const& u, LoadedState const& state) {
    if (u.path && *u.path != state.path) {
        return true;
    }
    if (u.password && *u.password != state.password) {
        return true;
    }
    if (u.enableRTL && *u.enableRTL != state.enableRTL) {
        return true;
    }
    if (u.enablePaging && *u.enablePaging != state.enablePaging) {
        return true;
    }
    if (u.singlePage) {
        // With no pages loaded there is no count to compare, so either value of singlePage asks
        // for a load.
        if (state.pageCount == 0) {
            return true;
        }
        // The page count stands in for the mode: with five pages loaded, true reloads and false
        // does not.
        if (*u.singlePage != (state.pageCount == 1)) {
            return true;
        }
    }
    return false;
}

void PropertyUpdate::Merge(PropertyUpdate const& later) {
    auto take = [](auto& mine, auto const& theirs) {
        if (theirs) {
            mine = theirs;
        }
    };
    take(path, later.path);
    take(password, later.password);
    take(page, later.page);
    take(scale, later.scale);
    take(minScale, later.minScale);
    take(maxScale, later.maxScale);
    take(horizontal, later.horizontal);
    take(enablePaging, later.enablePaging);
    take(enableRTL, later.enableRTL);
    take(singlePage, later.singlePage);
    take(fitWidth, later.fitWidth);
    take(fitPolicy, later.fitPolicy);
    take(spacing, later.spacing);
    take(backgroundColor, later.backgroundColor);
    take(textSelection, later.textSelection);
    take(rotation, later.rotation);
    take(invertColors, later.invertColors);
    take(refitOnResize, later.refitOnResize);
}

ReloadSettings ReloadSettings::From(PropertyUpdate const& u) {
    ReloadSettings s;
    s.path = u.path.value_or("");
    s.password = u.password.value_or("");
    s.currentPage = u.page.value_or(0);
    s.scale = u.scale.value_or(1.0);
    s.minScale = u.minScale.value_or(1.0);
    s.maxScale = u.maxScale.value_or(3.0);
    s.spacing = u.spacing.value_or(10);
    s.horizontal = u.horizontal.value_or(false);
    s.enablePaging = u.enablePaging.value_or(false);
    s.enableRTL = u.enableRTL.value_or(false);
    // An explicit fitPolicy wins over fitWidth. Without one, fitWidth true gives 0, and false or
    // absent gives 2.
    s.fitPolicy = u.fitPolicy ? *u.fitPolicy : (u.fitWidth.value_or(false) ? 0 : 2);
    s.singlePage = u.singlePage.value_or(false);
    s.rotation = u.rotation.value_or(PageTurn{});
    return s;
}

} // namespace Vellum
