#pragma once
// The character data of text search, generated from the Unicode database by
// tools/gen_text_fold_table.py into TextFoldTable.cpp. ASCII is folded in code instead.

#include <cstdint>
#include <span>

namespace Vellum::TextFold {

// A character that a search does not compare as itself, and what it becomes: with
// matchCase (`exact`: its canonical decomposition, or its typographic equivalent) and
// without (`caseless`: also case folded, with the combining marks U+0300–U+036F
// dropped). Both are offsets into kStrings, where each string is its length followed by
// its characters, all within the Basic Multilingual Plane.
struct Entry {
    char32_t from;
    uint16_t exact;
    uint16_t caseless;
};

// An inclusive range of characters.
struct Range {
    char32_t first;
    char32_t last;
};

extern const std::span<const char16_t> kStrings;
// Sorted by `from`.
extern const std::span<const Entry> kEntries;
// The letters, combining marks and decimal digits, sorted: what whole-word matching
// takes as part of a word.
extern const std::span<const Range> kWordRanges;

} // namespace Vellum::TextFold
