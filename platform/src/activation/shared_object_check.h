#pragma once
// Whether a file is a complete shared object for this machine, checked before the
// loader maps it: the loader trusts what it maps, and a file cut short faults inside it
// instead of failing.

#include "app/package_file.h"

#include <string>

namespace platform::activation::detail {

// Empty when the file is a whole ELF shared object for this machine (its header,
// program headers, loadable segments and section headers all within the file);
// otherwise what is wrong with it.
std::string SharedObjectDefect(app::detail::RegularFile const& file);

} // namespace platform::activation::detail
