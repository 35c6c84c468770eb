/*
 * Keeps a record for each view, linked into one tree per root by tags, and carries the tree over
 * to native elements, flex layout and hit testing. A view is created unattached under an existing
 * root, then placed by SetChildren or ManageChildren, which check the whole request before
 * changing the tree and end in Attach. Attach and UpdateView call Changed, which marks the root's
 * layout as stale; the root later calls back into LayOut with its size. There frames are computed,
 * put on the elements and reported to the script. Tag 0 stands for no view throughout.
 */
#include "view_registry.h"

#include "platform/hresult.h"
#include "platform/react/core/measured_view.h"
#include "platform/react/core/react_modal_host.h"
#include "platform/react/core/react_text.h"
#include "platform/react/core/view_children.h"
#include "platform/react/flex_style_from_js.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/element_points.h"
#include "platform/ui/flex/calculate_layout.h"
#include "platform/ui/window.h"
#include "view_transform.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace platform::react::detail {

namespace {

// Does not return, which the callers count on: Require, for one, reads its iterator right after
// the check.
[[noreturn]] void Refuse(std::string const& why) {
    throw hresult_error(hr::invalid_parameter, to_hstring(why));
}

// Null when the property is not set. UpdateView erases a property the script sends as null, so a
// reset one looks the same as one never given. The pointer leads into the record and must not be
// kept across an update.
JSValue const* Prop(ShadowView const& view, char const* name) {
    const auto found = view.props.find(name);
    return found == view.props.end() ? nullptr : &found->second;
}

// A hidden view stays in its parent's `children`, so the indices ManageChildren is given still
// count it. It is left out of what Attach shows, LayOut measures and ViewAt searches.
bool Hidden(ShadowView const& view) {
    auto const* display = Prop(view, "display");
    return display && display->AsString() == "none";
}

// Anything but a string, including a missing property, counts as "auto".
std::string PointerEventsOf(ShadowView const& view) {
    auto const* value = Prop(view, "pointerEvents");
    return value && value->Type() == JSValueType::String ? value->AsString() : "auto";
}

// How the view's element draws as a whole: its transform, its opacity (which fades its
// children with it), and whether it cuts what reaches outside it (overflow).
void DrawAsStyled(ui::FrameworkElement& element, ShadowView const& view, ui::Size size) {
    element.RenderTransform(
        TransformOf(Prop(view, "transform"), Prop(view, "transformOrigin"), size));
    auto const* opacity = Prop(view, "opacity");
    const double fade = opacity ? opacity->AsDouble() : 1;
    // NaN has to be caught before the clamp, which would pass it through. An opacity of 1.5
    // becomes 1 and one of -0.2 becomes 0.
    element.Opacity(std::isfinite(fade) ? std::clamp(fade, 0.0, 1.0) : 1.0);
    auto const* overflow = Prop(view, "overflow");
    element.ClipsToBounds(overflow && overflow->Type() == JSValueType::String &&
                          overflow->AsString() != "visible");
}

// A missing zIndex, or one that is no number, sorts as 0, level with siblings that set none.
double ZIndexOf(ShadowView const& view) {
    auto const* value = Prop(view, "zIndex");
    return value && (value->Type() == JSValueType::Int64 || value->Type() == JSValueType::Double)
               ? value->AsDouble()
               : 0;
}

// The padding and border inside a laid-out frame of `width`. A percentage counts against
// the frame's own width: the parent's is no longer at hand, and the views that ask (text
// inputs) are given their padding in points.
ui::Thickness ContentInsets(ui::flex::FlexStyle const& style, double width) {
    // With a width of 200, a padding of 10% and a border of 2 give 20 + 2 = 22. Top and bottom
    // percentages use the width as well. A padding in another unit adds nothing, which leaves the
    // border alone.
    auto edge = [&](ui::flex::Edge edge) {
        auto const& length = style.padding[edge];
        const double padding = length.unit == ui::flex::Unit::Point     ? length.value
                               : length.unit == ui::flex::Unit::Percent ? length.value * width / 100
                                                                        : 0;
        return padding + style.border[edge];
    };
    return {edge(ui::flex::kLeft), edge(ui::flex::kTop), edge(ui::flex::kRight),
            edge(ui::flex::kBottom)};
}

// Used for tags as well as positions. Just integers stored as Int64 are accepted; a number stored
// as a Double is refused too. Ranges are left to the caller.
std::vector<int64_t> Indices(JSValueArray const& list, char const* what) {
    std::vector<int64_t> indices;
    for (auto const& item : list) {
        if (item.Type() != JSValueType::Int64) {
            Refuse(std::string("manageChildren was given a ") + what + " that is not a number");
        }
        indices.push_back(item.AsInt64());
    }
    return indices;
}

} // namespace

ViewRegistry::ViewRegistry(ManagerLookup managers, EventSink events)
    : managers_(std::move(managers)), events_(std::move(events)) {}

// A root view can outlive the registry, and its layout callback captures `this`, so the callback
// must be cleared here. The script's elements are taken out of the root at the same time.
ViewRegistry::~ViewRegistry() {
    for (auto const& [tag, root] : roots_) {
        if (auto view = root.lock()) {
            view->SetFlexLayout(nullptr);
            view->ReplaceChildren({});
        }
    }
}

void ViewRegistry::AddRoot(int64_t rootTag, std::shared_ptr<ReactRootView> const& root) {
    // Roots and views share one set of tags, so a tag used by either is refused.
    if (views_.contains(rootTag)) {
        Refuse("root tag " + std::to_string(rootTag) + " is taken");
    }
    // A root's record has no view and no manager. ViewOf finds the root view through roots_
    // instead, and its parent stays 0, which ends the walks up the tree.
    auto& record = views_[rootTag];
    record.tag = rootTag;
    record.rootTag = rootTag;
    record.className = "RCTRootView";
    // Held weakly, through roots_: the root view holds the host, which holds this.
    roots_[rootTag] = root;
    tags_[root.get()] = rootTag;
    root->SetFlexLayout([this, rootTag](ui::Size size) { LayOut(rootTag, size); });
}

// An unknown root is ignored rather than refused. The root view is unhooked first, so it cannot
// ask for a layout of records that are about to go.
void ViewRegistry::RemoveRoot(int64_t rootTag) {
    const auto found = roots_.find(rootTag);
    if (found == roots_.end()) {
        return;
    }
    if (auto root = found->second.lock()) {
        root->SetFlexLayout(nullptr);
        root->ReplaceChildren({});
        tags_.erase(root.get());
    }
    roots_.erase(found);
    laidOut_.erase(rootTag);
    // Takes the root's record and those of its whole tree, and hides the modals among them.
    Forget(rootTag);
}

std::vector<int64_t> ViewRegistry::RootTags() const {
    std::vector<int64_t> tags;
    for (auto const& [tag, root] : roots_) {
        tags.push_back(tag);
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

ShadowView& ViewRegistry::Require(int64_t tag, char const* what) {
    const auto found = views_.find(tag);
    if (found == views_.end()) {
        Refuse(std::string(what) + " " + std::to_string(tag) + " does not exist");
    }
    return found->second;
}

ShadowView const* ViewRegistry::Find(int64_t tag) const {
    const auto found = views_.find(tag);
    return found == views_.end() ? nullptr : &found->second;
}

int64_t ViewRegistry::TagOf(IInspectable const* view) const {
    const auto found = tags_.find(view);
    return found == tags_.end() ? 0 : found->second;
}

// Picks the lowest tag of the class, so the answer does not depend on the order in which views_ is
// walked. Null when there is no such view.
std::shared_ptr<IInspectable> ViewRegistry::FirstViewOf(std::string const& className) const {
    int64_t first = 0;
    std::shared_ptr<IInspectable> view;
    for (auto const& [tag, record] : views_) {
        if (record.className == className && (first == 0 || tag < first)) {
            first = tag;
            view = record.view;
        }
    }
    return view;
}

// Null for a root whose view has gone, since roots_ holds it weakly.
std::shared_ptr<IInspectable> ViewRegistry::ViewOf(ShadowView const& record) const {
    if (record.view) {
        return record.view;
    }
    const auto root = roots_.find(record.tag);
    return root == roots_.end() ? nullptr : std::shared_ptr<IInspectable>(root->second.lock());
}

std::shared_ptr<ui::UIElement> ViewRegistry::ElementOf(int64_t tag) const {
    auto const* record = Find(tag);
    return record ? try_as<ui::UIElement>(ViewOf(*record)) : nullptr;
}

// The refusals all come before the record is added, so none of them leaves a half-made view
// behind. The new view belongs to a root but has no parent, and stays out of layout and hit
// testing until it is given one.
void ViewRegistry::CreateView(int64_t tag, std::string const& className, int64_t rootTag,
                              JSValue const& props) {
    if (views_.contains(tag)) {
        Refuse("view " + std::to_string(tag) + " exists already");
    }
    if (!roots_.contains(rootTag)) {
        Refuse("view " + std::to_string(tag) + " was made for root " + std::to_string(rootTag) +
               ", which does not exist");
    }
    auto manager = managers_(className);
    if (!manager) {
        Refuse("no view manager is registered as " + className);
    }
    auto view = manager->CreateView();
    if (!view) {
        Refuse(className + " made no view");
    }
    auto& record = views_[tag];
    record.tag = tag;
    record.rootTag = rootTag;
    record.className = className;
    record.manager = std::move(manager);
    record.view = std::move(view);
    // UpdateView returns early when there are no props, so the style a bare view is laid out with
    // has to be set here.
    record.style = FlexStyleFromJS(JSValue(JSValueObject{}));
    // The way back from a native view to its tag, which SpanHit needs to turn a nested Text into
    // its record.
    tags_[record.view.get()] = tag;
    if (try_as<core::ReactModalHost>(record.view)) {
        // Appended in order of creation. ViewAt reads the list from the end, and Forget removes
        // the tag again.
        modals_[rootTag].push_back(tag);
    }
    if (auto measured = try_as<core::IMeasuredView>(record.view)) {
        // The view may call this after the registry is gone, so the callback holds a weak handle
        // and does nothing once it has expired. While the registry lives, new content makes the
        // root's layout stale.
        measured->WhenContentChanges([self = std::weak_ptr(self_), rootTag] {
            if (auto registry = self.lock()) {
                (*registry)->Changed(rootTag);
            }
        });
    }
    UpdateView(tag, props);
}

// Props are a change to what the view has, not the full set: keys not mentioned keep their values,
// and null removes one. Empty props, or a value that is no object, change nothing and ask for no
// layout.
void ViewRegistry::UpdateView(int64_t tag, JSValue const& props) {
    auto& record = Require(tag, "view");
    if (props.Type() != JSValueType::Object || props.AsObject().empty()) {
        return;
    }
    auto const& members = props.AsObject();
    // Taken before the merge, to tell afterwards whether the parent has to arrange its children
    // again.
    const bool wasHidden = Hidden(record);
    const double zIndex = ZIndexOf(record);
    for (auto const& [key, value] : members) {
        if (value.Type() == JSValueType::Null) {
            record.props.erase(key);
        } else {
            record.props[key] = value;
        }
    }
    // Made from all the merged props, because the update alone would lose the style set by earlier
    // ones.
    record.style = FlexStyleFromJS(JSValue(record.props));
    // Tells LayOut to apply transform, opacity and clipping even if the frame comes out the same,
    // as it does when only the opacity changed.
    record.restyled = true;
    // Looked up in the update, not the merged props, so an unrelated update leaves the name alone.
    // A null label clears it.
    if (const auto label = members.find("accessibilityLabel"); label != members.end()) {
        if (auto element = try_as<ui::UIElement>(record.view)) {
            element->AutomationName(label->second.Type() == JSValueType::String
                                        ? to_hstring(label->second.AsString())
                                        : hstring());
        }
    }
    if (auto manager = try_as<IViewManagerWithNativeProperties>(record.manager)) {
        // The manager is given just the update, nulls included, so it can see which properties
        // were reset.
        JSValueTreeReader reader(props);
        manager->UpdateProperties(record.view, reader);
    }
    // Whether it shows, and where it lies among its siblings, are its parent's business.
    if (record.parent != 0 && (Hidden(record) != wasHidden || ZIndexOf(record) != zIndex)) {
        Attach(Require(record.parent, "view"));
    }
    Changed(record.rootTag);
}

// The walk starts at `tag` itself, so a view counts as its own ancestor. CheckChild relies on that
// to refuse a view as its own child.
bool ViewRegistry::IsAncestor(int64_t ancestor, int64_t tag) const {
    for (auto const* view = Find(tag); view; view = view->parent ? Find(view->parent) : nullptr) {
        if (view->tag == ancestor) {
            return true;
        }
    }
    return false;
}

// A root, or the top of an unattached tree, has depth 0. The walk depends on each nonzero parent
// tag naming a record, which holds because Forget removes whole subtrees.
size_t ViewRegistry::DepthOf(ShadowView const& view) const {
    size_t depth = 0;
    for (auto const* up = &view; up->parent != 0; up = Find(up->parent)) {
        ++depth;
    }
    return depth;
}

// Counts the levels below the view: 0 without children, 2 with grandchildren and nothing deeper.
size_t ViewRegistry::HeightOf(ShadowView const& view) const {
    // Breadth first: the tree may be as deep as the limit.
    size_t height = 0;
    std::vector<int64_t> level{view.tag};
    while (!level.empty()) {
        std::vector<int64_t> next;
        for (auto tag : level) {
            if (auto const* record = Find(tag)) {
                next.insert(next.end(), record->children.begin(), record->children.end());
            }
        }
        if (!next.empty()) {
            ++height;
        }
        level = std::move(next);
        // One level past the limit is enough for CheckChild to refuse, so the rest of the tree
        // need not be walked.
        if (height > kMaxDepth) {
            break;
        }
    }
    return height;
}

// Changes nothing, so callers can check a whole list before touching the tree. A child must exist,
// be no root, have no parent, and fit under a view able to hold children.
void ViewRegistry::CheckChild(ShadowView const& parent, int64_t child) const {
    auto const* record = Find(child);
    if (!record) {
        Refuse("child " + std::to_string(child) + " of view " + std::to_string(parent.tag) +
               " does not exist");
    }
    if (roots_.contains(child)) {
        Refuse("root " + std::to_string(child) + " cannot be a child");
    }
    if (record->parent != 0) {
        Refuse("view " + std::to_string(child) + " has a parent already, " +
               std::to_string(record->parent));
    }
    // Having no parent is not enough: the child may be the top of the unattached tree that
    // `parent` itself is in, and joining them would close a loop.
    if (IsAncestor(child, parent.tag)) {
        Refuse("view " + std::to_string(child) + " cannot be a child of " +
               std::to_string(parent.tag) + ", which lies inside it");
    }
    // The deepest view would lie at the parent's depth, plus one for the child, plus what hangs
    // below it. A parent at depth 3 and a child of height 2 give 3 + 1 + 2 = 6.
    if (DepthOf(parent) + 1 + HeightOf(*record) > kMaxDepth) {
        Refuse("the tree of views would grow deeper than " + std::to_string(kMaxDepth) +
               " at view " + std::to_string(child));
    }
    const auto parentView = ViewOf(parent);
    if (!try_as<ui::Panel>(parentView) && !try_as<core::IViewChildren>(parentView)) {
        Refuse(parent.className + " views hold no children");
    }
}

// The children are added after those the view already has. They are linked in a second loop, so a
// bad entry late in the list leaves the tree as it was.
void ViewRegistry::SetChildren(int64_t tag, JSValueArray const& children) {
    auto& parent = Require(tag, "view");
    std::set<int64_t> seen;
    for (auto const& child : children) {
        if (child.Type() != JSValueType::Int64 || !seen.insert(child.AsInt64()).second) {
            Refuse("setChildren gave view " + std::to_string(tag) +
                   " a child twice, or one that is no tag");
        }
        CheckChild(parent, child.AsInt64());
    }
    for (auto const& child : children) {
        views_[child.AsInt64()].parent = tag;
        parent.children.push_back(child.AsInt64());
    }
    Attach(parent);
}

void ViewRegistry::ManageChildren(int64_t tag, JSValueArray const& moveFromList,
                                  JSValueArray const& moveToList, JSValueArray const& addTagList,
                                  JSValueArray const& addAtList, JSValueArray const& removeAtList) {
    auto& parent = Require(tag, "view");
    const auto moveFrom = Indices(moveFromList, "move index");
    const auto moveTo = Indices(moveToList, "move index");
    const auto addTags = Indices(addTagList, "tag");
    const auto addAt = Indices(addAtList, "add index");
    const auto removeAt = Indices(removeAtList, "remove index");
    if (moveFrom.size() != moveTo.size() || addTags.size() != addAt.size()) {
        Refuse("manageChildren was given lists of different lengths");
    }
    // Move and remove indices both count in the list as it was before the call. This is a
    // reference, so it must not be used for the old order once parent.children has been replaced
    // below.
    auto const& old = parent.children;
    // Shared by moves and removals, so an index named twice is refused, be it within one list or
    // across both.
    std::set<int64_t> leaving;
    for (auto index : moveFrom) {
        if (index < 0 || size_t(index) >= old.size() || !leaving.insert(index).second) {
            Refuse("manageChildren moves child " + std::to_string(index) + " of view " +
                   std::to_string(tag) + ", which it does not have");
        }
    }
    std::vector<int64_t> removed;
    for (auto index : removeAt) {
        if (index < 0 || size_t(index) >= old.size() || !leaving.insert(index).second) {
            Refuse("manageChildren removes child " + std::to_string(index) + " of view " +
                   std::to_string(tag) + ", which it does not have");
        }
        // Tags are noted now, since the index will mean something else in the new list.
        removed.push_back(old[size_t(index)]);
    }
    std::set<int64_t> added;
    for (auto child : addTags) {
        if (!added.insert(child).second) {
            Refuse("manageChildren adds view " + std::to_string(child) + " twice");
        }
        // Parents are not cleared until later, so a child already in the tree is refused here,
        // even one this same call removes.
        CheckChild(parent, child);
    }
    // What stays keeps its order. Moved children are left out too, and come back through the
    // inserts.
    std::vector<int64_t> children;
    for (size_t i = 0; i < old.size(); ++i) {
        if (!leaving.contains(int64_t(i))) {
            children.push_back(old[i]);
        }
    }
    std::vector<std::pair<int64_t, int64_t>> inserts;
    for (size_t i = 0; i < moveFrom.size(); ++i) {
        inserts.emplace_back(moveTo[i], old[size_t(moveFrom[i])]);
    }
    for (size_t i = 0; i < addTags.size(); ++i) {
        inserts.emplace_back(addAt[i], addTags[i]);
    }
    // In ascending order, each index is the child's place in the final list. From [10, 11, 12,
    // 13], moving 0 to 2, removing 1 and adding 20 at 0 leaves [12, 13]; 20 goes in at 0 and then
    // 10 at 2, giving [20, 12, 10, 13]. Equal indices keep moves before additions.
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](auto const& a, auto const& b) { return a.first < b.first; });
    for (auto const& [index, child] : inserts) {
        // An index past the end appends, and a negative one goes to the front.
        const auto at = size_t(std::clamp<int64_t>(index, 0, int64_t(children.size())));
        children.insert(children.begin() + std::ptrdiff_t(at), child);
    }
    parent.children = std::move(children);
    for (auto child : addTags) {
        views_[child].parent = tag;
    }
    // A removed child is not kept for reuse: its record and those below it are erased, and its tag
    // becomes free.
    for (auto child : removed) {
        views_[child].parent = 0;
        Forget(child);
    }
    Attach(Require(tag, "view"));
}

// Hands the native parent its complete list of visible children each time, so it serves additions,
// removals, hiding and reordering alike. `children` itself keeps the script's order, which its
// indices depend on.
void ViewRegistry::Attach(ShadowView& parent) {
    std::vector<ShadowView const*> shown;
    for (auto child : parent.children) {
        if (auto const* record = Find(child); record && !Hidden(*record)) {
            shown.push_back(record);
        }
    }
    // Drawn in zIndex order, then in the order given: later ones over earlier ones.
    std::stable_sort(shown.begin(), shown.end(),
                     [](auto const* a, auto const* b) { return ZIndexOf(*a) < ZIndexOf(*b); });
    const auto parentView = ViewOf(parent);
    if (auto panel = try_as<ui::Panel>(parentView)) {
        std::vector<std::shared_ptr<ui::UIElement>> elements;
        for (auto const* child : shown) {
            // A panel can take only elements, so a child view that is none is left out, while an
            // IViewChildren holder gets it as it is.
            if (auto element = try_as<ui::UIElement>(child->view)) {
                elements.push_back(std::move(element));
            }
        }
        panel->ReplaceChildren(std::move(elements));
    } else if (auto holder = try_as<core::IViewChildren>(parentView)) {
        std::vector<std::shared_ptr<IInspectable>> views;
        for (auto const* child : shown) {
            views.push_back(child->view);
        }
        holder->SetViewChildren(std::move(views));
    }
    Changed(parent.rootTag);
}

// Without dropping the entry, LayOut would return at once for a root whose size has not changed.
void ViewRegistry::Changed(int64_t rootTag) {
    laidOut_.erase(rootTag);
    if (auto root = roots_.find(rootTag); root != roots_.end()) {
        if (auto view = root->second.lock()) {
            view->InvalidateLayout();
        }
    }
}

// Erases the view and all below it, using a list instead of recursion so that a deep tree costs no
// stack. The parent's `children` is not touched; ManageChildren has replaced it by then.
void ViewRegistry::Forget(int64_t tag) {
    std::vector<int64_t> pending{tag};
    while (!pending.empty()) {
        const int64_t next = pending.back();
        pending.pop_back();
        const auto found = views_.find(next);
        if (found == views_.end()) {
            continue;
        }
        // The children's tags are copied before the record that holds them is erased.
        pending.insert(pending.end(), found->second.children.begin(), found->second.children.end());
        if (auto modal = try_as<core::ReactModalHost>(found->second.view)) {
            // Hidden while the record still keeps it alive, then dropped from the list ViewAt
            // searches.
            modal->Hide();
            std::erase(modals_[found->second.rootTag], next);
        }
        tags_.erase(found->second.view.get());
        views_.erase(found);
    }
}

void ViewRegistry::LayOut(int64_t rootTag, ui::Size size) {
    auto const* root = Find(rootTag);
    if (!root) {
        return;
    }
    // The root may ask again with nothing changed. An entry of the same size means the last layout
    // still holds.
    if (auto done = laidOut_.find(rootTag); done != laidOut_.end() && done->second == size) {
        return;
    }
    // Returns before the size is noted, so the missing entry tells UpdateLayout that this root
    // still needs a layout. LayOutNow sets measuring_ to get past this.
    if (held_ && !measuring_) {
        return;
    }
    // Noted before the work starts, so if something calls Changed during the layout, the entry is
    // dropped and the next request is not skipped.
    laidOut_[rootTag] = size;
    ui::flex::FlexNode top;
    top.style.width = ui::flex::Length::Points(size.Width);
    top.style.height = ui::flex::Length::Points(size.Height);
    // Built and placed depth first, each list in the order of the views it was built from.
    std::function<void(ShadowView const&, ui::flex::FlexNode&)> build =
        [&](ShadowView const& view, ui::flex::FlexNode& node) {
            for (auto child : view.children) {
                auto const* record = Find(child);
                if (!record || Hidden(*record)) {
                    continue;
                }
                ui::flex::FlexNode childNode;
                childNode.style = record->style;
                if (try_as<core::ReactModalHost>(record->view)) {
                    // A Modal's content is laid out over the whole root, wherever it sits.
                    childNode.style.position = ui::flex::PositionType::Absolute;
                    childNode.style.width = ui::flex::Length::Points(size.Width);
                    childNode.style.height = ui::flex::Length::Points(size.Height);
                    childNode.style.margin = {};
                }
                if (auto measured = try_as<core::IMeasuredView>(record->view)) {
                    // A view that measures itself is a leaf in the flex tree: its children, such
                    // as the Texts nested in a Text, get no nodes and so no frames.
                    childNode.measure = [measured](double width, ui::flex::MeasureMode widthMode,
                                                   double height,
                                                   ui::flex::MeasureMode heightMode) {
                        return measured->MeasureContent(width, widthMode, height, heightMode);
                    };
                } else {
                    build(*record, childNode);
                }
                node.children.push_back(std::move(childNode));
            }
        };
    build(*root, top);
    ui::flex::CalculateLayout(top, size.Width, size.Height);

    std::vector<std::pair<int64_t, ui::Rect>> changed;
    std::vector<std::shared_ptr<core::ReactModalHost>> modals;
    // `x`, `y`: where the view lies in the root.
    std::function<void(ShadowView const&, ui::flex::FlexNode const&, double, double)> place =
        [&](ShadowView const& view, ui::flex::FlexNode const& node, double x, double y) {
            size_t index = 0;
            for (auto child : view.children) {
                auto it = views_.find(child);
                // Has to skip the same children as `build`, or frames would go to the wrong views.
                // With A, a hidden B and C there are two nodes, and C takes index 1. A measured
                // view's node has no children, so the index check passes over all of its child
                // views.
                if (it == views_.end() || Hidden(it->second) || index >= node.children.size()) {
                    continue;
                }
                auto& record = it->second;
                auto const& childNode = node.children[index++];
                ui::Rect frame{childNode.layout.left, childNode.layout.top, childNode.layout.width,
                               childNode.layout.height};
                if (auto modal = try_as<core::ReactModalHost>(record.view)) {
                    // At the root's corner, from wherever its parent lies.
                    frame.X = -x;
                    frame.Y = -y;
                    modals.push_back(std::move(modal));
                }
                // Most views of a large tree keep their frame from one layout to the next.
                const bool moved = record.frame != frame;
                // A new frame also calls for new drawing, since the transform is worked out from
                // the frame's size.
                if (moved || std::exchange(record.restyled, false)) {
                    if (auto element = try_as<ui::FrameworkElement>(record.view)) {
                        element->FlexFrame(frame);
                        DrawAsStyled(*element, record, {frame.Width, frame.Height});
                    }
                    if (auto measured = try_as<core::IMeasuredView>(record.view)) {
                        measured->SetContentInsets(ContentInsets(childNode.style, frame.Width));
                    }
                }
                if (moved) {
                    record.frame = frame;
                    // Only collected here, so the script hears of the new frames once the whole
                    // tree has been placed.
                    changed.emplace_back(record.tag, frame);
                }
                place(record, childNode, x + frame.X, y + frame.Y);
            }
        };
    place(*root, top, 0, 0);
    if (auto const view = roots_[rootTag].lock(); view && !modals.empty()) {
        for (auto const& modal : modals) {
            // Shown last, when the modal's content already has its frames.
            modal->Show(view->OwnerWindow());
        }
    }
    for (auto const& [tag, frame] : changed) {
        // Looked up again by tag, because showing a modal or handling an earlier event may have
        // removed the view. The event goes only to views whose `onLayout` is true.
        auto const* record = Find(tag);
        auto const* onLayout = record ? Prop(*record, "onLayout") : nullptr;
        if (onLayout && onLayout->AsBoolean()) {
            events_(tag, "topLayout",
                    JSValueObject{{"layout", JSValueObject{{"x", frame.X},
                                                           {"y", frame.Y},
                                                           {"width", frame.Width},
                                                           {"height", frame.Height}}},
                                  {"target", tag}});
        }
    }
}

// Brings roots up to date now instead of at their window's next pass. A root without a window is
// passed over.
void ViewRegistry::UpdateLayout() {
    for (auto const& [tag, root] : roots_) {
        auto view = root.lock();
        auto window = view ? view->OwnerWindow() : nullptr;
        // A root changed while layout was held has not been laid out since.
        if (window && (window->LayoutPending() || !laidOut_.contains(tag))) {
            window->UpdateLayout();
        }
    }
}

// Letting go does not lay anything out by itself. Roots that changed in the meantime have no entry
// in laidOut_, by which UpdateLayout finds them.
void ViewRegistry::HoldLayout(bool held) {
    held_ = held;
}

void ViewRegistry::LayOutNow() {
    // Lets this layout run even while held. The former value is put back instead of false, so a
    // call made inside another does not end the outer one's leave to lay out.
    const bool measuring = std::exchange(measuring_, true);
    UpdateLayout();
    measuring_ = measuring;
}

// `position` is in window coordinates. The result is the tag of the topmost, deepest view that
// takes pointer events there, or 0.
int64_t ViewRegistry::ViewAt(int64_t rootTag, ui::Point position) const {
    auto const* root = Find(rootTag);
    if (!root) {
        return 0;
    }
    std::function<int64_t(ShadowView const&)> hit = [&](ShadowView const& view) -> int64_t {
        const std::string pointerEvents = PointerEventsOf(view);
        // Leaves out the view and all below it, unlike "box-none", which leaves out just the view
        // itself.
        if (pointerEvents == "none") {
            return 0;
        }
        auto element = try_as<ui::UIElement>(ViewOf(view));
        if (!element) {
            return 0;
        }
        // The position in the element's own coordinates, through its ancestors' offsets and
        // transforms (a child's element may sit below others of its parent's: a scroll
        // view's content within its viewer).
        const auto local = ui::WindowToLocal(*element, position);
        const bool inside = local && ui::Holds(*element, *local);
        // A Text answers for the Texts inside it, which are found by where their spans were drawn,
        // not by elements of their own.
        if (auto text = std::dynamic_pointer_cast<core::ReactText>(element)) {
            return inside ? SpanHit(view, text->NestedTextAt(*local)) : 0;
        }
        auto framework = std::dynamic_pointer_cast<ui::FrameworkElement>(element);
        // Children may reach outside their parent and still be hit there, unless the parent clips:
        // in a view 100 wide, a child drawn at 120 can be pressed only when overflow is visible.
        const bool clipped = framework && framework->ClipsToBounds() && !inside;
        if (pointerEvents != "box-only" && local && !clipped) {
            std::vector<ShadowView const*> shown;
            for (auto child : view.children) {
                if (auto const* record = Find(child); record && !Hidden(*record)) {
                    shown.push_back(record);
                }
            }
            // The same order Attach draws in; the two must agree for a press to reach the view
            // that is seen on top.
            std::stable_sort(shown.begin(), shown.end(), [](auto const* a, auto const* b) {
                return ZIndexOf(*a) < ZIndexOf(*b);
            });
            // Later ones lie over earlier ones: asked first.
            for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
                if (const int64_t found = hit(**it)) {
                    return found;
                }
            }
        }
        // Reached when no child took the position. Under "box-only" the children were not asked,
        // so the view answers for its whole area.
        return inside && pointerEvents != "box-none" ? view.tag : 0;
    };
    // A Modal lies over everything, the last shown on top: what it does not take, nothing
    // below it takes either.
    if (const auto modals = modals_.find(rootTag); modals != modals_.end()) {
        for (auto it = modals->second.rbegin(); it != modals->second.rend(); ++it) {
            auto const* modal = Find(*it);
            auto element = modal ? try_as<ui::UIElement>(modal->view) : nullptr;
            // A modal that exists but is not shown as an overlay is passed over, and the search
            // goes on to the one made before it.
            if (element && element->IsOverlay()) {
                const int64_t found = hit(*modal);
                return found != 0 ? found : modal->tag;
            }
        }
    }
    const int64_t found = hit(*root);
    // The root itself is no view of the script's, so a press on its bare area counts as hitting
    // nothing.
    return found == rootTag ? 0 : found;
}

int64_t ViewRegistry::SpanHit(ShadowView const& text, core::ReactText const* nested) const {
    // The Text, then each nested Text down to the one whose span is there.
    std::vector<ShadowView const*> path;
    // Climbs from the innermost Text to the outermost, which is added separately below. With no
    // nested Text at the position, the path is the outermost Text alone.
    for (auto const* record = nested ? Find(TagOf(nested)) : nullptr; record && record != &text;
         record = Find(record->parent)) {
        path.push_back(record);
    }
    path.push_back(&text);
    // Turned round so that an outer Text's setting is applied before an inner one's, and can stop
    // the search.
    std::reverse(path.begin(), path.end());
    int64_t found = 0;
    // The last Text that takes events wins. For Texts 5 ("auto"), 7 ("box-none") and 9 ("auto"),
    // nested in that order, the answer is 9; if 9 were "none", it would be 5.
    for (auto const* record : path) {
        const std::string pointerEvents = PointerEventsOf(*record);
        if (pointerEvents == "none") {
            break;
        }
        if (pointerEvents != "box-none") {
            found = record->tag;
        }
        if (pointerEvents == "box-only") {
            break;
        }
    }
    return found;
}

// Gives the outermost Text that draws a nested one, and the nested one's bounds within it. Nothing
// is returned for a view that is no Text or for an outermost Text, which callers can treat through
// its own element.
std::optional<ViewRegistry::SpanPlace> ViewRegistry::NestedTextPlace(int64_t tag) const {
    auto const* record = Find(tag);
    auto nested = record ? try_as<core::ReactText>(record->view) : nullptr;
    if (!nested) {
        return std::nullopt;
    }
    // Up to the outermost Text: the one whose parent is no Text.
    auto const* text = record;
    for (auto const* parent = Find(text->parent); parent && try_as<core::ReactText>(parent->view);
         parent = Find(parent->parent)) {
        text = parent;
    }
    auto paragraph = text != record ? try_as<core::ReactText>(text->view) : nullptr;
    if (!paragraph) {
        return std::nullopt;
    }
    const auto size = paragraph->RenderSize();
    // When the paragraph has no bounds for the nested Text, its own full area stands in, so
    // callers still get a rectangle.
    return SpanPlace{paragraph, paragraph->NestedTextBounds(*nested).value_or(
                                    ui::Rect{0, 0, size.Width, size.Height})};
}

} // namespace platform::react::detail
