#pragma once
// "Microsoft.ReactNative.ReactRootView": the element that shows the script's
// interface. Given a host, it shows the component named ComponentName, started with
// InitialProps; the views the script creates become its children, placed by a flexbox
// pass over their styles. During development, a script error is shown over them
// (ShowError) until the script runs again.

#include "platform/react/core/flex_panel.h"
#include "platform/react/js_value_writer.h"
#include "platform/react/react_native_host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::react {

class ReactRootView final : public core::FlexPanel {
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

    // The flexbox pass that places the script's views, run at the start of each measure
    // with the root view's size; none outside a running script.
    void SetFlexLayout(std::function<void(ui::Size)> layout) { flexLayout_ = std::move(layout); }

    // A red panel over the script's views with the error's message and its stack; empty
    // texts take it away.
    void ShowError(std::string const& message, std::string const& details);
    bool ShowsError() const { return errorPanel_ != nullptr; }

    std::vector<std::shared_ptr<ui::UIElement>> VisualChildren() const override;

protected:
    ui::Size MeasureOverride(ui::Size available) override;
    void ArrangeOverride(ui::Size finalSize) override;

private:
    std::function<void(ui::Size)> flexLayout_;
    std::shared_ptr<core::FlexPanel> errorPanel_;
    hstring componentName_;
    std::shared_ptr<react::ReactNativeHost> host_;
    bool isPerspectiveEnabled_ = true;
    JSValueArgWriter initialProps_;
    bool experimentalUseFabric_ = false;
};

} // namespace platform::react
