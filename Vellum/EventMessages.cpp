/*
 * Builds each message in one string: numbers go through Join, while text is appended after its
 * kind as it stands. Text is not escaped, so it may hold bars of its own; it is therefore the last
 * field, and everything after the first bar belongs to it.
 */
#include "EventMessages.h"

#include <charconv>

namespace Vellum {

namespace {

// Puts the bar before each value, so pageChanged with 2 and 10 gives "pageChanged|2|10".
std::string Join(std::string_view kind, std::initializer_list<int32_t> values) {
    std::string text(kind);
    for (int32_t v : values) {
        text += '|';
        text += std::to_string(v);
    }
    return text;
}

} // namespace

std::string ErrorMessage(std::string_view text) {
    return "error|" + std::string(text);
}

std::string LoadCompleteMessage(int32_t pageCount, int32_t width, int32_t height) {
    // The closing bar leaves an empty last field: "loadComplete|3|612|792|".
    return Join("loadComplete", {pageCount, width, height}) + "|";
}

std::string PageChangedMessage(int32_t pageNumber, int32_t pageCount) {
    return Join("pageChanged", {pageNumber, pageCount});
}

std::string ScaleMessage(double scale) {
    // to_chars ignores the locale, so the decimal point is always ".".
    char buffer[400];
    // The largest double has 309 digits before the point, so with sign, point and six decimals it
    // fits the buffer.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, scale, std::chars_format::fixed, 6);
    // to_chars writes no terminator, so its end pointer sets the length; on failure the number is
    // left empty.
    return "scale|" + std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string PageSingleTapMessage(int32_t pageNumber, int32_t x, int32_t y) {
    return Join("pageSingleTap", {pageNumber, x, y});
}

std::string OutlineMessage(std::string_view json) {
    return "outline|" + std::string(json);
}

std::string TitleMessage(std::string_view title) {
    return "title|" + std::string(title);
}

std::string LinkPressedMessage(std::string_view uri) {
    return "linkPressed|" + std::string(uri);
}

std::string FindProgressMessage(int32_t pagesSearched, int32_t pageCount, int32_t matches) {
    return Join("findProgress", {pagesSearched, pageCount, matches});
}

std::string FindCompleteMessage(int32_t matches) {
    return Join("findComplete", {matches});
}

std::string FindCurrentMessage(int32_t matchNumber, int32_t pageNumber) {
    return Join("findCurrent", {matchNumber, pageNumber});
}

std::string SelectionMessage(std::string_view text) {
    return "selection|" + std::string(text);
}

} // namespace Vellum
