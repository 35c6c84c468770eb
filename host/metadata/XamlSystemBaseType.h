#pragma once
// The platform's record of a type the framework resolves itself, counted as one of
// the program's objects.

#include "LiveObject.h"
#include "platform/ui/markup/xaml_system_base_type.h"

namespace Quillet {

class XamlSystemBaseType final : public platform::ui::markup::XamlSystemBaseType, LiveObject {
public:
    using platform::ui::markup::XamlSystemBaseType::XamlSystemBaseType;
};

} // namespace Quillet
