/*
 * Translates between the lines of the bridge and the values native works with. ParseFromScript
 * picks the reader by the message's name and reports a line of the wrong shape through Malformed,
 * which throws. The outgoing messages are built by Line as one JSON array each, without the
 * newline, which the transport adds.
 */
#include "bridge_message.h"

#include "platform/hresult.h"
#include "platform/hstring.h"
#include "platform/react/json.h"

namespace platform::react::detail {

namespace {

[[noreturn]] void Malformed(std::string const& what, std::string_view line) {
    // A line can hold a whole file, so the error quotes its first 200 bytes at most, with an
    // ellipsis when something was cut.
    constexpr size_t shown = 200;
    std::string excerpt(line.substr(0, shown));
    if (line.size() > shown) {
        excerpt += "…";
    }
    throw hresult_error(hr::invalid_parameter, to_hstring("a malformed message from the script (" +
                                                          what + "): " + excerpt));
}

// A fractional number such as 1.5 is not accepted as an id.
bool IsInteger(JSValue const& value) {
    return value.Type() == JSValueType::Int64;
}

// [moduleIds, methodIds, params, callId], or null for no calls.
std::vector<NativeCall> CallsOf(JSValue const& queue, std::string_view line) {
    std::vector<NativeCall> calls;
    if (queue.Type() == JSValueType::Null) {
        return calls;
    }
    auto const& parts = queue.AsArray();
    // A fourth item, the call id, may follow; it is not read.
    if (queue.Type() != JSValueType::Array || parts.size() < 3) {
        Malformed("a call queue is not [modules, methods, arguments, ...]", line);
    }
    auto const& modules = parts[0].AsArray();
    auto const& methods = parts[1].AsArray();
    auto const& arguments = parts[2].AsArray();
    // The three lists are read in parallel below, so equal lengths keep the index within each of
    // them.
    if (modules.size() != methods.size() || modules.size() != arguments.size()) {
        Malformed("a call queue's lists differ in length", line);
    }
    calls.reserve(modules.size());
    for (size_t i = 0; i < modules.size(); ++i) {
        // One bad call refuses the whole queue: the throw comes before any of its calls reaches
        // the bridge.
        if (!IsInteger(modules[i]) || !IsInteger(methods[i]) ||
            arguments[i].Type() != JSValueType::Array) {
            Malformed("call " + std::to_string(i) + " of a queue", line);
        }
        // For example, [[3,3],[0,1],[[],["a"]]] gives two calls of module 3: method 0 without
        // arguments, then method 1 with "a".
        calls.push_back({modules[i].AsInt64(), methods[i].AsInt64(), arguments[i].AsArray()});
    }
    return calls;
}

ScriptFailure FailureOf(JSValue const& value) {
    auto const& members = value.AsObject();
    // A member the script left out becomes an empty string: {"message":"x"} gives the text x, with
    // no stack and no components.
    auto text = [&](char const* name) {
        const auto found = members.find(name);
        return found == members.end() ? std::string() : found->second.AsString();
    };
    return {text("message"), text("stack"), text("componentStack")};
}

// The items are moved in, not copied as a braced list would: a reply can hold a whole
// file.
template <typename... Items>
std::string Line(Items&&... items) {
    // Line("invoke", 7, arguments), for example, becomes ["invoke",7,[...]].
    JSValueArray message;
    message.reserve(sizeof...(items));
    (message.emplace_back(std::forward<Items>(items)), ...);
    auto line = ToJson(JSValue(std::move(message)));
    // Room for the newline that ends it on the pipe.
    line.reserve(line.size() + 1);
    return line;
}

} // namespace

FromScript ParseFromScript(std::string_view line) {
    JSValue parsed;
    try {
        parsed = ParseJson(line);
    } catch (hresult_error const& e) {
        // A line that is not JSON fails with the same code as one of the wrong shape, and with its
        // excerpt.
        Malformed(to_string(e.message()), line);
    }
    auto const& items = parsed.AsArray();
    if (parsed.Type() != JSValueType::Array || items.empty() ||
        items[0].Type() != JSValueType::String) {
        Malformed("not an array led by its name", line);
    }
    const std::string name = items[0].AsString();
    // An index past the end gives a default value, so a message that is too short meets the type
    // checks below and is not read out of range.
    auto item = [&](size_t index) { return index < items.size() ? items[index] : JSValue(); };
    FromScript message;
    if (name == "ready" || name == "done") {
        message.kind = name == "ready" ? FromScript::Kind::Ready : FromScript::Kind::Done;
        message.calls = CallsOf(item(1), line);
    } else if (name == "sync") {
        if (!IsInteger(item(1)) || !IsInteger(item(2)) || item(3).Type() != JSValueType::Array) {
            Malformed("a synchronous call is not [\"sync\", module, method, arguments]", line);
        }
        message.kind = FromScript::Kind::Sync;
        message.sync = {item(1).AsInt64(), item(2).AsInt64(), item(3).AsArray()};
    } else if (name == "error" || name == "fatal") {
        // Only the object itself is required; FailureOf fills in for members it lacks.
        if (item(1).Type() != JSValueType::Object) {
            Malformed("an error without its account", line);
        }
        message.kind = name == "error" ? FromScript::Kind::Error : FromScript::Kind::Fatal;
        message.failure = FailureOf(item(1));
    } else {
        // A name not known here is refused, not skipped, and the bridge then ends the run as for
        // any malformed line.
        Malformed("unknown message \"" + name + "\"", line);
    }
    return message;
}

std::string StartMessage(JSValue const& remoteModuleConfig) {
    return Line("start", JSValueObject{{"remoteModuleConfig", remoteModuleConfig}});
}

std::string CallMessage(std::string_view module, std::string_view method, JSValueArray arguments) {
    return Line("call", module, method, std::move(arguments));
}

std::string InvokeMessage(int64_t callback, JSValueArray arguments) {
    return Line("invoke", callback, std::move(arguments));
}

// Sent when a synchronous call returned; if it threw, RejectMessage carries the reason in its
// place.
std::string ReplyMessage(JSValue const& value) {
    return Line("reply", value);
}

std::string RejectMessage(std::string_view message) {
    return Line("reject", message);
}

} // namespace platform::react::detail
