#pragma once
// Reads a JSValue through the pull-reader protocol. Strings and names come out as
// UTF-16 (invalid UTF-8 becomes U+FFFD). The Get functions convert the current value
// by JSValue's rules, so they give an answer for a value of any type. Entering a
// container nested deeper than kMaxNesting fails with E_INVALIDARG.

#include "platform/react/js_value.h"
#include "platform/react/js_value_reader.h"

#include <cstddef>
#include <vector>

namespace platform::react {

class JSValueTreeReader : public IJSValueReader {
public:
    explicit JSValueTreeReader(JSValue value);
    // The reader points into its own value.
    JSValueTreeReader(JSValueTreeReader const&) = delete;
    JSValueTreeReader& operator=(JSValueTreeReader const&) = delete;

    JSValueType ValueType() override;
    bool GetNextObjectProperty(hstring& propertyName) override;
    bool GetNextArrayItem() override;
    hstring GetString() override;
    bool GetBoolean() override;
    int64_t GetInt64() override;
    double GetDouble() override;

private:
    // A container being read, and where its next member is.
    struct Frame {
        JSValue const* container;
        JSValueObject::const_iterator nextMember;
        size_t nextItem = 0;
    };

    // Steps through the object or array being read, entering current_ first when it
    // is a fresh container of that type.
    bool Advance(JSValueType type, hstring* propertyName);

    JSValue root_;
    JSValue const* current_;
    // Whether current_ is a value just reached, not yet entered or left.
    bool fresh_ = true;
    std::vector<Frame> frames_;
};

} // namespace platform::react
