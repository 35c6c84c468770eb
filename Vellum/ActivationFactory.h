#pragma once
// The activation factory of a class of the library whose parameterless activation
// makes a new instance.

#include "LiveAllocator.h"
#include "LiveObject.h"
#include "platform/activation/activation_factory.h"
#include "platform/activation/agile_object.h"

namespace Vellum {

template <class T>
class ActivationFactory final : public platform::Object,
                                public platform::activation::IActivationFactory,
                                public platform::activation::IAgileObject,
                                LiveObject {
public:
    std::shared_ptr<platform::IInspectable> ActivateInstance() override { return MakeShared<T>(); }
};

} // namespace Vellum
