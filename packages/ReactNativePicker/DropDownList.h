#pragma once
// The open list of a drop-down, a flyout by it (Flyout.h): each item a row in its own
// colour, named by its label; the one under the pointer or reached by the keys marked, the
// one chosen with the accent beside it. At most a dozen show at once, the rest a wheel turn
// or the keys away: Up, Down, Home, End, Page Up and Page Down move, Enter or Space chooses.

#include "Flyout.h"

#include <memory>
#include <vector>

namespace picker {

class DropDown;
class DropDownItem;
class ItemColumn;

class DropDownList final : public package::Flyout {
public:
    explicit DropDownList(std::weak_ptr<DropDown> owner);

    // The item the keys and the pointer have reached.
    int Highlighted() const { return highlighted_; }
    void Highlight(int index);

protected:
    platform::ui::Size BoxSize() const override;
    void ArrangeBox(platform::ui::Rect box) override;
    bool OnKey(platform::ui::KeyRoutedEventArgs& args) override;
    void MakeParts() override;

private:
    std::weak_ptr<DropDown> owner_;
    std::shared_ptr<ItemColumn> column_;
    std::vector<std::shared_ptr<DropDownItem>> items_;
    int highlighted_ = -1;
    int first_ = 0;
};

} // namespace picker
