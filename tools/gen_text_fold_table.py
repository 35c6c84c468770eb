#!/usr/bin/env python3
"""Writes Vellum/TextFoldTable.cpp, the character data of the viewer's text search.

    python3 tools/gen_text_fold_table.py > Vellum/TextFoldTable.cpp

The data comes from Python's own Unicode database, so the output names its version.
ASCII is not listed: the search folds it in code, on its fast path.
"""

import sys
import unicodedata

# The blocks whose letters fold: Latin-1 Supplement up to Cyrillic Supplement (with
# the combining diacritical marks), Latin Extended Additional and Greek Extended, the
# letterlike symbols that are canonically letters (Ohm, Kelvin, Angstrom signs).
FOLDED_BLOCKS = [(0x0080, 0x052F), (0x1E00, 0x1FFF), (0x2100, 0x214F)]

COMBINING_MARKS = range(0x0300, 0x0370)

# What readers type for what typesetting puts on the page, the same with or without
# case: ligatures, curly quotes, typographic hyphens, the ellipsis, and the invisible
# characters that only steer line breaking and shaping.
TYPOGRAPHIC = {
    0x00AD: "",  # soft hyphen
    0x200B: "",  # zero width space
    0x200C: "",  # zero width non-joiner
    0x200D: "",  # zero width joiner
    0x2060: "",  # word joiner
    0xFEFF: "",  # zero width no-break space
    0x2010: "-",
    0x2011: "-",
    0x2018: "'",
    0x2019: "'",
    0x201A: "'",
    0x201B: "'",
    0x201C: '"',
    0x201D: '"',
    0x201E: '"',
    0x201F: '"',
    0x2026: "...",
}
for ligature in range(0xFB00, 0xFB07):
    TYPOGRAPHIC[ligature] = unicodedata.normalize("NFKC", chr(ligature))
for code in range(0x80, 0x110000):
    if chr(code).isspace():
        TYPOGRAPHIC[code] = " "


def nfd(text):
    return unicodedata.normalize("NFD", text)


def exact(code):
    """With matchCase: typographic equivalents, else the canonical decomposition."""
    if code in TYPOGRAPHIC:
        return TYPOGRAPHIC[code]
    return nfd(chr(code))


def caseless(code):
    """Without matchCase: also case folded (canonical caseless matching), no marks."""
    if code in TYPOGRAPHIC:
        return TYPOGRAPHIC[code]
    folded = nfd(nfd(chr(code)).casefold())
    return "".join(c for c in folded if ord(c) not in COMBINING_MARKS)


def folded_codes():
    codes = set(TYPOGRAPHIC)
    for first, last in FOLDED_BLOCKS:
        codes.update(range(first, last + 1))
    return sorted(codes)


def is_word_character(code):
    category = unicodedata.category(chr(code))
    return category[0] in "LM" or category == "Nd"


def word_ranges():
    """Letters, marks and decimal digits as ranges; unassigned code points between them
    are taken in, as no text holds them."""
    ranges = []
    broken = True
    for code in range(0x110000):
        if unicodedata.category(chr(code)) == "Cn":
            continue
        if not is_word_character(code):
            broken = True
        elif broken:
            ranges.append([code, code])
            broken = False
        else:
            ranges[-1][1] = code
    return ranges


def check(entries):
    table = {code: (e, c) for code, e, c in entries}
    for code, e, c in entries:
        for mode, text in enumerate((e, c)):
            assert all(ord(ch) <= 0xFFFF for ch in text), hex(code)
            assert text == " " or not any(ch.isspace() for ch in text), hex(code)
            # Folding is done once: what a character becomes must fold to itself.
            for ch in text:
                if ord(ch) < 0x80:
                    assert mode == 0 or not ch.isupper(), hex(code)
                    continue
                computed = (exact, caseless)[mode](ord(ch))
                assert table.get(ord(ch), (ch, ch))[mode] == computed == ch, hex(code)


def main():
    entries = []
    for code in folded_codes():
        e, c = exact(code), caseless(code)
        if e != chr(code) or c != chr(code):
            entries.append((code, e, c))
    check(entries)

    # Each string once, as its length followed by its UTF-16 units.
    strings = []
    offsets = {}

    def offset_of(text):
        if text not in offsets:
            offsets[text] = len(strings)
            strings.append(len(text))
            strings.extend(ord(ch) for ch in text)
        return offsets[text]

    rows = [(code, offset_of(e), offset_of(c)) for code, e, c in entries]
    assert len(strings) <= 0xFFFF
    ranges = word_ranges()

    out = sys.stdout
    out.write(
        "// Generated from the Unicode %s database of Python %d.%d by\n"
        "//     python3 tools/gen_text_fold_table.py > Vellum/TextFoldTable.cpp\n"
        "// Do not edit: change the script and run it again.\n"
        % (unicodedata.unidata_version, sys.version_info[0], sys.version_info[1])
    )
    out.write('#include "TextFoldTable.h"\n\nnamespace Vellum::TextFold {\n\nnamespace {\n\n')
    out.write("// clang-format off\n")
    out.write("constexpr char16_t kStringData[] = {\n")
    for i in range(0, len(strings), 12):
        out.write("    " + " ".join("0x%04X," % s for s in strings[i : i + 12]) + "\n")
    out.write("};\n\nconstexpr Entry kEntryData[] = {\n")
    for i in range(0, len(rows), 4):
        out.write("    " + " ".join("{0x%04X, %d, %d}," % r for r in rows[i : i + 4]) + "\n")
    out.write("};\n\nconstexpr Range kWordRangeData[] = {\n")
    for i in range(0, len(ranges), 5):
        out.write(
            "    " + " ".join("{0x%04X, 0x%04X}," % tuple(r) for r in ranges[i : i + 5]) + "\n"
        )
    out.write("};\n// clang-format on\n\n} // namespace\n\n")
    out.write("const std::span<const char16_t> kStrings{kStringData};\n")
    out.write("const std::span<const Entry> kEntries{kEntryData};\n")
    out.write("const std::span<const Range> kWordRanges{kWordRangeData};\n\n")
    out.write("} // namespace Vellum::TextFold\n")
    print(
        "%d entries, %d string units, %d word ranges" % (len(rows), len(strings), len(ranges)),
        file=sys.stderr,
    )


if __name__ == "__main__":
    main()
