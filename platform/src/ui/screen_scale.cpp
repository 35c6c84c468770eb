/*
 * Finds the display scale from environment variables or X resources text. Both routes read a
 * number with Number and bound it with InRange, so a result is either within the Window limits or
 * absent. The callers choose what absence means: try the next source, or fall back to 1.
 */
#include "platform/ui/screen_scale.h"

#include "platform/ui/window.h"

#include <charconv>
#include <cstdlib>

namespace platform::ui {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<double> InRange(double value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= Window::kMinScale && value <= Window::kMaxScale)) {
        return std::nullopt;
    }
    return value;
}

// The whole of `text` as a number.
std::optional<double> Number(std::string_view text) {
    text = Trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> FromVariable(char const* name) {
    char const* value = std::getenv(name);
    // An unset variable and an unusable value look the same to the callers.
    return value ? ParseScale(value) : std::nullopt;
}

} // namespace

std::optional<double> ParseScale(std::string_view text) {
    const auto value = Number(text);
    return value ? InRange(*value) : std::nullopt;
}

std::optional<double> ScaleOverride() {
    return FromVariable("QUILLET_SCALE");
}

std::optional<double> ScaleFromEnvironment() {
    // The order is the priority. A variable that is set but unusable does not stop the search; the
    // next one is tried.
    for (auto const* name : {"QUILLET_SCALE", "GDK_SCALE", "QT_SCALE_FACTOR"}) {
        if (auto scale = FromVariable(name)) {
            return scale;
        }
    }
    return std::nullopt;
}

std::optional<double> ScaleFromXResources(std::string_view resources) {
    // One resource a line, "name:\tvalue"; the last line that sets one wins, as in Xrm.
    std::optional<double> found;
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const auto line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") {
            continue;
        }
        if (const auto dpi = Number(line.substr(colon + 1))) {
            // 96 dpi is scale 1, so "Xft.dpi: 192" gives 2. A later number out of range clears an
            // earlier result, while a later value that is no number leaves it standing.
            found = InRange(*dpi / 96);
        }
    }
    return found;
}

double HeadlessScale() {
    // Leaves the toolkit variables GDK_SCALE and QT_SCALE_FACTOR out of account.
    return ScaleOverride().value_or(1);
}

} // namespace platform::ui
