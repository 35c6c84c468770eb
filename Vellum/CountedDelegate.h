#pragma once
// A callable the library hands out. Whoever keeps it keeps code of this library, so it
// counts as a live object while any copy of it exists.

#include "LiveObject.h"

#include <utility>

namespace Vellum {

template <class Function>
class CountedDelegate : LiveObject {
public:
    explicit CountedDelegate(Function function) : function_(std::move(function)) {}

    template <class... Args>
    decltype(auto) operator()(Args&&... args) const {
        return function_(std::forward<Args>(args)...);
    }

private:
    Function function_;
};

} // namespace Vellum
