#pragma once
// Resources by key, in insertion order. Keys are boxed values (usually strings) and
// compare by what they hold.

#include "platform/object.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

class ResourceDictionary : public Object {
public:
    // Adds the entry, or replaces the value of an equal key.
    void Insert(std::shared_ptr<IInspectable> const& key, std::shared_ptr<IInspectable> value);
    // The value of the key, or null.
    std::shared_ptr<IInspectable> Lookup(std::shared_ptr<IInspectable> const& key) const;
    uint32_t Size() const { return static_cast<uint32_t>(entries_.size()); }

private:
    std::vector<std::pair<std::shared_ptr<IInspectable>, std::shared_ptr<IInspectable>>> entries_;
};

} // namespace platform::ui
