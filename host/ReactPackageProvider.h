#pragma once
// The program's own package: registers each native module of its module registry
// (QuilletLaunch, QuilletWindow), so that a module added to the registry is registered without
// further change.

#include "LiveObject.h"
#include "platform/react/react_package_provider.h"

namespace Quillet {

class ReactPackageProvider final : public platform::Object,
                                   public platform::react::IReactPackageProvider,
                                   LiveObject {
public:
    platform::hstring GetRuntimeClassName() const override {
        return u"Microsoft.ReactNative.IReactPackageProvider";
    }
    void CreatePackage(platform::react::IReactPackageBuilder& packageBuilder) override;
};

} // namespace Quillet
