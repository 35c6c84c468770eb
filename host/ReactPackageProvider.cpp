/*
 * Walks the module registry and hands the builder each module's name with the provider its factory
 * returns.
 */
#include "ReactPackageProvider.h"

#include "ModuleRegistry.h"

namespace Quillet {

void ReactPackageProvider::CreatePackage(platform::react::IReactPackageBuilder& packageBuilder) {
    for (auto const& module : ModuleRegistry()) {
        packageBuilder.AddModule(platform::hstring(module.name), module.factory());
    }
}

} // namespace Quillet
