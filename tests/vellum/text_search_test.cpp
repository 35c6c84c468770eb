/*
 * Checks which ranges of a text a search finds, each given as a start index and an end index one
 * past the match, both counted in characters of the text as passed in. Most tests are tables of
 * cases that go through ExpectMatches, which builds a new search for each case and compares the
 * whole list of matches, so an extra or missing match fails as well as a shifted one. Two tests
 * work without a table: one for needles that hold nothing to look for, and one that compares the
 * search with std::u32string::find on generated texts.
 */
#include "TextSearch.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Vellum;

namespace {

using Ranges = std::vector<std::pair<size_t, size_t>>;

// Each set turns on at most one switch. The folding cases need matchCase to be off by default, as
// "PDF" must find "pdf" with anyCase.
constexpr SearchOptions anyCase{};
constexpr SearchOptions matchCase{.matchCase = true};
constexpr SearchOptions wholeWord{.wholeWord = true};

// `expected` lists the matches from left to right; an empty list says that the needle must not be
// found.
struct Case {
    std::string what;
    std::u32string needle;
    SearchOptions options;
    std::u32string text;
    Ranges expected;
};

// A failed case does not stop the ones after it, and `what` tells which one failed, since they all
// report the same source line.
void ExpectMatches(std::vector<Case> const& cases) {
    for (auto const& c : cases) {
        EXPECT_EQ(TextSearch(c.needle, c.options).FindAll(c.text), c.expected) << c.what;
    }
}

} // namespace

// With matchCase an accent counts, but not how it is stored. The precomposed needle "été" finds
// the second word of its text, where each accent is a character of its own: that word takes
// indices 5 to 9, hence {5, 10}. The first word lacks the accent on its first letter and is passed
// over.
TEST(TextSearch, FoldsCaseAndAccentsUnlessMatchCase) {
    ExpectMatches({
        {"plain ASCII", U"page", anyCase, U"one page, two pages", {{4, 8}, {14, 18}}},
        {"ASCII case", U"PDF", anyCase, U"a pdf, a Pdf", {{2, 5}, {9, 12}}},
        {"beyond the tables, as themselves",
         U"\u4E00\u4E01\u4E02",
         anyCase,
         U"\u5000\u5001\u4E00\u4E01\u4E02",
         {{2, 5}}}, // 一丁丂 in 倀倁一丁丂
        {"Latin-1 case", U"\u00C9COLE", anyCase, U"une \u00E9cole", {{4, 9}}}, // ÉCOLE, école
        {"accent in the text", U"ecole", anyCase, U"\u00E9cole", {{0, 5}}},
        {"accent in the needle", U"\u00E9cole", anyCase, U"ecole", {{0, 5}}},
        {"umlaut and case", U"\u00DCBER", anyCase, U"uber", {{0, 4}}},                 // ÜBER
        {"Latin Extended-A", U"\u0142odz", anyCase, U"\u0141\u00D3D\u0179", {{0, 4}}}, // łodz, ŁÓDŹ
        {"Latin Extended-B", U"TIMISOARA", anyCase, U"Timi\u0219oara", {{0, 9}}},      // Timișoara
        {"full case folding", U"STRASSE", anyCase, U"Stra\u00DFe", {{0, 6}}},          // Straße
        {"Greek tonos and final sigma",
         U"\u039F\u0394\u039F\u03A3",
         anyCase,
         U"\u03BF\u03B4\u03CC\u03C2",
         {{0, 4}}}, // ΟΔΟΣ, οδός
        {"Greek tonos in the needle",
         U"\u03B1\u03B8\u03AE\u03BD\u03B1",
         anyCase,
         U"\u0391\u0398\u0397\u039D\u0391",
         {{0, 5}}}, // αθήνα, ΑΘΗΝΑ
        {"Cyrillic case",
         U"\u041C\u041E\u0421\u041A\u0412\u0410",
         anyCase,
         U"\u0433\u043E\u0440\u043E\u0434 \u041C\u043E\u0441\u043A\u0432\u0430",
         {{6, 12}}}, // МОСКВА, город Москва
        {"Cyrillic diaeresis", U"\u0435\u0436", anyCase, U"\u0401\u0436", {{0, 2}}}, // еж, Ёж
        {"matchCase keeps case", U"Page", matchCase, U"page Page PAGE", {{5, 9}}},
        {"matchCase keeps accents", U"ecole", matchCase, U"\u00E9cole ecole", {{6, 11}}},
        {"matchCase keeps Greek case", U"\u039F", matchCase, U"\u03BF\u039F", {{1, 2}}},
        {"matchCase: precomposed needle, decomposed text",
         U"\u00E9t\u00E9",
         matchCase,
         U"ete\u0301 e\u0301te\u0301",
         {{5, 10}}},
        {"matchCase: no letter without its accent", U"ete", matchCase, U"ete\u0301 ete", {{5, 8}}},
    });
}

// These foldings concern how a letter or sign is written, so matchCase leaves them on. It still
// compares the case of what a ligature expands to: "flow" is found in a text that starts with the
// fl ligature, "FLOW" is not.
TEST(TextSearch, LigaturesQuotesAndInvisiblesFoldEvenWithMatchCase) {
    ExpectMatches({
        {"ligature in the text", U"office", anyCase, U"o\uFB03ce", {{0, 4}}}, // oﬃce
        {"ligature in the needle", U"o\uFB03ce", anyCase, U"office", {{0, 6}}},
        {"ligature on both sides", U"\uFB01le", anyCase, U"a \uFB01le", {{2, 5}}},
        {"st ligature", U"first", anyCase, U"fir\uFB06", {{0, 4}}},
        {"ligature with matchCase", U"flow", matchCase, U"\uFB02ow", {{0, 3}}},
        {"ligature with matchCase keeps case", U"FLOW", matchCase, U"\uFB02ow", {}},
        {"curly apostrophe", U"don't", anyCase, U"don\u2019t", {{0, 5}}},
        {"curly quotes in the needle", U"\u201Cquoted\u201D", anyCase, U"\"quoted\"", {{0, 8}}},
        {"curly quotes with matchCase", U"it's", matchCase, U"It\u2019s it\u2019s", {{5, 9}}},
        {"ellipsis", U"...", anyCase, U"wait\u2026", {{4, 5}}},
        {"no-break space", U"10 km", anyCase, U"10\u00A0km", {{0, 5}}},
        {"soft hyphen", U"cooperate", anyCase, U"co\u00ADoperate", {{0, 10}}},
        {"soft hyphen with matchCase", U"Cooperate", matchCase, U"Co\u00ADoperate", {{0, 10}}},
    });
}

// A run of whitespace counts as one space on both sides, but it never shrinks to nothing: "a b"
// does not match "ab". The range takes in the whole run of the text, so in the second-to-last
// match "a", CR, LF, no-break space and "b" give {2, 7}.
TEST(TextSearch, AnyWhitespaceRunMatchesAnyOther) {
    ExpectMatches({
        {"across a line break", U"end of line", anyCase, U"the end\nof  line", {{4, 16}}},
        {"run in the needle", U"end   of\tline", anyCase, U"end of line", {{0, 11}}},
        {"CR LF and no-break space", U"a b", anyCase, U"x a\r\n\u00A0b", {{2, 7}}},
        {"needle's ends ignored", U"  word\n", anyCase, U"a word here", {{2, 6}}},
        {"a space needs whitespace", U"a b", anyCase, U"ab", {}},
    });
}

// The neighbours are judged after ligatures are expanded: "of" at the start of "o" plus the ff
// ligature is followed by the ligature's second f, so it is no whole word. A combining accent
// belongs to the letter before it, which is why the decomposed "café" matches as five characters,
// {6, 11}.
TEST(TextSearch, WholeWordHasNoLetterOrDigitAround) {
    ExpectMatches({
        {"inside words", U"cat", wholeWord, U"cat concat cats cat", {{0, 3}, {16, 19}}},
        {"punctuation around",
         U"cat",
         wholeWord,
         U"(cat), \u201Ccat\u201D; cat-like",
         {{1, 4}, {8, 11}, {14, 17}}},
        {"digits around", U"page", wholeWord, U"page2 2page page", {{12, 16}}},
        {"accented letters around",
         U"cafe",
         wholeWord,
         U"caf\u00E9s cafe\u0301 cafe",
         {{6, 11}, {12, 16}}},
        {"Cyrillic letters around",
         U"\u0440\u0430\u0437",
         wholeWord,
         U"\u0440\u0430\u0437 \u0440\u0430\u0437\u0430",
         {{0, 3}}}, // раз, раз раза
        {"starting inside a ligature", U"in", wholeWord, U"\uFB01n in", {{3, 5}}},
        {"ending inside a ligature", U"of", wholeWord, U"o\uFB00 of", {{3, 5}}}, // oﬀ of
        {"all of a ligature", U"fi", wholeWord, U"\uFB01 \uFB01x", {{0, 1}}},
    });
}

// Two matches may not share a character of the original text either. The ff ligature followed by
// "f" expands to three f's, yet gives two matches, because the ligature's second f lies in the
// character that the first match already covers.
TEST(TextSearch, MatchesDoNotOverlap) {
    ExpectMatches({
        {"repeated letter", U"aa", anyCase, U"aaaa", {{0, 2}, {2, 4}}},
        {"odd repeat", U"aa", anyCase, U"aaa", {{0, 2}}},
        {"self-overlapping needle", U"aba", anyCase, U"ababa", {{0, 3}}},
        {"inside one expanded character", U"f", anyCase, U"\uFB00f", {{0, 1}, {1, 2}}}, // ﬀf
        {"ending inside an expanded character", U"ss", anyCase, U"\u00DFs", {{0, 1}}},  // ßs
    });
}

// A match that begins or ends within an expanded character covers all of it: "off" needs just two
// of the three letters in the ffi ligature, and its range {0, 2} still includes the ligature.
// Combining accents after the last matched letter are covered too.
TEST(TextSearch, IndicesPointIntoTheOriginalText) {
    ExpectMatches({
        {"each ligature is one character", U"fi", anyCase, U"\uFB01nd \uFB01", {{0, 1}, {4, 5}}},
        {"ending inside a ligature", U"off", anyCase, U"o\uFB03ce", {{0, 2}}},
        {"starting inside a ligature", U"fin", anyCase, U"\uFB03n", {{0, 2}}}, // ﬃn
        {"expanded letter", U"strasse", anyCase, U"Stra\u00DFe", {{0, 6}}},
        {"decomposed accents are covered", U"ete", anyCase, U"e\u0301te\u0301.", {{0, 5}}},
        {"whitespace run", U"a b", anyCase, U"x a \n\t b", {{2, 8}}},
        {"dropped character inside", U"ab", anyCase, U"a\u00ADb", {{0, 3}}},
    });
}

// Whitespace at the ends is trimmed and invisible characters are dropped, which leaves these
// needles with nothing to find. The text searched holds a soft hyphen and a no-break space, so a
// needle compared literally would show up as a match.
TEST(TextSearch, NeedleOfNothingMatchesNothing) {
    for (const std::u32string needle : {U"", U" ", U"\n\t \u00A0", U"\u00AD", U"\u200B "}) {
        for (const SearchOptions options : {anyCase, matchCase, wholeWord}) {
            const TextSearch search(needle, options);
            EXPECT_TRUE(search.Empty());
            EXPECT_TRUE(search.FindAll(U"some text \u00AD\u00A0 here").empty());
        }
    }
    EXPECT_FALSE(TextSearch(U" a ", anyCase).Empty());
}

TEST(TextSearch, AgreesWithPlainFindOnAsciiText) {
    // Texts and needles over a small alphabet make the skipping search meet every kind of
    // near miss; it must find what a plain left-to-right find does.
    std::mt19937 random(7);
    // The generator's sequence is fixed by the C++ standard, while the results of the standard
    // distributions are not. Taking the remainder therefore gives the same texts with every
    // library.
    auto randomText = [&](size_t length) {
        std::u32string text;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(U"abc"[random() % 3]);
        }
        return text;
    };
    for (int round = 0; round < 500; ++round) {
        const std::u32string text = randomText(random() % 60);
        // The needle has at least one character. An empty one would be found at each position
        // without moving `at` forward, and the loop below would never end.
        const std::u32string needle = randomText(1 + random() % 5);
        Ranges expected;
        // Searching on from the end of the last match keeps the expected matches apart, as FindAll
        // does: "aa" in "aaaa" gives 0 and 2, not 1.
        for (size_t at = text.find(needle); at != std::u32string::npos;
             at = text.find(needle, at + needle.size())) {
            expected.emplace_back(at, at + needle.size());
        }
        // The seed is fixed, so the round number is enough to get a failing pair again.
        ASSERT_EQ(TextSearch(needle, matchCase).FindAll(text), expected) << "round " << round;
    }
}
