#include "ModuleRegistry.h"

#include "DocumentsModule.h"
#include "LaunchModule.h"

#include <array>

namespace Quillet {

std::span<ModuleRegistration const> ModuleRegistry() {
    static constexpr std::array<ModuleRegistration, 2> modules{{
        {u"QuilletLaunch", &LaunchModule},
        {u"QuilletDocuments", [] { return DocumentsModule(); }},
    }};
    return modules;
}

} // namespace Quillet
