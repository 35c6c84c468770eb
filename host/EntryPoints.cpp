// The program's exported entry points: its classes by name, whether it may be
// unloaded, and the runtime's library-load entry for design tools.

#include "ActivateByClassName.h"
#include "LiveObject.h"
#include "MainPage.h"
#include "metadata/XamlMetaDataProvider.h"
#include "platform/activation/agile_object.h"
#include "platform/activation/library_exports.h"

using namespace platform;
using platform::activation::IActivationFactory;

namespace {

template <class T>
class ActivationFactory final : public Object,
                                public IActivationFactory,
                                public activation::IAgileObject,
                                Quillet::LiveObject {
public:
    std::shared_ptr<IInspectable> ActivateInstance() override {
        if constexpr (std::is_same_v<T, Quillet::MainPage>) {
            return Quillet::MainPage::Create();
        } else {
            return Quillet::MakeShared<T>();
        }
    }
};

const activation::ActivatableClass activatableClasses[] = {
    {u"Quillet.MainPage",
     []() -> std::shared_ptr<IActivationFactory> {
         return Quillet::MakeShared<ActivationFactory<Quillet::MainPage>>();
     }},
    {u"Quillet.XamlMetaDataProvider",
     []() -> std::shared_ptr<IActivationFactory> {
         return Quillet::MakeShared<ActivationFactory<Quillet::XamlMetaDataProvider>>();
     }},
};

} // namespace

extern "C" [[gnu::visibility("default")]] hresult
DllGetActivationFactory(char16_t const* activatableClassId, uint32_t length,
                        std::shared_ptr<IActivationFactory>* factory) {
    return activation::ServeActivationFactory(activatableClasses, activatableClassId, length,
                                              factory);
}

extern "C" [[gnu::visibility("default")]] hresult DllCanUnloadNow() {
    if (Quillet::LiveObject::Count() != 0) {
        return hr::s_false;
    }
    Quillet::programFactoryCache.Clear();
    return hr::ok;
}

// The runtime's library-load entry: the program keeps no per-library state, so a
// design tool loading it as a library needs nothing set up or torn down.
extern "C" [[gnu::visibility("default")]] int
VSDesignerDllMain(void* /*instance*/, uint32_t /*reason*/, void* /*reserved*/) {
    return 1;
}
