// A stand-in for one of the outside packages the host activates by name: a library
// that serves its one provider class, whose package registers nothing. The class name
// comes from the build (PROVIDER_CLASS), one library per package.

#include "platform/activation/agile_object.h"
#include "platform/activation/library_exports.h"
#include "platform/live_object.h"
#include "platform/react/react_package_provider.h"

using namespace platform;

namespace {

struct Library;
using LibraryObject = platform::LiveObject<Library>;

constexpr std::u16string_view providerClass = PROVIDER_CLASS;

class PackageProvider final : public Object, public react::IReactPackageProvider, LibraryObject {
public:
    hstring GetRuntimeClassName() const override { return hstring(providerClass); }
    void CreatePackage(react::IReactPackageBuilder&) override {}
};

class ProviderFactory final : public Object,
                              public activation::IActivationFactory,
                              public activation::IAgileObject,
                              LibraryObject {
public:
    std::shared_ptr<IInspectable> ActivateInstance() override {
        return platform::MakeLiveShared<Library, PackageProvider>();
    }
};

const activation::ActivatableClass activatableClasses[] = {
    {providerClass,
     []() -> std::shared_ptr<activation::IActivationFactory> {
         return platform::MakeLiveShared<Library, ProviderFactory>();
     }},
};

} // namespace

extern "C" [[gnu::visibility("default")]] hresult
DllGetActivationFactory(char16_t const* activatableClassId, uint32_t length,
                        std::shared_ptr<activation::IActivationFactory>* factory) {
    return activation::ServeActivationFactory(activatableClasses, activatableClassId, length,
                                              factory);
}

extern "C" [[gnu::visibility("default")]] hresult DllCanUnloadNow() {
    return LibraryObject::Count() == 0 ? hr::ok : hr::s_false;
}
