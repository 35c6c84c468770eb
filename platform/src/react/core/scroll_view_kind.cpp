/*
 * Describes the scroll view to the script side: which properties it takes, how each lands on a
 * ReactScrollView, which events it raises and which commands it obeys. ScrollViewKind bundles this
 * into one CoreKind holding a factory, a property setter and a command handler. The setter and the
 * handler receive a plain IInspectable and cast it back, so they must only be given objects from
 * that factory; another type makes the cast throw.
 */
#include "core_view_manager.h"
#include "platform/react/core/box_look.h"
#include "platform/react/core/react_scroll_view.h"

#include <algorithm>

namespace platform::react::core {

namespace {

// A missing axis, or a point that is not an object, counts as 0, so {"y": 40} gives an offset of
// 0, 40.
double Coordinate(JSValue const& point, char const* axis) {
    if (point.Type() != JSValueType::Object) {
        return 0;
    }
    const auto found = point.AsObject().find(axis);
    return found == point.AsObject().end() ? 0 : NumberOf(found->second, 0);
}

void ApplyScrollView(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& view = dynamic_cast<ReactScrollView&>(object);
    // Box is offered every key first, and a key it accepts never reaches the comparisons below.
    if (view.Box.Apply(key, value)) {
        return;
    }
    // Null stands for an unset property. Scrolling and both indicators then go back to true, while
    // horizontal goes to false because AsBoolean of null is false.
    const bool unset = value.Type() == JSValueType::Null;
    if (key == "horizontal") {
        view.Horizontal = value.AsBoolean();
    } else if (key == "scrollEnabled") {
        view.ScrollEnabled(unset || value.AsBoolean());
    } else if (key == "showsVerticalScrollIndicator") {
        view.ShowsVerticalScrollIndicator = unset || value.AsBoolean();
    } else if (key == "showsHorizontalScrollIndicator") {
        view.ShowsHorizontalScrollIndicator = unset || value.AsBoolean();
    } else if (key == "scrollEventThrottle") {
        // The lower bound turns a negative interval into 0.
        view.ScrollEventThrottleMs = std::max(0.0, NumberOf(value, 0));
    } else if (key == "contentOffset" && !unset) {
        view.SetInitialOffset({Coordinate(value, "x"), Coordinate(value, "y")});
    }
}

// "scrollTo" [x, y, animated]; "scrollToEnd" [animated]; "flashScrollIndicators" [].
void ScrollViewCommand(IInspectable& object, std::string const& command, JSValue const& args) {
    auto& view = dynamic_cast<ReactScrollView&>(object);
    auto const& list = args.AsArray();
    // An absent or non-boolean argument counts as true, so [0, 120] scrolls with animation and
    // only an explicit false, as in [0, 120, false], turns it off.
    auto flag = [&](size_t index) {
        return index >= list.size() || list[index].Type() != JSValueType::Boolean ||
               list[index].AsBoolean();
    };
    if (command == "scrollTo" && list.size() >= 2) {
        view.ScrollTo(NumberOf(list[0], 0), NumberOf(list[1], 0), flag(2));
    } else if (command == "scrollToEnd") {
        view.ScrollToEnd(flag(0));
    }
}

} // namespace

CoreKind ScrollViewKind(Props const& viewProps) {
    using Type = ViewManagerPropertyType;
    // The shared list is const, so the scroll view's own properties are appended to a copy.
    Props props = viewProps;
    props.insert(props.end(), {{u"horizontal", Type::Boolean},
                               {u"scrollEnabled", Type::Boolean},
                               {u"showsVerticalScrollIndicator", Type::Boolean},
                               {u"showsHorizontalScrollIndicator", Type::Boolean},
                               {u"scrollEventThrottle", Type::Number},
                               {u"contentOffset", Type::Map}});
    return CoreKind{u"RCTScrollView",
                    [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                        return std::make_shared<ReactScrollView>(context);
                    },
                    std::move(props),
                    &ApplyScrollView,
                    {{u"topScroll", u"onScroll"},
                     {u"topScrollBeginDrag", u"onScrollBeginDrag"},
                     {u"topScrollEndDrag", u"onScrollEndDrag"},
                     {u"topMomentumScrollBegin", u"onMomentumScrollBegin"},
                     {u"topMomentumScrollEnd", u"onMomentumScrollEnd"},
                     {u"topScrollToTop", u"onScrollToTop"}},
                    {u"scrollTo", u"scrollToEnd", u"flashScrollIndicators"},
                    &ScrollViewCommand};
}

} // namespace platform::react::core
