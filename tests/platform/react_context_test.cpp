/*
 * Sends events through a ReactContext to a recording implementation and checks the view, the name
 * and the payload that arrive. The payload travels as a function that writes it, which the
 * recorder runs against a tree writer to obtain a comparable JSValue. A context that holds nothing
 * must throw before that function is called.
 */
#include "platform/hresult.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_context.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace platform;
using namespace platform::react;

namespace {

// Records each event as the platform would deliver it: the payload is written while
// the dispatch runs.
struct RecordingContext : IReactContext {
    void DispatchEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                       JSValueArgWriter const& args) override {
        lastView = view;
        lastName = eventName;
        JSValueTreeWriter writer;
        // Must run before this method returns, as the function may refer to the caller's locals.
        // The writer is local too, so the finished value is moved into a member for the test to
        // read.
        args(writer);
        lastPayload = writer.TakeValue();
    }
    std::shared_ptr<IInspectable> lastView;
    hstring lastName;
    JSValue lastPayload;
};

} // namespace

TEST(ReactContext, DispatchesThroughTheContextItHolds) {
    // The test keeps its own pointer of the concrete type, because the recorded members cannot be
    // reached through ReactContext.
    auto context = std::make_shared<RecordingContext>();
    const ReactContext reactContext(context);
    ASSERT_TRUE(reactContext);
    auto view = std::make_shared<Object>();
    {
        // The writer may refer to the caller's locals: it runs before dispatch returns.
        const std::string message = "pageChanged|1|12";
        reactContext.DispatchEvent(view, u"topChange", [&message](IJSValueWriter& writer) {
            writer.WriteObjectBegin();
            writer.WritePropertyName(u"message");
            writer.WriteString(to_hstring(message));
            writer.WriteObjectEnd();
        });
    }
    EXPECT_EQ(context->lastView, view);
    EXPECT_EQ(context->lastName, u"topChange");
    EXPECT_EQ(context->lastPayload, JSValue(JSValueObject{{"message", "pageChanged|1|12"}}));
}

TEST(ReactContext, EmptyContextFailsToDispatch) {
    const ReactContext empty;
    EXPECT_FALSE(empty);
    bool wrote = false;
    try {
        empty.DispatchEvent(nullptr, u"topChange", [&wrote](IJSValueWriter&) { wrote = true; });
        FAIL() << "dispatch without a context succeeded";
    } catch (hresult_error const& e) {
        // The missing context is reported as an exception with hr::pointer, so the null view
        // passed here is never delivered.
        EXPECT_EQ(e.code(), hr::pointer);
    }
    // Stays false only if the failure comes before any of the payload has been written.
    EXPECT_FALSE(wrote);
}
