#include "platform/ui/items_control.h"

#include "platform/ui/stack_panel.h"

namespace platform::ui {

std::shared_ptr<UIElement> ItemCollection::GetAt(uint32_t index) const {
    if (index >= items_.size()) {
        throw hresult_error(hr::bounds);
    }
    return items_[index];
}

void ItemCollection::Append(std::shared_ptr<UIElement> item) {
    if (!item) {
        throw hresult_error(hr::pointer);
    }
    items_.push_back(item);
    owner_.SyncAppended(std::move(item));
}

void ItemCollection::Clear() {
    items_.clear();
    owner_.SyncPanel();
}

void ItemCollection::ReplaceAll(std::vector<std::shared_ptr<UIElement>> items) {
    for (auto const& item : items) {
        if (!item) {
            throw hresult_error(hr::pointer);
        }
    }
    items_ = std::move(items);
    owner_.SyncPanel();
}

ItemsControl::ItemsControl() : items_(*this) {}

void ItemsControl::ItemsPanel(PanelFactory factory) {
    if (panel_) {
        panel_->ClearChildren();
        Orphan(*panel_);
    }
    panel_ = factory ? factory() : nullptr;
    SyncPanel();
}

void ItemsControl::SyncAppended(std::shared_ptr<UIElement> item) {
    // Only the new item joins the panel: mirroring the whole list on every append made
    // filling a list of n items cost n² child moves (a third of a second for 2,000).
    if (!panel_) {
        SyncPanel();
        return;
    }
    panel_->AppendChild(std::move(item));
}

void ItemsControl::SyncPanel() {
    if (!panel_) {
        // Without a template the items stack vertically, as the platform's default does.
        panel_ = std::make_shared<StackPanel>();
    }
    Adopt(*panel_);
    std::vector<std::shared_ptr<UIElement>> items;
    items.reserve(items_.Size());
    for (uint32_t i = 0; i < items_.Size(); ++i) {
        items.push_back(items_.GetAt(i));
    }
    panel_->ReplaceChildren(std::move(items));
}

} // namespace platform::ui
