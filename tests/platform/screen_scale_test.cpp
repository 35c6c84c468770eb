// The screen's scale as the user asks for it: the variables in their order, the X
// resource, and what counts as a scale.

#include "platform/ui/screen_scale.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// Sets the variables for the test's span, and puts back what was there.
class Variables {
public:
    explicit Variables(std::vector<std::pair<char const*, char const*>> const& values) {
        for (auto const& [name, value] : values) {
            // The old value is copied before the variable is changed, because setenv or unsetenv
            // may invalidate the pointer from getenv. A null value in the list means that the
            // variable is to be unset.
            char const* before = std::getenv(name);
            saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
            value ? setenv(name, value, 1) : unsetenv(name);
        }
    }
    ~Variables() {
        for (auto const& [name, value] : saved_) {
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
    }

private:
    // An empty optional stands for a variable that was not set, which differs from one set to an
    // empty text. Names are kept as bare pointers, so they must outlive this object, as literals
    // do.
    std::vector<std::pair<char const*, std::optional<std::string>>> saved_;
};

} // namespace

TEST(ScreenScale, ANumberWithinTheWindowsRangeIsAScale) {
    // Both ends, 0.5 and 8, are included. Blanks around the number are allowed, other trailing
    // text is not.
    const std::pair<char const*, std::optional<double>> cases[] = {
        {"2", 2},     {"1.5", 1.5}, {" 1.25\n", 1.25}, {"0.5", 0.5}, {"8", 8},
        {"0.25", {}}, {"9", {}},    {"", {}},          {"2x", {}},   {"two", {}},
        {"-2", {}},   {"nan", {}},  {"inf", {}},
    };
    for (auto const& [text, scale] : cases) {
        EXPECT_EQ(ParseScale(text), scale) << '"' << text << '"';
    }
}

TEST(ScreenScale, XftDpiIsReadFromTheResourcesAsAScaleOfNinetySix) {
    // 144 / 96 = 1.5. The last of repeated entries wins, and 9600 / 96 = 100 is refused as out of
    // range.
    const std::pair<char const*, std::optional<double>> cases[] = {
        {"Xft.dpi:\t192\n", 2},      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {"Xft.dpi: 96", 1},          {"Xft.dpi:\t120\nXft.dpi:\t192\n", 2},
        {"Xft.antialias:\t1\n", {}}, {"Xft.dpi:\tlots\n", {}},
        {"Xft.dpi:\t9600\n", {}},    {"", {}},
    };
    for (auto const& [resources, scale] : cases) {
        EXPECT_EQ(ScaleFromXResources(resources), scale) << '"' << resources << '"';
    }
}

TEST(ScreenScale, TheOverrideComesFirstThenGtksThenQts) {
    struct Case {
        char const* quillet;
        char const* gdk;
        char const* qt;
        std::optional<double> desktop;
        double headless;
    };
    // An unreadable value is passed over for the next variable. The headless scale heeds only
    // QUILLET_SCALE and is otherwise 1.
    const Case cases[] = {
        {"1.5", "2", "3", 1.5, 1.5},
        {nullptr, "2", "3", 2, 1},
        {nullptr, nullptr, "3", 3, 1},
        {"bad", "bad", "1.25", 1.25, 1},
        {nullptr, nullptr, nullptr, std::nullopt, 1},
    };
    for (auto const& c : cases) {
        // Sets or unsets all three variables, so the surrounding environment has no say, and
        // restores them when the iteration ends.
        const Variables set(
            {{"QUILLET_SCALE", c.quillet}, {"GDK_SCALE", c.gdk}, {"QT_SCALE_FACTOR", c.qt}});
        EXPECT_EQ(ScaleFromEnvironment(), c.desktop) << c.quillet << " " << c.gdk << " " << c.qt;
        EXPECT_EQ(HeadlessScale(), c.headless);
    }
}
