#pragma once
// The two entry points a library of activatable classes exports with C linkage. The
// platform finds them by name in a library it has loaded; a library includes this
// header so that its definitions must match.

#include "platform/activation/activation_factory.h"
#include "platform/hresult.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

extern "C" {

// Stores a new factory for the class named by the `length` UTF-16 code units at
// `activatableClassId` and returns S_OK; for a class the library does not serve, stores
// a null factory, records error information whose message is the name and returns
// CLASS_E_CLASSNOTAVAILABLE.
platform::hresult
DllGetActivationFactory(char16_t const* activatableClassId, uint32_t length,
                        std::shared_ptr<platform::activation::IActivationFactory>* factory);

// S_OK when nothing the library made is alive, so that it may be unloaded; S_FALSE
// while anything is.
platform::hresult DllCanUnloadNow();
}

namespace platform::activation {

// A class a library serves, with what makes its factory.
struct ActivatableClass {
    std::u16string_view name;
    std::shared_ptr<IActivationFactory> (*makeFactory)();
};

// What a DllGetActivationFactory does for the classes it serves: compares the name
// exactly (same length, same code units) and stores a new factory; for any other
// name, also an empty one, stores null, records error information whose message is the
// name and answers CLASS_E_CLASSNOTAVAILABLE.
hresult ServeActivationFactory(std::span<ActivatableClass const> classes,
                               char16_t const* activatableClassId, uint32_t length,
                               std::shared_ptr<IActivationFactory>* factory) noexcept;

using GetActivationFactoryEntry = decltype(&DllGetActivationFactory);
using CanUnloadNowEntry = decltype(&DllCanUnloadNow);

} // namespace platform::activation
