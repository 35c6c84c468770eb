/*
 * Finds a class's factory by name, among the platform's own classes first and then in the library
 * the package manifest lists, so a platform class wins over a manifest line of the same name.
 */
#include "platform/activation/get_activation_factory.h"

#include "activation_failure.h"
#include "package_manifest.h"
#include "platform/activation/apartment.h"
#include "platform/activation/packaged_library.h"
#include "platform_classes.h"

namespace platform::activation {

std::shared_ptr<IActivationFactory> GetActivationFactory(hstring const& activatableClassId) {
    if (!IsApartmentInitialized()) {
        detail::Fail(hr::not_initialized, {});
    }
    if (auto factory = detail::PlatformClassFactory(activatableClassId)) {
        return factory;
    }
    if (auto library = detail::ManifestLibraryOf(activatableClassId)) {
        return PackagedLibrary::Load(*library)->GetActivationFactory(activatableClassId);
    }
    // A listed library that fails to load raises its own error and does not get here.
    detail::Fail(hr::class_not_registered, activatableClassId);
}

} // namespace platform::activation
