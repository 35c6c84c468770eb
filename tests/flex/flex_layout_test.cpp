// Every case of cases.json laid out by our engine must give each node, in tree order,
// the frame yoga-layout gives it (expected.json, written by yoga_reference.mjs).

#include "platform/react/flex_style_from_js.h"
#include "platform/react/json.h"
#include "platform/ui/flex/calculate_layout.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::ui::flex;
using platform::react::FlexStyleFromJS;
using platform::react::JSValue;
using platform::react::JSValueObject;
using platform::react::ParseJson;

namespace {

// A path that cannot be opened reaches ParseJson as empty text, since nothing is copied from the
// closed stream.
JSValue ReadJson(char const* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str());
}

// Gives back a copy, so the result does not depend on how long `object` lives. A name that is
// absent yields a default JSValue instead of an error, which lets a case leave out what it does
// not set.
JSValue Member(JSValue const& object, std::string const& name) {
    auto const& members = object.AsObject();
    auto const it = members.find(name);
    return it == members.end() ? JSValue() : it->second;
}

// The same content rule as the reference script's: a fixed size, or a line of text that
// wraps into lines of that height when the width offered is narrower.
MeasureFunction MeasureOf(JSValue const& content) {
    double const width = Member(content, "width").AsDouble();
    double const height = Member(content, "height").AsDouble();
    bool const wraps = Member(content, "wraps").AsBoolean();
    // The numbers are captured by value because the function is stored in a node and called during
    // layout, after `content` is gone.
    return [=](double available, MeasureMode mode, double, MeasureMode) {
        if (!wraps || mode == MeasureMode::Undefined || available >= width) {
            return FlexSize{width, height};
        }
        // Text 100 wide and 10 high, offered 30, needs ceil(100 / 30) = 4 lines and measures 30 x
        // 40. The floor of 1 keeps an offer of 0 from dividing by zero: it gives 100 lines.
        double const lines = std::ceil(width / std::max(available, 1.0));
        return FlexSize{available, lines * height};
    };
}

FlexNode Build(JSValue const& description) {
    FlexNode node;
    node.style = FlexStyleFromJS(Member(description, "style"));
    JSValue const measure = Member(description, "measure");
    // Only an object makes the node a measured one; otherwise `measure` stays as FlexNode sets it.
    if (measure.Type() == platform::react::JSValueType::Object) {
        node.measure = MeasureOf(measure);
    }
    for (JSValue const& child : Member(description, "children").AsArray()) {
        node.children.push_back(Build(child));
    }
    return node;
}

// Walks depth first, each node before its children: a root holding A (with child A1) and B gives
// root, A, A1, B. The frames are matched by position alone, so this order must stay that of
// expected.json. Appends to `frames`, which the caller passes in empty.
void CollectFrames(FlexNode const& node, std::vector<FlexFrame>& frames) {
    frames.push_back(node.layout);
    for (FlexNode const& child : node.children) {
        CollectFrames(child, frames);
    }
}

// Null means the case leaves that dimension open, passed on as NaN because 0 would be a real size.
double SizeOrUndefined(JSValue const& v) {
    return v.Type() == platform::react::JSValueType::Null ? std::numeric_limits<double>::quiet_NaN()
                                                          : v.AsDouble();
}

// Called while googletest registers the tests, before any test body runs. The names become test
// names, so they must be unique and made of letters, digits and underscores.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    JSValue const cases = ReadJson(FLEX_CASES);
    for (JSValue const& c : cases.AsArray()) {
        names.push_back(Member(c, "name").AsString());
    }
    return names;
}

class FlexAgainstYoga : public testing::TestWithParam<std::string> {};

TEST_P(FlexAgainstYoga, EveryFrameMatches) {
    JSValue const cases = ReadJson(FLEX_CASES);
    JSValue theCase;
    for (JSValue const& c : cases.AsArray()) {
        if (Member(c, "name").AsString() == GetParam()) {
            theCase = c;
        }
    }
    // Must outlive the references and the iterator below, which all point into it.
    JSValue const expectedCases = ReadJson(FLEX_EXPECTED);
    JSValueObject const& expectedByName = expectedCases.AsObject();
    auto const expected = expectedByName.find(GetParam());
    ASSERT_NE(expected, expectedByName.end()) << "yoga gave no layout for " << GetParam();

    FlexNode root = Build(Member(theCase, "root"));
    // Writes the results into the tree itself, from where CollectFrames reads them.
    CalculateLayout(root, SizeOrUndefined(Member(theCase, "width")),
                    SizeOrUndefined(Member(theCase, "height")));
    std::vector<FlexFrame> frames;
    CollectFrames(root, frames);

    auto const& yogaFrames = expected->second.AsArray();
    // Stops here on a mismatch, as the loop indexes both lists with the same `i`.
    ASSERT_EQ(frames.size(), yogaFrames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        auto const& f = yogaFrames[i].AsArray();
        // A reference frame is stored as left, top, width, height.
        FlexFrame const yoga{f[0].AsDouble(), f[1].AsDouble(), f[2].AsDouble(), f[3].AsDouble()};
        // EXPECT rather than ASSERT, so one run reports every node that differs.
        EXPECT_EQ(frames[i], yoga)
            << "node " << i << " (tree order): ours " << frames[i].left << "," << frames[i].top
            << " " << frames[i].width << "x" << frames[i].height << ", yoga's " << yoga.left << ","
            << yoga.top << " " << yoga.width << "x" << yoga.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlexAgainstYoga, testing::ValuesIn(CaseNames()),
                         [](testing::TestParamInfo<std::string> const& info) {
                             return info.param;
                         });

} // namespace
