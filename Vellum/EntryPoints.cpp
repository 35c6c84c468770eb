// The library's exported entry points: the only symbols Vellum.dll exports.

#include "ActivationFactory.h"
#include "FactoryCache.h"
#include "LiveAllocator.h"
#include "LiveObject.h"
#include "ReactPackageProvider.h"
#include "VellumControlFactory.h"
#include "XamlMetaDataProvider.h"
#include "platform/activation/library_exports.h"
#include "platform/error_info.h"

#include <string_view>

using namespace platform;
using platform::activation::IActivationFactory;

namespace {

struct ActivatableClass {
    std::u16string_view name;
    std::shared_ptr<IActivationFactory> (*makeFactory)();
};

const ActivatableClass activatableClasses[] = {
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
    if (!factory) {
        return hr::pointer;
    }
    factory->reset();
    const std::u16string_view name = activatableClassId
                                         ? std::u16string_view(activatableClassId, length)
                                         : std::u16string_view();
    try {
        for (auto const& activatableClass : activatableClasses) {
            if (activatableClass.name == name) {
                *factory = activatableClass.makeFactory();
                return hr::ok;
            }
        }
        OriginateError(hr::class_not_available, hstring(name));
        return hr::class_not_available;
    } catch (...) {
        return to_hresult(std::current_exception());
    }
}

extern "C" [[gnu::visibility("default")]] hresult DllCanUnloadNow() {
    if (Vellum::LiveObject::Count() != 0) {
        return hr::s_false;
    }
    Vellum::FactoryCache::Clear();
    return hr::ok;
}
