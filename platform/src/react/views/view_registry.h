#pragma once
// The views the script has made, by tag: what React Native's renderer builds through the
// UIManager module. Each record holds the native view its view manager made, the
// properties in force (its style among them) and its place in the tree; the root views the
// script renders into are records too, under their root tags.
//
// The registry keeps the tree it is told sound: a view is made once, a child has one parent,
// no view becomes its own ancestor, and no tree grows deeper than kMaxDepth (the recursive
// passes over it, layout and drawing, stay well within a thread's stack). What would break
// that is refused with an error that says what, and nothing changes.
//
// Native views follow the records: a view's children are its element children (a panel's)
// or its view children (a text's spans), in order, without the ones whose style hides them
// (display: 'none'). A flexbox pass over the records' styles lays out each root (see
// LayOut), and views that listen for their layout hear of each new frame.

#include "platform/object.h"
#include "platform/react/js_value.h"
#include "platform/react/view_manager.h"
#include "platform/ui/flex/flex_style.h"
#include "platform/ui/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {
class UIElement;
}
namespace platform::react {
class ReactRootView;
}
namespace platform::react::core {
class ReactText;
}

namespace platform::react::detail {

struct ShadowView {
    int64_t tag = 0;
    int64_t rootTag = 0;
    std::string className;
    std::shared_ptr<IViewManager> manager;
    // Null for a root: the registry holds root views weakly.
    std::shared_ptr<IInspectable> view;
    int64_t parent = 0;
    std::vector<int64_t> children;
    // Every property set and not taken back, style keys included.
    JSValueObject props;
    // The flexbox style those give, read again whenever they change: layouts, which run far
    // more often, take it as it is.
    ui::flex::FlexStyle style;
    // The last frame layout gave the view, relative to its parent.
    std::optional<ui::Rect> frame;
    // Its props changed since layout last placed it: its element takes its frame and its
    // look again even where the frame stays.
    bool restyled = true;
};

class ViewRegistry {
public:
    static constexpr size_t kMaxDepth = 1024;

    // Finds the view manager of a class name.
    using ManagerLookup = std::function<std::shared_ptr<IViewManager>(std::string const& name)>;
    // Sends an event of a view to the script: its tag, the event's name and payload.
    using EventSink = std::function<void(int64_t tag, std::string const& name, JSValue payload)>;

    ViewRegistry(ManagerLookup managers, EventSink events);
    ~ViewRegistry();
    ViewRegistry(ViewRegistry const&) = delete;
    ViewRegistry& operator=(ViewRegistry const&) = delete;

    // A root view the script renders into under `rootTag`; its layout is the registry's.
    void AddRoot(int64_t rootTag, std::shared_ptr<ReactRootView> const& root);
    // Takes the root and everything under it away.
    void RemoveRoot(int64_t rootTag);
    std::vector<int64_t> RootTags() const;

    // The operations of React Native's renderer. Each fails with E_INVALIDARG and a text
    // that says why when it would break the tree or names what does not exist.
    void CreateView(int64_t tag, std::string const& className, int64_t rootTag,
                    JSValue const& props);
    void UpdateView(int64_t tag, JSValue const& props);
    // Appends the children, in order, to a view or root that has none yet.
    void SetChildren(int64_t tag, JSValueArray const& children);
    // Moves and adds children at their final indices, and removes others with everything
    // under them (React Native's manageChildren).
    void ManageChildren(int64_t tag, JSValueArray const& moveFrom, JSValueArray const& moveTo,
                        JSValueArray const& addTags, JSValueArray const& addAt,
                        JSValueArray const& removeAt);

    ShadowView const* Find(int64_t tag) const;
    // The tag of a native view the script made, or 0.
    int64_t TagOf(IInspectable const* view) const;
    // The first view the script made through that manager and still has, or null.
    std::shared_ptr<IInspectable> FirstViewOf(std::string const& className) const;

    // Lays out the root `rootTag` in `size`, places every view at its frame, and tells the
    // views that listen (onLayout) of frames that changed.
    void LayOut(int64_t rootTag, ui::Size size);
    // Runs the layout the roots' windows have pending now, rather than on a later turn.
    void UpdateLayout();
    // While held, a layout the window asks for leaves the views as they were laid out last;
    // UpdateLayout lays out what changed meanwhile once it is let go. LayOutNow lays out
    // the latest changes even while held, for a measurement that needs them.
    void HoldLayout(bool held);
    void LayOutNow();
    // The element that shows a view, or null for one that has none (a span of text).
    std::shared_ptr<ui::UIElement> ElementOf(int64_t tag) const;

    // The deepest view of `rootTag` under a window position, as React Native's touch
    // handling sees it: views that do not take pointer events (pointerEvents) are passed
    // through. Over a Text, the nested Text whose span lies under the position counts as
    // its child there. 0 when none.
    int64_t ViewAt(int64_t rootTag, ui::Point windowPosition) const;

    // Where a nested Text ("RCTVirtualText": a span of the paragraph of the Text around it,
    // with no element of its own) shows: the element of the Text whose paragraph holds it,
    // and the rectangle, in that element's coordinates, of the stretch of line that shows
    // its first character (the whole element when it shows none).
    struct SpanPlace {
        std::shared_ptr<ui::UIElement> paragraph;
        ui::Rect bounds;
    };
    // None for a view that is no nested Text.
    std::optional<SpanPlace> NestedTextPlace(int64_t tag) const;

private:
    ShadowView& Require(int64_t tag, char const* what);
    // The record's native view: a root's is its root view.
    std::shared_ptr<IInspectable> ViewOf(ShadowView const& record) const;
    void Attach(ShadowView& parent);
    void Forget(int64_t tag);
    size_t DepthOf(ShadowView const& view) const;
    size_t HeightOf(ShadowView const& view) const;
    bool IsAncestor(int64_t ancestor, int64_t tag) const;
    // Which of a Text and the nested Texts down to `nested` (null: none) takes the pointer,
    // as pointerEvents says; 0 when none does.
    int64_t SpanHit(ShadowView const& text, core::ReactText const* nested) const;
    void CheckChild(ShadowView const& parent, int64_t child) const;
    // Something in the root's tree changed: its next layout runs the flexbox pass again.
    void Changed(int64_t rootTag);

    ManagerLookup managers_;
    EventSink events_;
    std::unordered_map<int64_t, ShadowView> views_;
    std::unordered_map<int64_t, std::weak_ptr<ReactRootView>> roots_;
    std::unordered_map<IInspectable const*, int64_t> tags_;
    // Each root's Modals, in the order they were made.
    std::unordered_map<int64_t, std::vector<int64_t>> modals_;
    // The size each root was last laid out at, while nothing in its tree has changed since.
    // The window lays out everything whenever any element asks (a frame set by the last
    // layout, a scroll, a caret): a root found here as it was is not laid out again.
    std::unordered_map<int64_t, ui::Size> laidOut_;
    bool held_ = false;
    bool measuring_ = false;
    // What the views' own callbacks hold: they may outlive the registry.
    std::shared_ptr<ViewRegistry*> self_ = std::make_shared<ViewRegistry*>(this);
};

} // namespace platform::react::detail
