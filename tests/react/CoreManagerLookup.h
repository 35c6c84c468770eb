#pragma once
// The platform's own view managers, found by name as a script's views name them.

#include "platform/react/core/core_view_managers.h"
#include "react/views/view_registry.h"

namespace platform::react::detail {

inline ViewRegistry::ManagerLookup CoreManagerLookup() {
    return [managers = core::CoreViewManagers()](
               std::string const& name) -> std::shared_ptr<IViewManager> {
        for (auto const& manager : managers) {
            if (to_string(manager->Name()) == name) {
                return manager;
            }
        }
        return nullptr;
    };
}

} // namespace platform::react::detail
