#pragma once

#include "platform/hstring.h"
#include "platform/object.h"

#include <memory>

namespace platform::ui {

enum class ComponentResourceLocation { Application = 0, Nested = 1 };

class Application {
public:
    // Reads the markup file at `resourceLocator` ("ms-appx:///..."), builds its element
    // tree and makes it the content of `component`. Named elements become findable from
    // the component; elements with x:ConnectionId are handed to its IComponentConnector.
    static void
    LoadComponent(std::shared_ptr<IInspectable> const& component, hstring const& resourceLocator,
                  ComponentResourceLocation location = ComponentResourceLocation::Application);
};

} // namespace platform::ui
