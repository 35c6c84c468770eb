// The provider class of an outside package's library, served by activation.

#include "PackageLibrary.h"

#include "platform/activation/agile_object.h"
#include "platform/activation/library_exports.h"
#include "platform/react/react_package_provider.h"

using namespace platform;
using package::Library;
using package::LibraryObject;

namespace {

// One constant for both the runtime class name and the activation table, so the two cannot differ.
constexpr std::u16string_view providerClass = PROVIDER_CLASS;

// Created through the factory; its one task is to pass the builder on to the package's
// RegisterPackage.
class PackageProvider final : public Object, public react::IReactPackageProvider, LibraryObject {
public:
    hstring GetRuntimeClassName() const override { return hstring(providerClass); }
    void CreatePackage(react::IReactPackageBuilder& builder) override {
        package::RegisterPackage(builder);
    }
};

class ProviderFactory final : public Object,
                              public activation::IActivationFactory,
                              public activation::IAgileObject,
                              LibraryObject {
public:
    std::shared_ptr<IInspectable> ActivateInstance() override {
        // Made with MakeLiveShared so that the provider's control block counts towards the
        // library's live objects.
        return platform::MakeLiveShared<Library, PackageProvider>();
    }
};

// Maps the class name to a function that makes its factory, so no factory exists until one is
// requested.
const activation::ActivatableClass activatableClasses[] = {
    {providerClass,
     []() -> std::shared_ptr<activation::IActivationFactory> {
         return platform::MakeLiveShared<Library, ProviderFactory>();
     }},
};

} // namespace

// Exported under its unmangled name, so that it can be looked up in the library by that name.
extern "C" [[gnu::visibility("default")]] hresult
DllGetActivationFactory(char16_t const* activatableClassId, uint32_t length,
                        std::shared_ptr<activation::IActivationFactory>* factory) {
    return activation::ServeActivationFactory(activatableClasses, activatableClassId, length,
                                              factory);
}

// Answers s_false while a counted object lives, since unloading would take away the code its
// methods and destructor run.
extern "C" [[gnu::visibility("default")]] hresult DllCanUnloadNow() {
    return LibraryObject::Count() == 0 ? hr::ok : hr::s_false;
}
