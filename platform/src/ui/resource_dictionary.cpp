/*
 * Keeps resources in a list searched from the front, where keys match if they are the same object
 * or both hold equal strings. Insert overwrites the value of a matching entry instead of adding a
 * second, so the search order does not affect what a lookup finds.
 */
#include "platform/ui/resource_dictionary.h"

#include "platform/property_value.h"

namespace platform::ui {

namespace {

bool SameKey(std::shared_ptr<IInspectable> const& a, std::shared_ptr<IInspectable> const& b) {
    if (a == b) {
        return true;
    }
    auto textA = try_as<PropertyValue<hstring>>(a);
    auto textB = try_as<PropertyValue<hstring>>(b);
    return textA && textB && textA->Value() == textB->Value();
}

} // namespace

void ResourceDictionary::Insert(std::shared_ptr<IInspectable> const& key,
                                std::shared_ptr<IInspectable> value) {
    if (!key) {
        throw hresult_error(hr::pointer, u"A resource needs a key.");
    }
    for (auto& entry : entries_) {
        if (SameKey(entry.first, key)) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

std::shared_ptr<IInspectable>
ResourceDictionary::Lookup(std::shared_ptr<IInspectable> const& key) const {
    for (auto const& entry : entries_) {
        if (SameKey(entry.first, key)) {
            return entry.second;
        }
    }
    // Null can also be a stored value, since Insert checks only the key.
    return nullptr;
}

} // namespace platform::ui
