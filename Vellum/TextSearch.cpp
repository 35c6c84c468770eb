#include "TextSearch.h"

#include "TextFoldTable.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace Vellum {

namespace {

bool IsCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

bool IsWordCharacter(char32_t c) {
    auto const& ranges = TextFold::kWordRanges;
    const auto after = std::upper_bound(
        ranges.begin(), ranges.end(), c,
        [](char32_t value, TextFold::Range const& range) { return value < range.first; });
    return after != ranges.begin() && c <= std::prev(after)->last;
}

// A text as a search compares it: each character folded, any run of whitespace as one
// space, and for each folded character the index in the text of the one it comes from.
struct FoldedText {
    std::u32string chars;
    std::vector<size_t> origin;

    void Fold(std::u32string_view text, bool matchCase);

private:
    void Put(char32_t c, size_t from) {
        if (c == U' ' && !chars.empty() && chars.back() == U' ') {
            return;
        }
        chars.push_back(c);
        origin.push_back(from);
    }
};

void FoldedText::Fold(std::u32string_view text, bool matchCase) {
    chars.clear();
    origin.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // Most page text is ASCII: it stays out of the table's binary search.
        if (c < 0x80) {
            if (c == U' ' || (c >= U'\t' && c <= U'\r')) {
                Put(U' ', i);
            } else if (!matchCase && c >= U'A' && c <= U'Z') {
                Put(c - U'A' + U'a', i);
            } else {
                Put(c, i);
            }
            continue;
        }
        auto const& entries = TextFold::kEntries;
        const auto entry = std::lower_bound(
            entries.begin(), entries.end(), c,
            [](TextFold::Entry const& e, char32_t value) { return e.from < value; });
        if (entry == entries.end() || entry->from != c) {
            Put(c, i);
            continue;
        }
        const size_t at = matchCase ? entry->exact : entry->caseless;
        for (size_t k = 1; k <= TextFold::kStrings[at]; ++k) {
            Put(TextFold::kStrings[at + k], i);
        }
    }
}

// The range of `text` that the folded characters [start, end) of `page` stand for, if
// they make a match. With matchCase, a decomposed é is e and an accent, and e alone must
// not match it. A whole word neither starts nor ends inside a character ("in" is no word
// in "ﬁn") nor touches a letter or digit.
std::optional<std::pair<size_t, size_t>> MatchAt(FoldedText const& page, std::u32string_view text,
                                                 size_t start, size_t end, bool wholeWord) {
    auto const& chars = page.chars;
    auto const& origin = page.origin;
    if (end < chars.size() && IsCombiningMark(chars[end])) {
        return std::nullopt;
    }
    const size_t first = origin[start];
    size_t last = origin[end - 1] + 1;
    // Without matchCase accents fold to nothing, yet belong to the letter they follow.
    while (last < text.size() && IsCombiningMark(text[last])) {
        ++last;
    }
    if (wholeWord) {
        const bool startsInside = start > 0 && origin[start - 1] == first;
        const bool endsInside = end < chars.size() && origin[end] == origin[end - 1];
        const bool touchesWord = (first > 0 && IsWordCharacter(text[first - 1])) ||
                                 (last < text.size() && IsWordCharacter(text[last]));
        if (startsInside || endsInside || touchesWord) {
            return std::nullopt;
        }
    }
    return std::pair{first, last};
}

} // namespace

TextSearch::TextSearch(std::u32string_view needle, SearchOptions options) : options_(options) {
    FoldedText folded;
    folded.Fold(needle, options.matchCase);
    const size_t first = folded.chars.find_first_not_of(U' ');
    if (first == std::u32string::npos) {
        return;
    }
    needle_ = folded.chars.substr(first, folded.chars.find_last_not_of(U' ') + 1 - first);
    shift_.fill(needle_.size());
    for (size_t i = 0; i + 1 < needle_.size(); ++i) {
        shift_[needle_[i] & 0xFF] = needle_.size() - 1 - i;
    }
}

std::vector<std::pair<size_t, size_t>> TextSearch::FindAll(std::u32string_view text) const {
    std::vector<std::pair<size_t, size_t>> matches;
    if (needle_.empty()) {
        return matches;
    }
    // Kept from page to page, so that searching a whole document does not allocate per
    // page; one per thread, so that searches may run side by side.
    thread_local FoldedText page;
    page.Fold(text, options_.matchCase);
    auto const& chars = page.chars;
    const size_t length = needle_.size();
    size_t at = 0;
    while (at + length <= chars.size()) {
        const char32_t under = chars[at + length - 1];
        if (under == needle_.back() &&
            std::equal(needle_.begin(), needle_.end() - 1, chars.begin() + at)) {
            if (const auto match = MatchAt(page, text, at, at + length, options_.wholeWord)) {
                matches.push_back(*match);
                // Past the match, and past the rest of a character it ends inside.
                at += length;
                while (at < chars.size() && page.origin[at] < match->second) {
                    ++at;
                }
                continue;
            }
        }
        at += shift_[under & 0xFF];
    }
    return matches;
}

} // namespace Vellum
