#pragma once
// The control's default interface, through which the view manager reaches it.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/js_value_reader.h"

namespace Vellum {

struct IVellumControl : virtual platform::IInspectable {
    // Applies one property map from the script; never fails.
    virtual void UpdateProperties(platform::react::IJSValueReader& propertyMap) = 0;
    // Runs a view command with its argument array; never fails.
    virtual void DispatchCommand(platform::hstring const& commandId,
                                 platform::react::IJSValueReader& commandArgs) = 0;
};

} // namespace Vellum
