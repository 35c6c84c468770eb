#pragma once
// "Vellum.ReactPackageProvider": the package React Native asks to register the
// library's view managers. It registers "VellumViewManager" and nothing else.

#include "LiveObject.h"
#include "platform/react/react_package_provider.h"

namespace Vellum {

class ReactPackageProvider final : public platform::Object,
                                   public platform::react::IReactPackageProvider,
                                   LiveObject {
public:
    platform::hstring GetRuntimeClassName() const override {
        return u"Vellum.ReactPackageProvider";
    }
    // A builder's failure is raised to the caller.
    void CreatePackage(platform::react::IReactPackageBuilder& packageBuilder) override;
};

} // namespace Vellum
