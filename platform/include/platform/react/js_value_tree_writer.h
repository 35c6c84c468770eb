#pragma once
// Builds a JSValue from what is written into it. Strings and names are stored as
// UTF-8 (invalid UTF-16 becomes U+FFFD); a repeated property name keeps the last
// value.
//
// Out-of-order writes never fail: a value in an object without a property name
// before it is dropped, a property name outside an object and an end that does not
// match the open container are ignored, and a later top-level value replaces an
// earlier one.

#include "platform/react/js_value.h"
#include "platform/react/js_value_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::react {

class JSValueTreeWriter : public IJSValueWriter {
public:
    void WriteNull() override;
    void WriteBoolean(bool value) override;
    void WriteInt64(int64_t value) override;
    void WriteDouble(double value) override;
    void WriteString(hstring const& value) override;
    void WriteObjectBegin() override;
    void WritePropertyName(hstring const& name) override;
    void WriteObjectEnd() override;
    void WriteArrayBegin() override;
    void WriteArrayEnd() override;

    // The value written so far, with containers still open closed as they are; the
    // writer starts over empty. Null when nothing was written.
    JSValue TakeValue();

private:
    // A container still open.
    struct Frame {
        bool isObject;
        JSValueObject object;
        JSValueArray array;
        std::optional<std::string> propertyName;
    };

    void Add(JSValue value);
    void CloseTop();

    std::vector<Frame> frames_;
    JSValue root_;
};

} // namespace platform::react
