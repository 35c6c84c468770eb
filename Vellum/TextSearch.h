#pragma once
// Finding a phrase in a page's text the way readers expect of "find": case and accents
// aside unless asked, ligatures as their letters, curly quotes as straight ones, and any
// run of whitespace (a line break too) as one space, so a phrase split across lines is
// found. Pure text in and index ranges out, so it runs anywhere, on any page.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vellum {

struct SearchOptions {
    bool matchCase = false; // keeps case and accents apart too: é is not e
    bool wholeWord = false; // no letter or digit right before or after a match
};

// A needle prepared once for a search, then matched against each page in turn.
class TextSearch {
public:
    TextSearch(std::u32string_view needle, SearchOptions options);

    // The needle folds to nothing (it is empty or only spaces): nothing can match.
    bool Empty() const { return needle_.empty(); }

    // Every match in `text` (a page's characters in reading order, lines separated by
    // '\n') as [first, last) indices into `text`, in order and not overlapping. A match
    // that covers part of a character (the "fi" of "ﬁ") covers all of it.
    std::vector<std::pair<size_t, size_t>> FindAll(std::u32string_view text) const;

private:
    SearchOptions options_;
    std::u32string needle_; // folded, without leading or trailing space
    // Boyer-Moore-Horspool shifts, by the low byte of the character under the needle's
    // end: characters that share it share the smallest shift, which stays safe.
    std::array<size_t, 256> shift_{};
};

} // namespace Vellum
