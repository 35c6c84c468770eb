#pragma once
// A package of native code for the script host, which has each provider it was
// given register its package.

#include "platform/object.h"
#include "platform/react/react_package_builder.h"

namespace platform::react {

struct IReactPackageProvider : virtual IInspectable {
    virtual void CreatePackage(IReactPackageBuilder& packageBuilder) = 0;
};

} // namespace platform::react
