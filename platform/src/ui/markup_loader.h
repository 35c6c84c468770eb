#pragma once
// Builds element trees from markup (.xaml) files.

#include "platform/ui/user_control.h"

#include <memory>
#include <string>

namespace platform::ui::detail {

// Parses `xml` and makes its tree the content of `component`; `source` names the
// file in error texts.
void LoadMarkup(std::shared_ptr<UserControl> const& component, std::string const& xml,
                std::string const& source);

} // namespace platform::ui::detail
