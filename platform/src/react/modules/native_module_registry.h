#pragma once
// The native modules of one run of the script: each made by its provider, in the order the
// packages registered them, and numbered by that order, which is how the script names them.
// It describes them to the script (the module configuration React Native's NativeModules
// reads) and runs the calls the script makes, mapping the script's callback numbers to the
// result callbacks a method is given.

#include "platform/object.h"
#include "platform/react/react_module_builder.h"
#include "platform/react/react_package_builder.h"
#include "react/bridge/bridge_message.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::react::detail {

class NativeModuleRegistry {
public:
    using Registration = std::pair<hstring, ReactModuleProvider>;
    // Calls the script's callback numbered `callback` with `arguments`.
    using InvokeCallback = std::function<void(int64_t callback, JSValueArray arguments)>;

    // Makes every module now. A provider's failure is raised.
    explicit NativeModuleRegistry(std::vector<Registration> const& registrations);
    ~NativeModuleRegistry();
    NativeModuleRegistry(NativeModuleRegistry const&) = delete;
    NativeModuleRegistry& operator=(NativeModuleRegistry const&) = delete;

    // Runs each module's initializers with the script's context.
    void Initialize(ReactContext const& context);

    // [name, constants, method names, promise method numbers, sync method numbers] for each
    // module, in order; the constants as their providers give them now.
    JSValue RemoteModuleConfig() const;

    // Runs one call. Its result reaches the script through `invoke`, which must stay
    // callable as long as the method may keep its result callbacks. A call naming no module
    // or method, or without the callbacks its method takes, fails with E_INVALIDARG; a
    // method that fails rejects its promise, or is reported on the log.
    void Call(NativeCall const& call, InvokeCallback const& invoke);
    // Runs a synchronous call and gives its result. Fails with E_INVALIDARG as Call does,
    // and as the method fails.
    JSValue CallSync(NativeCall const& call);

    // "Module.method", for messages.
    std::string NameOf(NativeCall const& call) const;

private:
    struct Method;
    struct Module;
    class Builder;

    Module& ModuleAt(NativeCall const& call);
    Method& MethodAt(NativeCall const& call);

    std::vector<std::unique_ptr<Module>> modules_;
};

} // namespace platform::react::detail
