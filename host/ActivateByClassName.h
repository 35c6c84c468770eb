#pragma once
// How the program obtains every object it creates by class name: the system's
// activation first (registering the process for the multithreaded apartment when the
// thread has none, then asking once more), then a library named after the class's
// namespace, longest prefix first. When every way fails, the system's first error is
// raised with its error information restored.
//
// Factories that any thread may use are kept in the program's cache, one per class.

#include "platform/activation/activation_factory.h"
#include "platform/activation/factory_cache.h"
#include "platform/hstring.h"

#include <memory>
#include <string_view>

namespace Quillet {

// The program's cache, emptied by its DllCanUnloadNow.
inline constinit platform::activation::FactoryCache programFactoryCache;

// The class's factory, by the rule above, without the cache.
std::shared_ptr<platform::activation::IActivationFactory>
ObtainActivationFactory(platform::hstring const& className);

// The class's factory, cached when the class is one the program activates.
std::shared_ptr<platform::activation::IActivationFactory>
GetActivationFactory(std::u16string_view className);

// A new instance by the class's parameterless activation, as I.
template <class I>
std::shared_ptr<I> ActivateInstance(std::u16string_view className) {
    return platform::as<I>(GetActivationFactory(className)->ActivateInstance());
}

} // namespace Quillet
