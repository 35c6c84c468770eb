#pragma once
// Shows one page at a time: navigating to a page type makes a new page of that type
// and makes it the content. Types resolve by name through the current application's
// metadata provider.

#include "platform/ui/markup/type_name.h"
#include "platform/ui/user_control.h"

#include <memory>

namespace platform::ui {

class Frame : public UserControl {
public:
    // Resolves the type, creates an instance through its activator and shows it, with
    // `parameter` (may be null) as the navigation's parameter. A failure to resolve or
    // to create the page is raised; the frame then keeps what it showed.
    bool Navigate(markup::TypeName const& sourcePageType,
                  std::shared_ptr<IInspectable> const& parameter = nullptr);

    markup::TypeName CurrentSourcePageType() const { return currentSourcePageType_; }
    // The parameter of the last navigation.
    std::shared_ptr<IInspectable> Parameter() const { return parameter_; }
    // How many navigations have succeeded.
    uint32_t NavigationCount() const { return navigationCount_; }

private:
    markup::TypeName currentSourcePageType_;
    std::shared_ptr<IInspectable> parameter_;
    uint32_t navigationCount_ = 0;
};

} // namespace platform::ui
