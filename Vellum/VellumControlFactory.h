#pragma once
// The activation factory of "Vellum.VellumControl". Parameterless activation fails
// with E_NOTIMPL: a control is made with a React context.

#include "IVellumControlFactory.h"
#include "LiveObject.h"
#include "platform/activation/activation_factory.h"
#include "platform/activation/agile_object.h"

namespace Vellum {

class VellumControlFactory final : public platform::Object,
                                   public platform::activation::IActivationFactory,
                                   public platform::activation::IAgileObject,
                                   public IVellumControlFactory,
                                   LiveObject {
public:
    std::shared_ptr<platform::IInspectable> ActivateInstance() override;
    std::shared_ptr<IVellumControl>
    CreateInstance(platform::react::ReactContext reactContext) override;
};

} // namespace Vellum
