/*
 * Holds the table of native modules as a constant array with static storage, so the span handed
 * out stays valid for the whole run.
 */
#include "ModuleRegistry.h"

#include "DocumentsModule.h"
#include "LaunchModule.h"
#include "WindowModule.h"

#include <array>

namespace Quillet {

std::span<ModuleRegistration const> ModuleRegistry() {
    static constexpr std::array<ModuleRegistration, 3> modules{{
        {u"QuilletLaunch", &LaunchModule},
        {u"QuilletDocuments", [] { return DocumentsModule(); }},
        {u"QuilletWindow", &WindowModule},
    }};
    return modules;
}

} // namespace Quillet
