#include "platform_classes.h"

#include "../react/xaml_meta_data_provider.h"
#include "platform/activation/agile_object.h"

namespace platform::activation::detail {

namespace {

using Activator = std::shared_ptr<IInspectable> (*)();

// The platform's factories hold no state, so any thread may use them.
class PlatformActivationFactory final : public Object,
                                        public IActivationFactory,
                                        public IAgileObject {
public:
    explicit PlatformActivationFactory(Activator activator) : activator_(activator) {}

    std::shared_ptr<IInspectable> ActivateInstance() override { return activator_(); }

private:
    Activator activator_;
};

struct PlatformClass {
    std::u16string_view name;
    Activator activator;
};

const PlatformClass platformClasses[] = {
    {u"Microsoft.ReactNative.XamlMetaDataProvider",
     []() -> std::shared_ptr<IInspectable> {
         return std::make_shared<react::XamlMetaDataProvider>();
     }},
};

} // namespace

std::shared_ptr<IActivationFactory> PlatformClassFactory(std::u16string_view activatableClassId) {
    for (auto const& platformClass : platformClasses) {
        if (platformClass.name == activatableClassId) {
            return std::make_shared<PlatformActivationFactory>(platformClass.activator);
        }
    }
    return nullptr;
}

} // namespace platform::activation::detail
