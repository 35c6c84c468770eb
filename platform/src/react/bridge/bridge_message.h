#pragma once
// The messages of the bridge (../../../js/BRIDGE.md has the protocol): one JSON array a
// line, its first item naming the message. This file turns them into values and back;
// nothing else of the native side reads or writes their form.

#include "platform/react/js_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::react::detail {

// One call of a native method, as the script queued it.
struct NativeCall {
    int64_t module = 0;
    int64_t method = 0;
    JSValueArray arguments;
};

// What the script reports of an error: its text, its stack (mapped to the app's own files
// where the bundle has a source map) and, for an error while rendering, its components.
struct ScriptFailure {
    std::string message;
    std::string stack;
    std::string componentStack;
};

// How bad a failure is: a soft error the script goes on from; an error it did not catch,
// which ends the application unless its developer support is on; a failure that ends the
// script itself.
enum class FailureKind { Soft, Fatal, ScriptEnds };

struct FromScript {
    enum class Kind {
        Ready, // the bundle ran; its calls so far follow
        Done,  // a call from native ended; the calls it made follow
        Sync,  // a synchronous call: the script waits for its answer
        Error, // an error the script did not catch
        Fatal, // the script's own host cannot go on; the script ends
    };
    Kind kind = Kind::Done;
    std::vector<NativeCall> calls; // Ready, Done
    NativeCall sync;               // Sync
    ScriptFailure failure;         // Error, Fatal
};

// Fails with E_INVALIDARG and a text that says what is wrong with the line.
FromScript ParseFromScript(std::string_view line);

std::string StartMessage(JSValue const& remoteModuleConfig);
std::string CallMessage(std::string_view module, std::string_view method, JSValueArray arguments);
std::string InvokeMessage(int64_t callback, JSValueArray arguments);
std::string ReplyMessage(JSValue const& value);
std::string RejectMessage(std::string_view message);

} // namespace platform::react::detail
