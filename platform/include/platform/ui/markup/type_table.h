#pragma once
// The type table a library's type-info provider keeps: entries ordered by the length of
// their full name (`name`), with an index of where each length starts, so that a lookup
// compares only names of the length asked for. A name longer than the longest the table
// may hold is not looked up at all.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::ui::markup {

// Whether `table` is ordered by name length, with no name longer than `MaxNameLength`.
template <std::size_t MaxNameLength, class Entry, std::size_t N>
constexpr bool IsOrderedByNameLength(Entry const (&table)[N]) {
    return std::ranges::is_sorted(table, {},
                                  [](Entry const& entry) { return entry.name.size(); }) &&
           std::ranges::all_of(
               table, [](Entry const& entry) { return entry.name.size() <= MaxNameLength; });
}

// For each name length n from 0 to MaxNameLength + 1, the first entry of that length or
// longer: the entries of length n are [index[n], index[n + 1]).
template <std::size_t MaxNameLength, class Entry, std::size_t N>
constexpr std::array<uint32_t, MaxNameLength + 2> IndexByNameLength(Entry const (&table)[N]) {
    std::array<uint32_t, MaxNameLength + 2> index{};
    uint32_t entry = 0;
    for (std::size_t length = 0; length < index.size(); ++length) {
        while (entry < N && table[entry].name.size() < length) {
            ++entry;
        }
        index[length] = entry;
    }
    return index;
}

// The position in `table` of the entry named `name`, through its `index`; nothing when
// no entry has that name or the name is longer than any the table may hold.
template <class Entry>
std::optional<uint32_t> FindByName(std::span<Entry const> table, std::span<uint32_t const> index,
                                   std::u16string_view name) {
    if (name.size() + 1 >= index.size()) {
        return std::nullopt;
    }
    for (uint32_t i = index[name.size()]; i < index[name.size() + 1]; ++i) {
        if (table[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace platform::ui::markup
