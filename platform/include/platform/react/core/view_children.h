#pragma once
// A view that takes the script's child views itself, rather than as elements of a
// panel: a Text takes its raw text and nested Text this way.

#include "platform/object.h"

#include <memory>
#include <vector>

namespace platform::react::core {

struct IViewChildren : virtual IInspectable {
    virtual void SetViewChildren(std::vector<std::shared_ptr<IInspectable>> children) = 0;
};

} // namespace platform::react::core
