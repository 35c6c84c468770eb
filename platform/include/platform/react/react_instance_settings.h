#pragma once
// How the script host runs: which bundle, which packages, and the developer-time
// switches. A shipped application turns the switches off; `--dev` on the command line
// turns them on again over whatever the application set.
//
// The switches, and what each does once the script runs:
//   UseDeveloperSupport  a script error is reported and the application goes on,
//                        instead of ending it;
//   UseLiveReload        the bundle is run again when its file changes;
//   UseDirectDebugger    the script runtime opens its inspector (Node's --inspect).

#include "platform/collections.h"
#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/react_package_provider.h"

#include <memory>

namespace platform::react {

using PackageProviderList = IVector<std::shared_ptr<IReactPackageProvider>>;

class ReactInstanceSettings final : public Object {
public:
    ReactInstanceSettings();

    // The bundle's name, without its ".bundle" extension, in the application folder;
    // "index", the entry React Native's bundler names by default, unless set.
    hstring const& JavaScriptBundleFile() const { return javaScriptBundleFile_; }
    void JavaScriptBundleFile(hstring value) { javaScriptBundleFile_ = std::move(value); }

    bool UseDeveloperSupport() const { return useDeveloperSupport_; }
    void UseDeveloperSupport(bool value) { useDeveloperSupport_ = value; }
    bool UseLiveReload() const { return useLiveReload_; }
    void UseLiveReload(bool value) { useLiveReload_ = value; }
    bool UseDirectDebugger() const { return useDirectDebugger_; }
    void UseDirectDebugger(bool value) { useDirectDebugger_ = value; }

    // In the order the host asks them for their packages. The same provider may be
    // given more than once.
    std::shared_ptr<PackageProviderList> PackageProviders() const { return packageProviders_; }

private:
    hstring javaScriptBundleFile_ = u"index";
    bool useDeveloperSupport_ = true;
    bool useLiveReload_ = true;
    bool useDirectDebugger_ = true;
    std::shared_ptr<PackageProviderList> packageProviders_;
};

} // namespace platform::react
