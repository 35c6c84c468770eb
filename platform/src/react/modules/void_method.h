#pragma once
// A module method that answers nothing: the script calls it and goes on.

#include "platform/react/react_module_builder.h"

#include <functional>
#include <utility>

namespace platform::react::detail {

inline void AddVoidMethod(IReactModuleBuilder& builder, hstring const& name,
                          std::function<void(JSValueArray const&)> method) {
    builder.AddMethod(name, MethodReturnType::Void,
                      [method = std::move(method)](JSValueArray arguments, MethodResultCallback,
                                                   MethodResultCallback) { method(arguments); });
}

} // namespace platform::react::detail
