/*
 * Checks case changes on UTF-8 text and the notion of a word they depend on. The first test runs a
 * table through Transformed and compares bytes; the second covers text handed over in pieces,
 * where EndsInWord tells whether a piece leaves a word open and Transformed's third argument
 * passes that on to the next piece.
 */
#include "platform/ui/text/text_transform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform::ui::text;

TEST(TextTransform, CaseOfLatinGreekAndCyrillicLetters) {
    struct Case {
        TextTransform transform;
        std::string text;
        std::string shown;
    };
    // The text may change its length in bytes: dotless i shrinks from two to one, and capital
    // sharp s from three to two when lowered. Capitalize touches only a word's first letter:
    // "wORLD" keeps its capitals, and a leading sharp s becomes "Ss", not "SS". Literals are split
    // after some escapes because a following letter such as "e" or "b" would be read as another
    // hex digit.
    const std::vector<Case> cases = {
        {TextTransform::None, "Mixed Case", "Mixed Case"},
        {TextTransform::Uppercase, "page 12 of 340, ok?", "PAGE 12 OF 340, OK?"},
        {TextTransform::Uppercase, "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC\xC3\xBF",
         "\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C\xC5\xB8"}, // àéîõüÿ
        {TextTransform::Uppercase,
         "stra\xC3\x9F"
         "e",
         "STRASSE"}, // straße
        {TextTransform::Uppercase, "\xC4\x85\xC4\x8D\xC5\x82\xC5\x84\xC5\xBA\xC5\x91",
         "\xC4\x84\xC4\x8C\xC5\x81\xC5\x83\xC5\xB9\xC5\x90"}, // ąčłńźő
        {TextTransform::Uppercase, "\xC4\xB1\xC5\xBF", "IS"}, // dotless i, long s
        {TextTransform::Uppercase, "\xCE\xB1\xCE\xB2 \xCF\x89\xCF\x82",
         "\xCE\x91\xCE\x92 \xCE\xA9\xCE\xA3"}, // αβ ως
        {TextTransform::Uppercase, "\xD0\xBF\xD1\x80\xD0\xB8\xD1\x91\xD0\xBC",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x81\xD0\x9C"}, // приём
        {TextTransform::Uppercase, "\xE1\xBA\xA1\xE1\xBB\xB9", "\xE1\xBA\xA0\xE1\xBB\xB8"}, // ạỹ
        {TextTransform::Uppercase, "\xE6\xBC\xA2\xE5\xAD\x97", "\xE6\xBC\xA2\xE5\xAD\x97"}, // 漢字
        {TextTransform::Lowercase, "HELLO \xC3\x80\xC3\x89 \xC5\xB8\xC5\x81",
         "hello \xC3\xA0\xC3\xA9 \xC3\xBF\xC5\x82"}, // ÀÉ ŸŁ
        {TextTransform::Lowercase, "\xC4\xB0\xE1\xBA\x9E\xCE\x86\xD0\x81",
         "i\xC3\x9F\xCE\xAC\xD1\x91"}, // İẞΆЁ
        {TextTransform::Capitalize, "hello wORLD", "Hello WORLD"},
        {TextTransform::Capitalize, "don't stop 'quoted' well-known 3rd",
         "Don't Stop 'Quoted' Well-Known 3rd"},
        {TextTransform::Capitalize,
         "\xC3\xA9lan \xC3\x9F"
         "a \xD0\xB4\xD0\xB0",
         "\xC3\x89lan Ssa \xD0\x94\xD0\xB0"}, // élan ßa да
        // Bytes that are no UTF-8 are kept, and end a word.
        {TextTransform::Uppercase,
         "a\xFF"
         "b\xC3",
         "A\xFF"
         "B\xC3"},
        {TextTransform::Capitalize,
         "a\x80"
         "b",
         "A\x80"
         "B"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Transformed(c.text, c.transform), c.shown) << c.text;
    }
}

TEST(TextTransform, CapitalizeGoesOnWithAWordBegunBefore) {
    // With a word already open, "lo" is its remainder and stays small; the space closes it, so
    // "world" gets its capital either way.
    EXPECT_EQ(Transformed("lo world", TextTransform::Capitalize, true), "lo World");
    EXPECT_EQ(Transformed("lo world", TextTransform::Capitalize, false), "Lo World");
    struct Case {
        std::string text;
        bool inWord;
    };
    // An apostrophe keeps a word open but cannot open one, so a "t" after "don'" stays small.
    // Digits count as part of a word. The last case ends in a three-byte dash, which has to be
    // judged as a whole character.
    for (auto const& c : std::vector<Case>{{"", false},
                                           {"hel", true},
                                           {"hel ", false},
                                           {"don'", true},
                                           {"'", false},
                                           {"caf\xC3\xA9", true},
                                           {"12", true},
                                           {"a\xE2\x80\x94", false}}) {
        EXPECT_EQ(EndsInWord(c.text), c.inWord) << c.text;
    }
}
