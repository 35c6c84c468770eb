#include "ModuleRegistry.h"

namespace Quillet {

std::span<ModuleRegistration const> ModuleRegistry() {
    // The program declares no native modules.
    return {};
}

} // namespace Quillet
