#pragma once
// The drop-down @react-native-picker/picker shows on a desktop ("RNCPicker"): a box with the
// chosen item's label (or the placeholder) and a chevron. A click opens its list below it
// (above when there is no room below), over everything else in the window: each item in
// its own colour, the one under the pointer and the one chosen marked; a click on an item
// chooses it, one outside the list closes it. With the box focused, Up and Down choose the
// item before or after, and Enter, Space or Alt+Down open the list, where Up, Down, Home
// and End move, Enter chooses and Escape closes. A choice tells the script ("topChange"
// with the item's value, index and label); the script's own selectedIndex stays what shows.

#include "PackageLibrary.h"
#include "platform/react/js_value.h"
#include "platform/react/react_context.h"
#include "platform/ui/control.h"
#include "platform/ui/drawable.h"
#include "platform/ui/panel.h"
#include "platform/ui/window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace picker {

struct Item {
    platform::react::JSValue value;
    std::string label;
    std::optional<platform::ui::Color> color;
};

class DropDownList;

class DropDown final : public platform::ui::Control,
                       public platform::ui::IDrawable,
                       package::LibraryObject {
public:
    explicit DropDown(platform::react::ReactContext context);
    ~DropDown() override;

    // The script's "items": {value, label, textColor}.
    void SetItems(platform::react::JSValue const& items);
    std::vector<Item> const& Items() const { return items_; }
    int Selected = -1;
    bool Enabled = true;
    std::string Placeholder;

    bool IsOpen() const { return list_ != nullptr; }
    void Open();
    void Close();
    // What a person's choice does: tells the script.
    void Choose(int index);

    void Paint(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
               platform::imaging::PixelRect clip, double scale) const override;

protected:
    void OnKeyDown(platform::ui::KeyRoutedEventArgs& args) override;

private:
    platform::react::ReactContext context_;
    std::vector<Item> items_;
    std::shared_ptr<DropDownList> list_;
};

} // namespace picker
