#pragma once
// "Quillet.MainPage": the one page. Its markup (MainPage.xaml in the application
// folder) holds the root view as connection 2, which gets the application's script
// host and shows the script's interface.

#include "LiveObject.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/component_connector.h"
#include "platform/ui/page.h"

#include <memory>

namespace Quillet {

class MainPage final : public platform::ui::Page,
                       public platform::ui::IComponentConnector,
                       public platform::ui::IComponentConnector2,
                       LiveObject {
public:
    // A page with its markup loaded and its root view given the host. A failure to
    // load the markup or to connect the root view is raised.
    static std::shared_ptr<MainPage> Create();

    platform::hstring GetRuntimeClassName() const override { return u"Quillet.MainPage"; }

    void Connect(int32_t connectionId,
                 std::shared_ptr<platform::IInspectable> const& target) override;
    std::shared_ptr<platform::ui::IComponentConnector>
    GetBindingConnector(int32_t connectionId,
                        std::shared_ptr<platform::IInspectable> const& target) override;

    std::shared_ptr<platform::react::ReactRootView> const& RootView() const { return rootView_; }

private:
    void InitializeComponent();

    bool markupLoaded_ = false;
    std::shared_ptr<platform::react::ReactRootView> rootView_;
};

} // namespace Quillet
