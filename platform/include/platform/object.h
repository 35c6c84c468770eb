#pragma once
// Runtime objects: reference counted with weak references, interfaces as abstract
// classes, an interface query as a dynamic cast. Type information lives in this
// library, so queries work across the libraries that share it.

#include "platform/hresult.h"
#include "platform/hstring.h"

#include <memory>

namespace platform {

// The root of every runtime interface and object.
struct IInspectable {
    virtual ~IInspectable() = default;
    // The name of the runtime class the object is an instance of; empty for an object
    // that names none.
    virtual hstring GetRuntimeClassName() const { return {}; }
};

// Base of runtime classes: gives a member a strong reference to its own object.
class Object : public virtual IInspectable, public std::enable_shared_from_this<Object> {
public:
    template <class T>
    std::shared_ptr<T> get_strong() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::weak_ptr<T> get_weak() {
        return get_strong<T>();
    }
};

// Interface query: null when the object does not implement I.
template <class I, class T>
std::shared_ptr<I> try_as(std::shared_ptr<T> const& object) {
    return std::dynamic_pointer_cast<I>(object);
}

// Interface query that fails with E_NOINTERFACE.
template <class I, class T>
std::shared_ptr<I> as(std::shared_ptr<T> const& object) {
    if (!object) {
        throw hresult_error(hr::pointer);
    }
    auto result = std::dynamic_pointer_cast<I>(object);
    if (!result) {
        throw hresult_error(hr::no_interface);
    }
    return result;
}

} // namespace platform
