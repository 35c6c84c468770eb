#pragma once
// The constructor interface of "Vellum.VellumControl": the control has no
// parameterless constructor, only this one.

#include "IVellumControl.h"
#include "platform/object.h"
#include "platform/react/react_context.h"

#include <memory>

namespace Vellum {

struct IVellumControlFactory : virtual platform::IInspectable {
    virtual std::shared_ptr<IVellumControl>
    CreateInstance(platform::react::ReactContext reactContext) = 0;
};

} // namespace Vellum
