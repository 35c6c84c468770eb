#pragma once
// React Native's side of package creation: records what a package registers, or fails
// as a builder may.

#include "platform/react/react_package_builder.h"

#include <optional>
#include <utility>
#include <vector>

namespace activation_test {

struct RecordingPackageBuilder : platform::react::IReactPackageBuilder {
    void AddViewManager(platform::hstring const& name,
                        platform::react::ReactViewManagerProvider const& provider) override {
        if (failure) {
            throw *failure;
        }
        viewManagers.emplace_back(name, provider);
    }
    void AddModule(platform::hstring const& name,
                   platform::react::ReactModuleProvider const& provider) override {
        modules.emplace_back(name, provider);
    }

    std::optional<platform::hresult_error> failure;
    std::vector<std::pair<platform::hstring, platform::react::ReactViewManagerProvider>>
        viewManagers;
    std::vector<std::pair<platform::hstring, platform::react::ReactModuleProvider>> modules;
};

} // namespace activation_test
