#pragma once
// The platform's own activatable classes.

#include "platform/activation/activation_factory.h"

#include <memory>
#include <string_view>

namespace platform::activation::detail {

// A new factory of the platform class, or null when the platform has no class of that
// name.
std::shared_ptr<IActivationFactory> PlatformClassFactory(std::u16string_view activatableClassId);

} // namespace platform::activation::detail
