#pragma once
// A push writer of one script value, and the callbacks through which native code
// hands values to the script: each is called with a writer and writes into it.

#include "platform/hstring.h"
#include "platform/object.h"

#include <cstdint>
#include <functional>

namespace platform::react {

struct IJSValueWriter : virtual IInspectable {
    virtual void WriteNull() = 0;
    virtual void WriteBoolean(bool value) = 0;
    virtual void WriteInt64(int64_t value) = 0;
    virtual void WriteDouble(double value) = 0;
    virtual void WriteString(hstring const& value) = 0;
    virtual void WriteObjectBegin() = 0;
    virtual void WritePropertyName(hstring const& name) = 0;
    virtual void WriteObjectEnd() = 0;
    virtual void WriteArrayBegin() = 0;
    virtual void WriteArrayEnd() = 0;
};

// Writes the arguments of an event or a call.
using JSValueArgWriter = std::function<void(IJSValueWriter&)>;

// Writes constants into a writer that is positioned inside an object, so it writes
// property names and their values. An empty function means "no constants".
using ConstantProviderDelegate = std::function<void(IJSValueWriter&)>;

} // namespace platform::react
