/*
 * Builds the native modules of one run and routes the script's numbered calls to them. The
 * constructor lets each provider fill a Module through a Builder; positions in modules_ and in a
 * module's methods then serve as the numbers that RemoteModuleConfig publishes and that ModuleAt
 * and MethodAt resolve, so their order must not change afterwards. Call splits callback ids off
 * the arguments and answers through invoke, while CallSync returns its result directly.
 */
#include "native_module_registry.h"

#include "platform/hresult.h"
#include "platform/log.h"
#include "platform/react/js_value_tree_writer.h"

namespace platform::react::detail {

// Holds exactly one of delegate and sync: the Builder's two ways of adding a method each fill one
// and leave the other null. A set sync is what marks the method as synchronous.
struct NativeModuleRegistry::Method {
    std::string name;
    MethodReturnType returnType = MethodReturnType::Void;
    MethodDelegate delegate;
    SyncMethodDelegate sync;
};

struct NativeModuleRegistry::Module {
    std::string name;
    // Shares ownership of the module object, to which the delegates below may hold a plain
    // pointer. Declared before them, it is released after they are destroyed.
    std::shared_ptr<IInspectable> instance;
    std::vector<InitializerDelegate> initializers;
    std::vector<ConstantProviderDelegate> constants;
    std::vector<Method> methods;
};

class NativeModuleRegistry::Builder final : public Object, public IReactModuleBuilder {
public:
    explicit Builder(Module& module) : module_(module) {}

    void AddInitializer(InitializerDelegate const& initializer) override {
        if (initializer) {
            module_.initializers.push_back(initializer);
        }
    }
    void AddConstantProvider(ConstantProviderDelegate const& provider) override {
        if (provider) {
            module_.constants.push_back(provider);
        }
    }
    void AddMethod(hstring const& name, MethodReturnType returnType,
                   MethodDelegate const& method) override {
        Add({to_string(name), returnType, method, nullptr});
    }
    void AddSyncMethod(hstring const& name, SyncMethodDelegate const& method) override {
        Add({to_string(name), MethodReturnType::Void, nullptr, method});
    }

private:
    // Refuses a method with no code or with a name this module already has. The exception passes
    // through the provider and, unless caught there, out of the registry's constructor.
    void Add(Method method) {
        if (!method.delegate && !method.sync) {
            throw hresult_error(hr::pointer, to_hstring(module_.name + "." + method.name +
                                                        " was added without its code."));
        }
        for (auto const& added : module_.methods) {
            if (added.name == method.name) {
                throw hresult_error(
                    hr::invalid_parameter,
                    to_hstring(module_.name + "." + method.name + " was added twice."));
            }
        }
        module_.methods.push_back(std::move(method));
    }

    // Refers to a Module held by unique_ptr, which stays at its address when modules_ grows.
    Module& module_;
};

NativeModuleRegistry::NativeModuleRegistry(std::vector<Registration> const& registrations) {
    for (auto const& [name, provider] : registrations) {
        auto module = std::make_unique<Module>();
        module->name = to_string(name);
        auto builder = std::make_shared<Builder>(*module);
        module->instance = provider(*builder);
        modules_.push_back(std::move(module));
    }
}

// Defined here because destroying modules_ needs the complete Module type, which the header only
// declares.
NativeModuleRegistry::~NativeModuleRegistry() = default;

// By now the constructor has made every module. Initializers run in registration order, and one
// that throws stops those after it.
void NativeModuleRegistry::Initialize(ReactContext const& context) {
    for (auto const& module : modules_) {
        for (auto const& initializer : module->initializers) {
            initializer(context);
        }
    }
}

JSValue NativeModuleRegistry::RemoteModuleConfig() const {
    JSValueArray config;
    for (auto const& module : modules_) {
        JSValueTreeWriter writer;
        writer.WriteObjectBegin();
        for (auto const& provider : module->constants) {
            provider(writer);
        }
        writer.WriteObjectEnd();
        JSValueArray names;
        JSValueArray promises;
        JSValueArray syncs;
        // The index is the method's number. Methods a (void), b (promise) and c (sync) give names
        // [a, b, c], promises [1] and syncs [2]; a callback method appears in names alone.
        for (size_t i = 0; i < module->methods.size(); ++i) {
            auto const& method = module->methods[i];
            names.emplace_back(method.name);
            if (method.sync) {
                syncs.emplace_back(i);
            } else if (method.returnType == MethodReturnType::Promise) {
                promises.emplace_back(i);
            }
        }
        config.emplace_back(JSValueArray{module->name, writer.TakeValue(), std::move(names),
                                         std::move(promises), std::move(syncs)});
    }
    return JSValue(std::move(config));
}

NativeModuleRegistry::Module& NativeModuleRegistry::ModuleAt(NativeCall const& call) {
    if (call.module < 0 || size_t(call.module) >= modules_.size()) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring("the script called module " + std::to_string(call.module) +
                                       ", which does not exist"));
    }
    return *modules_[size_t(call.module)];
}

NativeModuleRegistry::Method& NativeModuleRegistry::MethodAt(NativeCall const& call) {
    auto& module = ModuleAt(call);
    if (call.method < 0 || size_t(call.method) >= module.methods.size()) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring("the script called method " + std::to_string(call.method) +
                                       " of " + module.name + ", which does not exist"));
    }
    return module.methods[size_t(call.method)];
}

// Does not throw for a bad number, unlike MethodAt, so error messages can use it: with 3 modules,
// module 9 gives "module 9", and method 7 of a module Foo with fewer methods gives "Foo.(method
// 7)".
std::string NativeModuleRegistry::NameOf(NativeCall const& call) const {
    if (call.module < 0 || size_t(call.module) >= modules_.size()) {
        return "module " + std::to_string(call.module);
    }
    auto const& module = *modules_[size_t(call.module)];
    if (call.method < 0 || size_t(call.method) >= module.methods.size()) {
        return module.name + ".(method " + std::to_string(call.method) + ")";
    }
    return module.name + "." + module.methods[size_t(call.method)].name;
}

void NativeModuleRegistry::Call(NativeCall const& call, InvokeCallback const& invoke) {
    auto& method = MethodAt(call);
    if (method.sync) {
        // Called without waiting: its result has nowhere to go.
        method.sync(call.arguments);
        return;
    }
    const size_t callbacks = method.returnType == MethodReturnType::Void       ? 0
                             : method.returnType == MethodReturnType::Callback ? 1
                                                                               : 2;
    JSValueArray arguments = call.arguments;
    if (arguments.size() < callbacks) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring(NameOf(call) + " was called without its callbacks"));
    }
    std::vector<int64_t> ids;
    // The callback ids are the last arguments. For a promise method called with ["a", 7, 8] the
    // loop starts at 3 - 2 = 1 and collects 7 and 8, and the resize below leaves ["a"] for the
    // method. The size check above keeps the subtraction from wrapping.
    for (size_t i = arguments.size() - callbacks; i < arguments.size(); ++i) {
        if (arguments[i].Type() != JSValueType::Int64) {
            throw hresult_error(hr::invalid_parameter,
                                to_hstring(NameOf(call) + " was called without its callbacks"));
        }
        ids.push_back(arguments[i].AsInt64());
    }
    arguments.resize(arguments.size() - callbacks);
    // The script's pair of callbacks answers once: either one, once.
    auto answered = std::make_shared<bool>(false);
    auto callback = [&](size_t index) -> MethodResultCallback {
        // A method that takes fewer than two callbacks is still given two it can call; the surplus
        // ones do nothing.
        if (index >= ids.size()) {
            return [](JSValueArray) {};
        }
        // Captures copies rather than references to Call's locals, since the method may answer
        // after Call has returned. The flag is set before invoke runs, so an answer made from
        // within it is dropped too.
        return [invoke, answered, id = ids[index]](JSValueArray values) {
            if (!std::exchange(*answered, true)) {
                invoke(id, std::move(values));
            }
        };
    };
    // In the order the script passed them; a promise's are its resolve, then its reject.
    MethodResultCallback first = callback(0);
    MethodResultCallback second = callback(1);
    try {
        method.delegate(std::move(arguments), first, second);
    } catch (std::exception const& e) {
        const std::string what = dynamic_cast<hresult_error const*>(&e)
                                     ? to_string(static_cast<hresult_error const&>(e).message())
                                     : e.what();
        // For a promise, `second` is the reject callback; if the method had already resolved
        // before it threw, the shared flag drops this rejection. Other methods have no callback
        // for failure, so the log is the only place it shows.
        if (method.returnType == MethodReturnType::Promise) {
            second(RejectWith(what));
        } else {
            log::Warn("react: " + NameOf(call) + " failed: " + what);
        }
    }
}

JSValue NativeModuleRegistry::CallSync(NativeCall const& call) {
    auto& method = MethodAt(call);
    if (!method.sync) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring(NameOf(call) + " is not synchronous"));
    }
    return method.sync(call.arguments);
}

} // namespace platform::react::detail

namespace platform::react {

// The array is the reject callback's argument list: a single object with the message and code.
JSValueArray RejectWith(std::string const& message, std::string const& code) {
    return {JSValueObject{{"message", message}, {"code", code}}};
}

} // namespace platform::react
