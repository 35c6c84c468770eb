#pragma once
// A list of elements shown through an items panel. Items are elements themselves, so
// the panel's children are the items, in order.

#include "platform/ui/control.h"
#include "platform/ui/panel.h"

#include <functional>

namespace platform::ui {

class ItemsControl;

// The Items collection: every change is mirrored into the items panel at once.
class ItemCollection {
public:
    explicit ItemCollection(ItemsControl& owner) : owner_(owner) {}

    uint32_t Size() const { return static_cast<uint32_t>(items_.size()); }
    std::shared_ptr<UIElement> GetAt(uint32_t index) const;
    void Append(std::shared_ptr<UIElement> item);
    void Clear();
    void ReplaceAll(std::vector<std::shared_ptr<UIElement>> items);

private:
    ItemsControl& owner_;
    std::vector<std::shared_ptr<UIElement>> items_;
};

class ItemsControl : public Control {
public:
    using PanelFactory = std::function<std::shared_ptr<Panel>()>;

    ItemsControl();

    ItemCollection& Items() { return items_; }
    // The template of the items panel; the panel is made anew from it.
    void ItemsPanel(PanelFactory factory);
    std::shared_ptr<Panel> ItemsPanelRoot() const { return panel_; }

    std::vector<std::shared_ptr<UIElement>> VisualChildren() const override { return {panel_}; }

private:
    friend class ItemCollection;
    void SyncPanel();
    void SyncAppended(std::shared_ptr<UIElement> item);

    ItemCollection items_;
    std::shared_ptr<Panel> panel_;
};

} // namespace platform::ui
