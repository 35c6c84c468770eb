#pragma once
// What a native module tells the script host about itself when its provider makes it:
// its constants, its methods and how each answers, and what it needs once the script's
// context exists. The script calls a method with JSON-like arguments; every call comes on
// the UI thread, in the order the script made it.
//
// How a method answers:
// - Void: not at all.
// - Callback, TwoCallbacks: by calling the script's callbacks, at most once in all, in the
//   order the script passed them (`first`, `second`), each with a list of arguments.
// - Promise: `first` resolves the script's promise with one value (the list's first),
//   `second` rejects it with an error object ({"message", "code"}, see RejectWith).
// A result callback may be kept and called later, from the UI thread.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/js_value.h"
#include "platform/react/js_value_writer.h"
#include "platform/react/react_context.h"

#include <functional>
#include <string>

namespace platform::react {

enum class MethodReturnType { Void, Callback, TwoCallbacks, Promise };

using MethodResultCallback = std::function<void(JSValueArray arguments)>;
using MethodDelegate = std::function<void(JSValueArray arguments, MethodResultCallback first,
                                          MethodResultCallback second)>;
// Runs while the script waits for its result.
using SyncMethodDelegate = std::function<JSValue(JSValueArray arguments)>;
// Called once the module's context exists, before the script calls the module.
using InitializerDelegate = std::function<void(ReactContext const& context)>;

struct IReactModuleBuilder : virtual IInspectable {
    virtual void AddInitializer(InitializerDelegate const& initializer) = 0;
    virtual void AddConstantProvider(ConstantProviderDelegate const& provider) = 0;
    virtual void AddMethod(hstring const& name, MethodReturnType returnType,
                           MethodDelegate const& method) = 0;
    virtual void AddSyncMethod(hstring const& name, SyncMethodDelegate const& method) = 0;
};

// The argument list that rejects a promise with `message` (and a machine-readable `code`).
JSValueArray RejectWith(std::string const& message, std::string const& code = "EUNSPECIFIED");

} // namespace platform::react
