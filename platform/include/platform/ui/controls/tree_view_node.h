#pragma once
// "Microsoft.UI.Xaml.Controls.TreeViewNode": one node of a tree view's data, with its
// children. A node appended to another's children gets it as its parent; the depth
// counts the parents above it (a root node has depth -1, as the tree view's own
// invisible root).

#include "platform/collections.h"
#include "platform/object.h"

#include <memory>

namespace platform::ui::controls {

class TreeViewNode final : public Object {
public:
    TreeViewNode();

    std::shared_ptr<IInspectable> Content() const { return content_; }
    void Content(std::shared_ptr<IInspectable> value) { content_ = std::move(value); }

    bool IsExpanded() const { return isExpanded_; }
    void IsExpanded(bool value) { isExpanded_ = value; }

    bool HasUnrealizedChildren() const { return hasUnrealizedChildren_; }
    void HasUnrealizedChildren(bool value) { hasUnrealizedChildren_ = value; }

    std::shared_ptr<IVector<std::shared_ptr<TreeViewNode>>> Children();
    int32_t Depth() const;
    bool HasChildren() const;
    std::shared_ptr<TreeViewNode> Parent() const { return parent_.lock(); }

private:
    class ChildVector;

    std::shared_ptr<IInspectable> content_;
    bool isExpanded_ = false;
    bool hasUnrealizedChildren_ = false;
    std::shared_ptr<ChildVector> children_;
    std::weak_ptr<TreeViewNode> parent_;
};

} // namespace platform::ui::controls
