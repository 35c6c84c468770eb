#pragma once
// "Microsoft.ReactNative.ReactRootView": the element that shows the script's
// interface. Given a host, it shows the component named ComponentName, started with
// InitialProps; the views the script creates become its children.

#include "platform/react/js_value_writer.h"
#include "platform/react/react_native_host.h"
#include "platform/ui/grid.h"

#include <memory>

namespace platform::react {

class ReactRootView final : public ui::Grid {
public:
    hstring const& ComponentName() const { return componentName_; }
    void ComponentName(hstring value) { componentName_ = std::move(value); }

    std::shared_ptr<react::ReactNativeHost> ReactNativeHost() const { return host_; }
    // Ties the view to the host; the host starts showing the component.
    void ReactNativeHost(std::shared_ptr<react::ReactNativeHost> host);

    bool IsPerspectiveEnabled() const { return isPerspectiveEnabled_; }
    void IsPerspectiveEnabled(bool value) { isPerspectiveEnabled_ = value; }

    JSValueArgWriter const& InitialProps() const { return initialProps_; }
    void InitialProps(JSValueArgWriter value) { initialProps_ = std::move(value); }

    bool ExperimentalUseFabric() const { return experimentalUseFabric_; }
    void ExperimentalUseFabric(bool value) { experimentalUseFabric_ = value; }

private:
    hstring componentName_;
    std::shared_ptr<react::ReactNativeHost> host_;
    bool isPerspectiveEnabled_ = true;
    JSValueArgWriter initialProps_;
    bool experimentalUseFabric_ = false;
};

} // namespace platform::react
