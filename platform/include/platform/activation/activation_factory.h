#pragma once
// What activation by class name hands out: the factory of one runtime class. A class
// with constructors of its own adds its factory interface beside this one.

#include "platform/object.h"

#include <memory>

namespace platform::activation {

struct IActivationFactory : virtual IInspectable {
    // A new instance made by the parameterless constructor; fails with E_NOTIMPL when
    // the class has none.
    virtual std::shared_ptr<IInspectable> ActivateInstance() = 0;
};

} // namespace platform::activation
