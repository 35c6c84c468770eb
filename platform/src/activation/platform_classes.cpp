/*
 * Maps the names of the platform's own classes to factories that create them. PlatformClassFactory
 * compares the name exactly, case included, and makes a new factory on each call; that factory
 * holds only a function pointer, which ActivateInstance calls to make a default-constructed
 * object. One class has a factory type of its own and is handled ahead of the table.
 */
#include "platform_classes.h"

#include "platform/activation/agile_object.h"
#include "platform/react/react_application.h"
#include "platform/react/react_native_host.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/controls/tree_view_node.h"
#include "platform/ui/controls/xaml_controls_resources.h"
#include "react/xaml_meta_data_provider.h"
#include "ui/markup/controls_xaml_meta_data_provider.h"

namespace platform::activation::detail {

namespace {

using Activator = std::shared_ptr<IInspectable> (*)();

// Each T gives a function of the same signature, which lets one table and one factory class serve
// unrelated types. T must have a default constructor and convert to IInspectable.
template <class T>
std::shared_ptr<IInspectable> Make() {
    return std::make_shared<T>();
}

// The platform's factories hold no state, so any thread may use them.
class PlatformActivationFactory : public Object, public IActivationFactory, public IAgileObject {
public:
    explicit PlatformActivationFactory(Activator activator) : activator_(activator) {}

    std::shared_ptr<IInspectable> ActivateInstance() override { return activator_(); }

private:
    Activator activator_;
};

// Adds a typed CreateInstance to the plain activation, so a caller that asks for
// IReactApplicationFactory gets a ReactApplication without a cast. Both ways make a new object.
class ReactApplicationFactory final : public PlatformActivationFactory,
                                      public react::IReactApplicationFactory {
public:
    ReactApplicationFactory() : PlatformActivationFactory(&Make<react::ReactApplication>) {}

    std::shared_ptr<react::ReactApplication> CreateInstance() override {
        return std::make_shared<react::ReactApplication>();
    }
};

struct PlatformClass {
    std::u16string_view name;
    Activator activator;
};

// A class that needs nothing beyond default construction is added here with one line; one whose
// factory offers more interfaces needs its own branch in PlatformClassFactory.
const PlatformClass platformClasses[] = {
    {u"Microsoft.ReactNative.XamlMetaDataProvider", &Make<react::XamlMetaDataProvider>},
    {u"Microsoft.ReactNative.ReactNativeHost", &Make<react::ReactNativeHost>},
    {u"Microsoft.ReactNative.ReactRootView", &Make<react::ReactRootView>},
    {u"Microsoft.UI.Xaml.XamlTypeInfo.XamlControlsXamlMetaDataProvider",
     &Make<ui::markup::detail::ControlsXamlMetaDataProvider>},
    {u"Microsoft.UI.Xaml.Controls.TreeViewNode", &Make<ui::controls::TreeViewNode>},
    {u"Microsoft.UI.Xaml.Controls.XamlControlsResources",
     &Make<ui::controls::XamlControlsResources>},
};

} // namespace

std::shared_ptr<IActivationFactory> PlatformClassFactory(std::u16string_view activatableClassId) {
    if (activatableClassId == u"Microsoft.ReactNative.ReactApplication") {
        return std::make_shared<ReactApplicationFactory>();
    }
    for (auto const& platformClass : platformClasses) {
        if (platformClass.name == activatableClassId) {
            return std::make_shared<PlatformActivationFactory>(platformClass.activator);
        }
    }
    return nullptr;
}

} // namespace platform::activation::detail
