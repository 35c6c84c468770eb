// The library's exported entry points: the only symbols Vellum.dll exports.

#include "ActivationFactory.h"
#include "LibraryFactoryCache.h"
#include "LiveAllocator.h"
#include "LiveObject.h"
#include "ReactPackageProvider.h"
#include "VellumControlFactory.h"
#include "XamlMetaDataProvider.h"
#include "platform/activation/library_exports.h"

using namespace platform;
using platform::activation::IActivationFactory;

namespace {

// Each entry pairs a class name with a function that makes its factory on demand. The control has
// a factory type of its own because its constructor takes a React context, which parameterless
// activation cannot pass.
const activation::ActivatableClass activatableClasses[] = {
    {u"Vellum.VellumControl",
     []() -> std::shared_ptr<IActivationFactory> {
         return Vellum::MakeShared<Vellum::VellumControlFactory>();
     }},
    {u"Vellum.ReactPackageProvider",
     []() -> std::shared_ptr<IActivationFactory> {
         return Vellum::MakeShared<Vellum::ActivationFactory<Vellum::ReactPackageProvider>>();
     }},
    {u"Vellum.XamlMetaDataProvider",
     []() -> std::shared_ptr<IActivationFactory> {
         return Vellum::MakeShared<Vellum::ActivationFactory<Vellum::XamlMetaDataProvider>>();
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
    // Tested before the cache is touched: while any counted object lives, the cached factories
    // stay available to it.
    if (Vellum::LiveObject::Count() != 0) {
        return hr::s_false;
    }
    // The cache lives in this library, so its factories are let go before the answer permits
    // unloading.
    Vellum::libraryFactoryCache.Clear();
    return hr::ok;
}
