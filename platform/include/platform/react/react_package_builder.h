#pragma once
// What a package registers with the script host: view managers and native modules,
// each by name and through a provider the host calls whenever it needs an instance (a
// module's provider describes the module to the builder it is given and returns the
// object that holds its state, which the host keeps while the script runs).

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/react_module_builder.h"
#include "platform/react/view_manager.h"

#include <functional>
#include <memory>

namespace platform::react {

using ReactViewManagerProvider = std::function<std::shared_ptr<IViewManager>()>;
using ReactModuleProvider = std::function<std::shared_ptr<IInspectable>(IReactModuleBuilder&)>;

struct IReactPackageBuilder : virtual IInspectable {
    virtual void AddViewManager(hstring const& viewManagerName,
                                ReactViewManagerProvider const& provider) = 0;
    virtual void AddModule(hstring const& moduleName, ReactModuleProvider const& provider) = 0;
};

} // namespace platform::react
