/*
 * Finds the activation factory for a class name. A fixed table of cache entries is searched first;
 * its entries are given the same lookup function that unlisted names reach directly. That lookup
 * asks the system, then tries libraries named after the class's namespaces, from the longest name
 * to the shortest. If none serves, the caller gets the system's error code with the reason each
 * library failed.
 */
#include "ActivateByClassName.h"

#include "platform/activation/apartment.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/activation/packaged_library.h"
#include "platform/error_info.h"
#include "platform/log.h"

#include <array>
#include <mutex>
#include <set>

namespace Quillet {

using namespace platform;
using activation::FactoryCacheEntry;
using activation::IActivationFactory;

namespace {

// Retries once, and only when the first call reports that the thread has no apartment initialised;
// raising the multithreaded apartment's usage count gives the second call one to run in. Other
// errors, and a failure of the retry, go to the caller.
std::shared_ptr<IActivationFactory> SystemActivationFactory(hstring const& className) {
    try {
        return activation::GetActivationFactory(className);
    } catch (hresult_error const& e) {
        if (e.code() != hr::not_initialized) {
            throw;
        }
    }
    activation::IncrementMtaUsage();
    return activation::GetActivationFactory(className);
}

// Each class the program activates has one entry.
constinit std::array<FactoryCacheEntry, 17> cachedClasses{{
    {programFactoryCache, u"Microsoft.ReactNative.ReactApplication", &ObtainActivationFactory},
    {programFactoryCache, u"ReactNativeAsyncStorage.ReactPackageProvider",
     &ObtainActivationFactory},
    {programFactoryCache, u"DateTimePicker.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"progress_view.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"ReactNativePicker.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"ReactNativeBlobUtil.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"RNDeviceInfoCPP.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"ReactNativeFileViewer.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"RNFS.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"Vellum.ReactPackageProvider", &ObtainActivationFactory},
    {programFactoryCache, u"Microsoft.ReactNative.XamlMetaDataProvider", &ObtainActivationFactory},
    {programFactoryCache, u"Microsoft.UI.Xaml.XamlTypeInfo.XamlControlsXamlMetaDataProvider",
     &ObtainActivationFactory},
    {programFactoryCache, u"Vellum.XamlMetaDataProvider", &ObtainActivationFactory},
    {programFactoryCache, u"Microsoft.ReactNative.ReactRootView", &ObtainActivationFactory},
    {programFactoryCache, u"Microsoft.ReactNative.ReactNativeHost", &ObtainActivationFactory},
    {programFactoryCache, u"Microsoft.UI.Xaml.Controls.TreeViewNode", &ObtainActivationFactory},
    {programFactoryCache, u"Microsoft.UI.Xaml.Controls.XamlControlsResources",
     &ObtainActivationFactory},
}};

// Why a library gave nothing, without its name again: the code's own text where the
// message is only the name.
hstring WhyNot(hresult_error const& error, hstring const& libraryName) {
    // For "Vellum.dll", the message "Vellum.dll: not found" becomes "not found", while an empty
    // message or plain "Vellum.dll" is replaced by the text made from the error code alone.
    std::u16string_view message = error.message();
    const std::u16string named = std::u16string(libraryName) + u": ";
    if (message.starts_with(named)) {
        message.remove_prefix(named.size());
    }
    return message.empty() || message == libraryName ? hresult_error(error.code()).message()
                                                     : hstring(message);
}

// A package whose manifest or listed library is broken still starts when the libraries
// named after the namespaces serve, but a person must hear why the package's own way
// failed: once, not once for every class.
void WarnOfBrokenPackage(hstring const& why) {
    // The set lasts as long as the program and is keyed by the message text, so two different
    // reasons are each logged once. The lock covers both the insertion and the logging, as
    // activations may come from several threads.
    static std::mutex mutex;
    static std::set<hstring> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(why).second) {
        log::Warn("activation: the application package is broken: " + to_string(why));
    }
}

} // namespace

std::shared_ptr<IActivationFactory> ObtainActivationFactory(hstring const& className) {
    try {
        return SystemActivationFactory(className);
    } catch (hresult_error const& first) {
        // Saved before any library is tried, because those attempts can replace the thread's error
        // information.
        const auto firstInfo = GetErrorInfo();
        // An unregistered class is the ordinary reason to fall back to the libraries, so it gives
        // no warning.
        if (first.code() != hr::class_not_registered) {
            WarnOfBrokenPackage(first.message());
        }
        // Each library tried, and why it gave nothing: a person can act on that.
        hstring tried;
        std::u16string_view prefix = className;
        // Cuts the name at its last dot on each pass: "Microsoft.ReactNative.ReactRootView" tries
        // "Microsoft.ReactNative.dll", then "Microsoft.dll". A name without a dot tries nothing.
        for (auto dot = prefix.rfind(u'.'); dot != prefix.npos; dot = prefix.rfind(u'.')) {
            prefix = prefix.substr(0, dot);
            const hstring libraryName = hstring(prefix) + u".dll";
            // Declared outside the try so that the code after the catch can tell a library that
            // loaded but gave no factory from one that never loaded.
            std::shared_ptr<activation::PackagedLibrary> library;
            try {
                library = activation::PackagedLibrary::Load(libraryName);
                auto factory = library->GetActivationFactory(className);
                log::Info("activation: " + to_string(className) + " from " +
                          to_string(libraryName) + ", a library named after its namespace");
                return factory;
            } catch (hresult_error const& e) {
                log::Debug("activation: " + to_string(libraryName) + " gives no " +
                           to_string(className) + ": " + to_string(e.message()));
                tried +=
                    (tried.empty() ? u"" : u"; ") + libraryName + u": " + WhyNot(e, libraryName);
            }
            // Reached only after a failure. A library that gave a factory is not freed here, since
            // the factory's code lives in it.
            if (library) {
                activation::FreeLibrary(std::move(library));
            }
        }
        // The system's own error information is put back, so that the last library's failure does
        // not stand in for it.
        SetErrorInfo(firstInfo);
        if (tried.empty()) {
            throw first;
        }
        // Keeps the system's code, so callers that test it see the same answer as without the
        // fallback; only the message grows.
        throw hresult_error(first.code(), first.message() + u"; tried " + tried);
    }
}

// Names must match a table entry exactly, including case. A name not in the table goes through the
// whole lookup on every call, as nothing here stores its result.
std::shared_ptr<IActivationFactory> GetActivationFactory(std::u16string_view className) {
    for (auto& entry : cachedClasses) {
        if (entry.ClassName() == className) {
            return entry.Get();
        }
    }
    return ObtainActivationFactory(hstring(className));
}

} // namespace Quillet
