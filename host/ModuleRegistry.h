#pragma once
// The program's native modules, by name, each with the factory that makes it.

#include "platform/react/react_package_builder.h"

#include <span>
#include <string_view>

namespace Quillet {

struct ModuleRegistration {
    std::u16string_view name;
    platform::react::ReactModuleProvider (*factory)();
};

std::span<ModuleRegistration const> ModuleRegistry();

} // namespace Quillet
