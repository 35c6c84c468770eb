#pragma once
// Upper, lower or title case for a span's text as it is shown: per character, for the
// Latin (ASCII, Latin-1, Latin Extended-A, Latin Extended Additional), Greek and Cyrillic
// letters; other characters are kept as they are. "ß" upper-cased is "SS".

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui::text {

enum class TextTransform : uint8_t { None = 0, Uppercase, Lowercase, Capitalize };

// `text` (UTF-8) transformed. Capitalize upper-cases the first letter of each word and
// keeps the rest; a word begins at a letter or digit after anything but a letter, a digit
// or an apostrophe. `inWord`: the text continues a word (the text before it, in a span
// before, ended inside one). Invalid UTF-8 is kept byte for byte.
std::string Transformed(std::string_view text, TextTransform transform, bool inWord = false);

// Whether the UTF-8 `text` ends inside a word, as Capitalize counts words.
bool EndsInWord(std::string_view text);

} // namespace platform::ui::text
