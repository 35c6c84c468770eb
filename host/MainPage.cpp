/*
 * Builds the page in a fixed order: the object is made, loading its markup hands over the root
 * view through Connect, and only then does the root view get the script host.
 */
#include "MainPage.h"

#include "App.h"
#include "platform/ui/application.h"

namespace Quillet {

using namespace platform;

std::shared_ptr<MainPage> MainPage::Create() {
    auto page = MakeShared<MainPage>();
    page->InitializeComponent();
    auto app = as<App>(ui::Application::Current());
    page->rootView_->ReactNativeHost(app->Base()->Host());
    return page;
}

void MainPage::InitializeComponent() {
    if (markupLoaded_) {
        return;
    }
    // Set before the load, so that a call made while it is still running returns at once too.
    markupLoaded_ = true;
    ui::Application::LoadComponent(get_strong<IInspectable>(), u"ms-appx:///MainPage.xaml",
                                   ui::ComponentResourceLocation::Application);
    // Connect is the one place that sets rootView_, so null here means that the markup gave no
    // connection 2; Create may then use it unchecked.
    if (!rootView_) {
        throw hresult_error(hr::xaml_parse_failed,
                            u"ms-appx:///MainPage.xaml: no root view is connected as 2");
    }
}

void MainPage::Connect(int32_t connectionId, std::shared_ptr<IInspectable> const& target) {
    if (connectionId == 2) {
        rootView_ = as<react::ReactRootView>(target);
    }
}

std::shared_ptr<ui::IComponentConnector>
MainPage::GetBindingConnector(int32_t, std::shared_ptr<IInspectable> const&) {
    return nullptr;
}

} // namespace Quillet
