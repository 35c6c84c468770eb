#pragma once
// The texts the viewer sends to the script through its one event channel: a kind
// word, a bar, and the kind's values separated by bars.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vellum {

std::string ErrorMessage(std::string_view text);
std::string LoadCompleteMessage(int32_t pageCount, int32_t width, int32_t height);
std::string PageChangedMessage(int32_t pageNumber, int32_t pageCount);
// The scale in fixed-point notation with six decimals: 1 gives "scale|1.000000".
std::string ScaleMessage(double scale);
std::string PageSingleTapMessage(int32_t pageNumber, int32_t x, int32_t y);

// The document's outline as JSON: a list of {title, page, children}.
std::string OutlineMessage(std::string_view json);
// The document's own title, empty when it has none.
std::string TitleMessage(std::string_view title);
// A tap on a link that leads out of the document.
std::string LinkPressedMessage(std::string_view uri);
std::string FindProgressMessage(int32_t pagesSearched, int32_t pageCount, int32_t matches);
std::string FindCompleteMessage(int32_t matches);
// The current match: its number among all the matches in document order, and its page.
std::string FindCurrentMessage(int32_t matchNumber, int32_t pageNumber);
// The text copied from the selection.
std::string SelectionMessage(std::string_view text);

} // namespace Vellum
