#include "platform/ui/controls/tree_view_node.h"

namespace platform::ui::controls {

// The children of a node: appending one makes the node its parent.
class TreeViewNode::ChildVector final : public Vector<std::shared_ptr<TreeViewNode>> {
public:
    void Append(std::shared_ptr<TreeViewNode> value) override {
        if (!value) {
            throw hresult_error(hr::pointer, u"A tree view node's child cannot be null.");
        }
        value->parent_ = owner;
        Vector::Append(std::move(value));
    }

    void Clear() override {
        for (auto const& child : *this) {
            child->parent_.reset();
        }
        Vector::Clear();
    }

    // Set whenever the vector is handed out, since the node cannot name itself while
    // it is being made.
    std::weak_ptr<TreeViewNode> owner;
};

TreeViewNode::TreeViewNode() : children_(std::make_shared<ChildVector>()) {}

std::shared_ptr<IVector<std::shared_ptr<TreeViewNode>>> TreeViewNode::Children() {
    children_->owner = get_weak<TreeViewNode>();
    return children_;
}

int32_t TreeViewNode::Depth() const {
    int32_t depth = -1;
    for (auto parent = Parent(); parent; parent = parent->Parent()) {
        ++depth;
    }
    return depth;
}

bool TreeViewNode::HasChildren() const {
    return children_->Size() != 0 || hasUnrealizedChildren_;
}

} // namespace platform::ui::controls
