#pragma once
// Values boxed as runtime objects: how markup, navigation parameters and untyped
// members pass a string, a number or an enumeration.

#include "platform/hstring.h"
#include "platform/object.h"

#include <memory>
#include <utility>

namespace platform {

template <class T>
class PropertyValue final : public Object {
public:
    explicit PropertyValue(T value) : value_(std::move(value)) {}
    T const& Value() const { return value_; }

private:
    T value_;
};

template <class T>
std::shared_ptr<IInspectable> box_value(T value) {
    return std::make_shared<PropertyValue<T>>(std::move(value));
}

inline std::shared_ptr<IInspectable> box_value(char16_t const* text) {
    return box_value(hstring(text));
}

// Fails with E_POINTER for null and E_NOINTERFACE when the box holds no T.
template <class T>
T unbox_value(std::shared_ptr<IInspectable> const& boxed) {
    return as<PropertyValue<T>>(boxed)->Value();
}

} // namespace platform
