#include "ModuleRegistry.h"

#include "LaunchModule.h"

#include <array>

namespace Quillet {

std::span<ModuleRegistration const> ModuleRegistry() {
    static constexpr std::array<ModuleRegistration, 1> modules{{
        {u"QuilletLaunch", &LaunchModule},
    }};
    return modules;
}

} // namespace Quillet
