#pragma once
// A pull reader over one script value. It is positioned on a value; when that value
// is an object or an array, each GetNextObjectProperty / GetNextArrayItem that
// returns true positions it on the next member's value, and the call after the last
// member returns false and leaves the container. A nested container is entered by
// calling the same function again while positioned on it; calling it while
// positioned on a value that was not entered moves past that value.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/react/js_value_type.h"

#include <cstdint>

namespace platform::react {

struct IJSValueReader : virtual IInspectable {
    virtual JSValueType ValueType() = 0;
    virtual bool GetNextObjectProperty(hstring& propertyName) = 0;
    virtual bool GetNextArrayItem() = 0;
    virtual hstring GetString() = 0;
    virtual bool GetBoolean() = 0;
    virtual int64_t GetInt64() = 0;
    virtual double GetDouble() = 0;
};

} // namespace platform::react
