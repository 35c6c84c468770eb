// Natively driven animations: a graph of animated nodes the script describes drives a
// view's props on frames, without the script; animations end with their callback, and a
// view's events can move values.

#include "platform/dispatcher.h"
#include "platform/react/core/core_view_managers.h"
#include "platform/react/json.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/window.h"
#include "react/modules/native_animated_module.h"
#include "react/modules/native_module_registry.h"
#include "react/views/view_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using namespace platform::react::detail;

namespace {

using Answer = std::pair<int64_t, std::string>;

// Plays the script's part against the native animated module: methods are called by name with JSON
// arguments, and they build a graph of nodes whose last one writes to the view tagged 3. Nothing
// waits on real script code; the tests run the dispatcher until a prop of that view, or a
// callback's answer, is what they look for. The module hands its hooks to the fixture, which uses
// them to feed it view events and to ask whether an animation is still under way. Node tags and
// view tags are separate numbers, so node 3 and view 3 can meet in one call.
class NativeAnimatedTest : public testing::Test {
protected:
    NativeAnimatedTest() {
        views.AddRoot(1, root);
        views.CreateView(3, "RCTView", 1, JSValueObject{});
        views.SetChildren(1, {3});
    }

    // Calls a method of the module by name; a callback's answer is kept in `answers`.
    void Call(std::string const& method, JSValueArray arguments) {
        // A method's number is its place in the list of names, the third item of the module's
        // config. The config is held by value so that the reference to its names stays good
        // through the loop.
        auto const config = modules.RemoteModuleConfig().AsArray().at(0).AsArray();
        auto const& names = config.at(2).AsArray();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].AsString() == method) {
                modules.Call({0, int64_t(i), std::move(arguments)},
                             [this](int64_t id, JSValueArray values) {
                                 answers.emplace_back(id, ToJson(JSValue(std::move(values))));
                             });
                // The arguments have been moved from by now, and going on would reach the failure
                // below.
                return;
            }
        }
        // FAIL returns from this helper alone; the test that called it carries on.
        FAIL() << "no method " << method;
    }
    // The view's prop as it stands.
    std::string Prop(std::string const& name) {
        // Values are compared as JSON text, so a double shows its fraction ("100.0") and an
        // integer, such as a colour, does not.
        auto const& props = views.Find(3)->props;
        const auto found = props.find(name);
        return found == props.end() ? "none" : ToJson(found->second);
    }
    bool RunUntil(std::function<bool()> done) {
        return ui.RunUntil(std::move(done), std::chrono::seconds(10));
    }

    // Declaration order matters: the dispatcher is made first and destroyed last, the hooks exist
    // before the module's callback can fill them, and the views before the module that refers to
    // them.
    Dispatcher ui;
    std::vector<std::shared_ptr<IViewManager>> managers = core::CoreViewManagers();
    ViewRegistry views{[this](std::string const&) { return managers.front(); },
                       [](int64_t, std::string const&, JSValue) {}};
    std::shared_ptr<ReactRootView> root = std::make_shared<ReactRootView>();
    NativeAnimatedHooks hooks;
    // Refers to the member inside `hooks`, so it follows when the whole struct is assigned later.
    std::function<void(int64_t, std::string const&, JSValue const&)>& viewEvents = hooks.viewEvent;
    NativeModuleRegistry modules{
        {{u"NativeAnimatedModule", NativeAnimatedModule(views, [this](NativeAnimatedHooks made) {
              hooks = std::move(made);
          })}}};
    std::vector<std::pair<int64_t, std::string>> answers;
};

TEST_F(NativeAnimatedTest, ATimingAnimationDrivesTheViewToItsEndAndSaysSo) {
    Call("createAnimatedNode", {1, ParseJson(R"({"type":"value","value":0,"offset":0})")});
    Call("createAnimatedNode", {2, ParseJson(R"({"type":"style","style":{"opacity":1}})")});
    Call("createAnimatedNode", {3, ParseJson(R"({"type":"props","props":{"style":2}})")});
    Call("connectAnimatedNodes", {1, 2});
    Call("connectAnimatedNodes", {2, 3});
    Call("connectAnimatedNodeToView", {3, 3});
    // Lets the starting value reach the view first, so that the recording below begins from 0.0.
    ASSERT_TRUE(RunUntil([&] { return Prop("opacity") == "0.0"; }));
    // The view's opacity, frame by frame, until the end.
    std::vector<std::string> seen;
    // The animation's id, the value node's tag, the curve, then the callback's id. The frames are
    // fractions of the way to toValue: from 0, the last one, 1, gives 0.8.
    Call("startAnimatingNode",
         {7, 1,
          ParseJson(R"({"type":"frames","frames":[0,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1],)"
                    R"("toValue":0.8,"iterations":1})"),
          41});
    EXPECT_TRUE(hooks.animating()) << "an animation on its way to its end";
    // The condition doubles as the recorder: it keeps the opacity whenever it differs from the
    // last one kept.
    ASSERT_TRUE(RunUntil([&] {
        if (seen.empty() || seen.back() != Prop("opacity")) {
            seen.push_back(Prop("opacity"));
        }
        return !answers.empty();
    }));
    // It went there by way of values between.
    EXPECT_GT(seen.size(), 2u);
    EXPECT_EQ(Prop("opacity"), "0.8");
    EXPECT_EQ(answers.back(), (Answer{41, R"([{"finished":true,"value":0.8}])"}));
    EXPECT_FALSE(hooks.animating());
}

TEST_F(NativeAnimatedTest, NodesMakeNumbersColoursAndTransformsOfTheirInputs) {
    // Value and offset add up: 5 + 5 gives the 10 the other nodes start from.
    Call("createAnimatedNode", {1, ParseJson(R"({"type":"value","value":5,"offset":5})")});
    Call("createAnimatedNode",
         {2, ParseJson(R"({"type":"interpolation","inputRange":[0,10,20],"outputRange":[0,100,0],
                          "extrapolateLeft":"extend","extrapolateRight":"clamp"})")});
    Call("createAnimatedNode", {4, ParseJson(R"({"type":"interpolation","inputRange":[0,20],
                          "outputRange":[4278190335,4294901760],"outputType":"color",
                          "extrapolateLeft":"clamp","extrapolateRight":"clamp"})")});
    Call("createAnimatedNode", {5, ParseJson(R"({"type":"multiplication","input":[1,1]})")});
    Call("createAnimatedNode", {6, ParseJson(R"({"type":"transform","transforms":[
                          {"type":"animated","property":"translateY","nodeTag":2},
                          {"type":"static","property":"rotate","value":0.5}]})")});
    Call("createAnimatedNode",
         {8,
          ParseJson(R"({"type":"style","style":{"transform":6,"backgroundColor":4,"width":5}})")});
    Call("createAnimatedNode", {9, ParseJson(R"({"type":"props","props":{"style":8}})")});
    // Just the two interpolations need connecting, as their configs name no input; the other nodes
    // name theirs by tag.
    Call("connectAnimatedNodes", {1, 2});
    Call("connectAnimatedNodes", {1, 4});
    Call("connectAnimatedNodeToView", {9, 3});
    // At 10: the interpolation's peak, half way between blue and red, 10 × 10.
    ASSERT_TRUE(RunUntil([&] { return Prop("width") != "none"; }));
    EXPECT_EQ(Prop("transform"), R"([{"translateY":100.0},{"rotate":0.5}])");
    // Half of 255 is 127.5, rounded up to 0x80 in both red and blue.
    EXPECT_EQ(Prop("backgroundColor"), "4286578816"); // 0xFF800080
    EXPECT_EQ(Prop("width"), "100.0");
    // Past the end, clamped on the right; the offset taken into the value.
    Call("flattenAnimatedNodeOffset", {1});
    // With the offset folded in, 25 stays 25 and the width is 25 × 25 = 625; an offset still
    // standing would make it 30 × 30 = 900. Extending the last slope would put translateY at -50,
    // where clamping holds it at 0.
    Call("setAnimatedNodeValue", {1, 25});
    ASSERT_TRUE(RunUntil([&] { return Prop("width") == "625.0"; }));
    EXPECT_EQ(Prop("transform"), R"([{"translateY":0.0},{"rotate":0.5}])");
    EXPECT_EQ(Prop("backgroundColor"), "4294901760");
    Call("getValue", {1, 43});
    EXPECT_EQ(answers.back(), (Answer{43, "[25.0]"}));
}

TEST_F(NativeAnimatedTest, AStoppedAnimationEndsUnfinishedAndASpringSettlesOnItsTarget) {
    Call("createAnimatedNode", {1, ParseJson(R"({"type":"value","value":0,"offset":0})")});
    Call("startAnimatingNode",
         {1, 1, ParseJson(R"({"type":"frames","frames":[0,0.1,0.2,0.3,0.4,0.5,0.6,0.7],
                              "toValue":1,"iterations":-1})"),
          11});
    EXPECT_FALSE(hooks.animating()) << "a loop never comes to an end to wait for";
    // Takes the animation's id, not the node's tag. The answer comes within the call, so no frames
    // are run before it is checked.
    Call("stopAnimation", {1});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 11);
    EXPECT_THAT(answers[0].second, testing::StartsWith(R"([{"finished":false,)"));
    // Damping of 20 is half the critical 2 × √(400 × 1) = 40, so the spring swings past 3 before
    // it settles. The answer is exactly 3.0, although the thresholds let it rest up to 0.001 away.
    Call("startAnimatingNode",
         {2, 1, ParseJson(R"({"type":"spring","stiffness":400,"damping":20,"mass":1,
                              "initialVelocity":0,"overshootClamping":false,
                              "restDisplacementThreshold":0.001,"restSpeedThreshold":0.001,
                              "toValue":3,"iterations":1})"),
          13});
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], (Answer{13, R"([{"finished":true,"value":3.0}])"}));
}

TEST_F(NativeAnimatedTest, AViewsEventMovesTheValueMappedToIt) {
    Call("createAnimatedNode", {1, ParseJson(R"({"type":"value","value":0,"offset":0})")});
    Call("createAnimatedNode", {2, ParseJson(R"({"type":"style","style":{"opacity":1}})")});
    Call("createAnimatedNode", {3, ParseJson(R"({"type":"props","props":{"style":2}})")});
    Call("connectAnimatedNodeToView", {3, 3});
    // The mapping is made under "onScroll", while the event arrives as "topScroll"; the path then
    // picks y out of its payload.
    Call("addAnimatedEventToView",
         {3, "onScroll",
          ParseJson(R"({"nativeEventPath":["contentOffset","y"],"animatedValueTag":1})")});
    ASSERT_TRUE(viewEvents);
    viewEvents(3, "topScroll", ParseJson(R"({"contentOffset":{"x":0,"y":0.25}})"));
    // The same path exists in this payload, but the event is not the mapped one: were it taken,
    // 0.75 would replace 0.25.
    viewEvents(3, "topLayout", ParseJson(R"({"contentOffset":{"x":0,"y":0.75}})"));
    ASSERT_TRUE(RunUntil([&] { return Prop("opacity") == "0.25"; }));
    Call("removeAnimatedEventFromView", {3, "onScroll", 1});
    viewEvents(3, "topScroll", ParseJson(R"({"contentOffset":{"x":0,"y":0.5}})"));
    // No change is expected, so there is no condition to wait for; running until idle gives a
    // stray update the chance to show.
    ui.RunUntilIdle();
    EXPECT_EQ(Prop("opacity"), "0.25");
}

} // namespace
