#pragma once
// A type as markup names it: its full name and where its description comes from.

#include "platform/hstring.h"

namespace platform::ui::markup {

enum class TypeKind {
    Primitive = 0, // a fundamental type the framework knows by name
    Metadata = 1,  // a runtime class described by its library's metadata
    Custom = 2     // a type the application itself describes
};

struct TypeName {
    hstring Name;
    TypeKind Kind = TypeKind::Primitive;

    friend bool operator==(TypeName const&, TypeName const&) = default;
};

} // namespace platform::ui::markup
