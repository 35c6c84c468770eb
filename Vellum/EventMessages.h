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

} // namespace Vellum
