#include "ModuleRegistry.h"

#include "LaunchModule.h"
#include "WindowModule.h"

#include <array>

namespace Quillet {

std::span<ModuleRegistration const> ModuleRegistry() {
    static constexpr std::array<ModuleRegistration, 2> modules{{
        {u"QuilletLaunch", &LaunchModule},
        {u"QuilletWindow", &WindowModule},
    }};
    return modules;
}

} // namespace Quillet
