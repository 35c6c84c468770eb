#pragma once
// Builds element trees from markup (.xaml) files.

#include "platform/ui/user_control.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui::detail {

// Markup describes a page by hand: a file larger than this, or elements nested deeper,
// is not markup a person wrote, and building it would exhaust memory or the stack.
constexpr uint64_t kLargestMarkup = 4 << 20;
constexpr int kDeepestMarkup = 256;

// Parses `xml` and makes its tree the content of `component`; `source` names the
// file in error texts.
void LoadMarkup(std::shared_ptr<UserControl> const& component, std::string const& xml,
                std::string const& source);

} // namespace platform::ui::detail
