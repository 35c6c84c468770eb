/*
 * Checks how a script's property object becomes viewer settings, using plain values and no control
 * or document. PropertyUpdate::Read turns the known keys into optional typed fields; NeedsReload
 * compares those fields with the current state, and ReloadSettings::From fills the empty ones with
 * defaults. A key that is absent and a key whose value is ignored both leave the field empty, so
 * the two later steps cannot tell them apart. The tests build their own input and share no state,
 * so they can run in any order.
 */
#include "PropertyUpdate.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Vellum;
using platform::react::JSValue;
using platform::react::JSValueArray;
using platform::react::JSValueObject;

// Many values have another type than their field, which pins the conversions: 42 becomes the text
// "42", true counts as the scale 1.0, and "yes", "on", 1 and an array with one item count as true.
TEST(PropertyUpdate, ReadsEachKeyWithItsConversion) {
    const auto u = PropertyUpdate::Read(JSValueObject{
        {"path", "/docs/a.pdf"},
        {"password", 42},
        {"page", "3"},
        {"scale", "1.5"},
        {"minScale", 0.5},
        {"maxScale", true},
        {"horizontal", "yes"},
        {"enablePaging", 1},
        {"enableRTL", 0.0},
        {"singlePage", JSValueArray{1}},
        {"fitWidth", "on"},
        {"fitPolicy", 4294967297.0},
        {"spacing", -3},
        {"backgroundColor", 0xFF0000FFLL},
        {"unknown", 7},
        {"Path", "ignored: keys are case-sensitive"},
    });
    // The key "Path" differs only in case and must not overwrite this value.
    EXPECT_EQ(u.path, "/docs/a.pdf");
    EXPECT_EQ(u.password, "42");
    // The script counts pages from 1 and the field from 0, so the text "3" is stored as 2.
    EXPECT_EQ(u.page, 2);
    EXPECT_EQ(u.scale, 1.5);
    EXPECT_EQ(u.minScale, 0.5);
    EXPECT_EQ(u.maxScale, 1.0);
    EXPECT_EQ(u.horizontal, true);
    EXPECT_EQ(u.enablePaging, true);
    EXPECT_EQ(u.enableRTL, false);
    EXPECT_EQ(u.singlePage, true);
    EXPECT_EQ(u.fitWidth, true);
    // 4294967297 is 2^32 + 1, so dropping everything above the low 32 bits leaves 1.
    EXPECT_EQ(u.fitPolicy, 1) << "low 32 bits";
    EXPECT_EQ(u.spacing, 0) << "negative spacing counts as none";
    // This value has its top bit set and does not fit a signed 32-bit integer, so the field must
    // keep it as unsigned.
    EXPECT_EQ(u.backgroundColor, 0xFF0000FFu);
}

// For path and password, null is read as an empty string that is present, so a script can clear
// them. For the other keys here it leaves the field empty, as if the key had not been sent.
TEST(PropertyUpdate, NullIsIgnoredExceptForPathAndPassword) {
    const auto u = PropertyUpdate::Read(JSValueObject{{"path", nullptr},
                                                      {"password", nullptr},
                                                      {"page", nullptr},
                                                      {"scale", nullptr},
                                                      {"horizontal", nullptr},
                                                      {"backgroundColor", nullptr},
                                                      {"singlePage", nullptr}});
    EXPECT_EQ(u.path, "");
    EXPECT_EQ(u.password, "");
    EXPECT_FALSE(u.page);
    EXPECT_FALSE(u.scale);
    EXPECT_FALSE(u.horizontal);
    EXPECT_FALSE(u.backgroundColor);
    EXPECT_FALSE(u.singlePage);
}

// A scale counts only when it is finite and above zero. Anything else leaves the field empty
// instead of being clamped, so no later step has to handle a zero, negative or NaN scale from the
// script.
TEST(PropertyUpdate, ScalesThatWouldBreakTheLayoutAreIgnored) {
    const double inf = std::numeric_limits<double>::infinity();
    for (JSValue bad : {JSValue(std::nan("")), JSValue(inf), JSValue(-inf), JSValue(0.0),
                        JSValue(-1.5), JSValue("abc"), JSValue(nullptr)}) {
        // The bad value goes to all three keys, so the filter is checked for both bounds as well
        // as for the scale itself.
        const auto u = PropertyUpdate::Read({{"scale", bad}, {"minScale", bad}, {"maxScale", bad}});
        EXPECT_FALSE(u.scale) << bad.AsString();
        EXPECT_FALSE(u.minScale) << bad.AsString();
        EXPECT_FALSE(u.maxScale) << bad.AsString();
    }
    // There is no lower limit other than zero, so even this tiny scale is kept.
    EXPECT_EQ(PropertyUpdate::Read({{"scale", 1e-9}}).scale, 1e-9);
    // Spacing is clamped to 0, not ignored, and the clamp comes after the narrowing to 32 bits:
    // 4294967295 first becomes -1 and then 0.
    EXPECT_EQ(PropertyUpdate::Read({{"spacing", -5}}).spacing, 0);
    EXPECT_EQ(PropertyUpdate::Read({{"spacing", 4294967295.0}}).spacing, 0) << "low 32 bits: -1";
}

// The stored page is the script's number as a 32-bit integer minus one. Page 0 is not refused but
// stored as -1, so code that uses the field must expect an index outside the document.
TEST(PropertyUpdate, PageIsZeroBasedAndWrapsLikeA32BitInteger) {
    EXPECT_EQ(PropertyUpdate::Read({{"page", 0}}).page, -1);
    EXPECT_EQ(PropertyUpdate::Read({{"page", 1}}).page, 0);
    // The argument is -2147483648, the lowest 32-bit integer; subtracting one wraps round to the
    // highest.
    EXPECT_EQ(PropertyUpdate::Read({{"page", -2147483647LL - 1}}).page, 2147483647);
    // NaN converts to 0 and so ends as -1, unlike a NaN scale, which is ignored.
    EXPECT_EQ(PropertyUpdate::Read({{"page", std::nan("")}}).page, -1);
}

// Each case is one update judged against the same open document. A key that is absent or repeats
// the current value asks for no reload, and the last case lists keys that never ask for one, even
// together.
TEST(NeedsReload, TestsInOrder) {
    const std::string path = "/a.pdf";
    const std::string password = "pw";
    struct Case {
        const char* what;
        JSValueObject update;
        // singlePage is compared with the number of pages shown, not with a stored flag. False
        // asks for a reload at 0 pages and at 1 but not at 3; true asks for one at 3 pages but not
        // at 1.
        size_t pages;
        bool reload;
    };
    const Case cases[] = {
        {"empty update", {}, 3, false},
        {"same path", {{"path", "/a.pdf"}}, 3, false},
        {"new path", {{"path", "/b.pdf"}}, 3, true},
        {"path differing in case", {{"path", "/A.pdf"}}, 3, true},
        {"null path clears it", {{"path", nullptr}}, 3, true},
        {"new password", {{"password", "other"}}, 3, true},
        {"same password", {{"password", "pw"}}, 3, false},
        {"rtl changed", {{"enableRTL", true}}, 3, true},
        {"rtl same", {{"enableRTL", false}}, 3, false},
        {"paging changed", {{"enablePaging", true}}, 3, true},
        {"singlePage with no pages", {{"singlePage", false}}, 0, true},
        {"singlePage true on three pages", {{"singlePage", true}}, 3, true},
        {"singlePage true on one page", {{"singlePage", true}}, 1, false},
        {"singlePage false on one page", {{"singlePage", false}}, 1, true},
        {"singlePage false on three pages", {{"singlePage", false}}, 3, false},
        {"in-place keys only",
         {{"page", 2}, {"scale", 2.0}, {"horizontal", true}, {"fitPolicy", 0}, {"spacing", 4}},
         3,
         false},
    };
    for (auto const& c : cases) {
        const auto update = PropertyUpdate::Read(c.update);
        // The two false arguments are the current paging and right-to-left flags, which is why
        // only true counts as a change for those keys.
        EXPECT_EQ(NeedsReload(update, {path, password, false, false, c.pages}), c.reload) << c.what;
    }
}

// From receives the update and no current state, so an absent key falls back to a fixed default,
// not to what the viewer shows at the moment.
TEST(ReloadSettings, DefaultsForAbsentKeys) {
    const auto s = ReloadSettings::From(PropertyUpdate::Read({{"path", "/a.pdf"}}));
    EXPECT_EQ(s.path, "/a.pdf");
    EXPECT_EQ(s.password, "");
    EXPECT_EQ(s.currentPage, 0);
    EXPECT_EQ(s.scale, 1.0);
    EXPECT_EQ(s.minScale, 1.0);
    EXPECT_EQ(s.maxScale, 3.0);
    EXPECT_EQ(s.spacing, 10);
    EXPECT_FALSE(s.horizontal);
    EXPECT_FALSE(s.enablePaging);
    EXPECT_FALSE(s.enableRTL);
    // In FitScale, policy 2 takes the smaller of the width and height quotients.
    EXPECT_EQ(s.fitPolicy, 2);
    EXPECT_FALSE(s.singlePage);
}

// An explicit fitPolicy wins whatever fitWidth says. Without one, fitWidth true gives 0, and false
// or absent gives 2. Numbers such as 7 and -1 pass through unchecked, so the code that computes
// the scale has to cope with policies it does not know.
TEST(ReloadSettings, FitPolicyPrecedence) {
    struct Case {
        JSValueObject update;
        int32_t fitPolicy;
    };
    const Case cases[] = {
        {{}, 2},
        {{{"fitWidth", false}}, 2},
        {{{"fitWidth", true}}, 0},
        {{{"fitWidth", true}, {"fitPolicy", 1}}, 1},
        {{{"fitWidth", false}, {"fitPolicy", 0}}, 0},
        {{{"fitPolicy", 7}}, 7},
        {{{"fitPolicy", -1}}, -1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ReloadSettings::From(PropertyUpdate::Read(c.update)).fitPolicy, c.fitPolicy);
    }
}

// The values given here all differ from the defaults, so a field that From failed to copy would
// show up.
TEST(ReloadSettings, TakesEveryPresentValue) {
    const auto s = ReloadSettings::From(PropertyUpdate::Read({{"password", "pw"},
                                                              {"page", 4},
                                                              {"scale", 2.5},
                                                              {"minScale", 0.3},
                                                              {"maxScale", 6},
                                                              {"spacing", 3},
                                                              {"horizontal", true},
                                                              {"enablePaging", true},
                                                              {"enableRTL", true},
                                                              {"singlePage", true}}));
    EXPECT_EQ(s.path, "") << "a password alone reloads with an empty path";
    EXPECT_EQ(s.password, "pw");
    EXPECT_EQ(s.currentPage, 3);
    EXPECT_EQ(s.scale, 2.5);
    EXPECT_EQ(s.minScale, 0.3);
    EXPECT_EQ(s.maxScale, 6.0);
    EXPECT_EQ(s.spacing, 3);
    EXPECT_TRUE(s.horizontal && s.enablePaging && s.enableRTL && s.singlePage);
}
