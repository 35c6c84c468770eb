/*
 * Reads a JavaScript style object into a FlexStyle. The result starts from its defaults, and a
 * value replaces one only if its key is there and it can be read; a wrong type or an unknown name
 * counts as missing. Find fetches a value, NumberOf and LengthOf judge it, and First tries several
 * keys in turn, which is how a specific key wins over its shorthand.
 */
#include "platform/react/flex_style_from_js.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::react {
namespace {

using namespace ui::flex;

// Takes numbers alone: the string "12" gives none, and neither does NaN or an infinity, which
// would spread through the layout's sums.
std::optional<double> NumberOf(JSValue const& v) {
    if (v.Type() != JSValueType::Int64 && v.Type() != JSValueType::Double) {
        return std::nullopt;
    }
    double const d = v.AsDouble();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// A number is in points, and a string is "auto" or a percentage: 12, "auto" and "50%" are read,
// while "12" is not.
std::optional<Length> LengthOf(JSValue const& v) {
    if (auto const points = NumberOf(v)) {
        return Length::Points(*points);
    }
    if (v.Type() != JSValueType::String) {
        return std::nullopt;
    }
    std::string const text = v.AsString();
    if (text == "auto") {
        return Length::Auto();
    }
    // The size test keeps a lone "%" out, which would leave no digits to convert.
    if (text.size() > 1 && text.back() == '%') {
        double const percent =
            JSValue(std::string_view(text).substr(0, text.size() - 1)).AsDouble();
        // Drops a conversion that ends in NaN or an infinity.
        if (std::isfinite(percent)) {
            return Length::Percent(percent);
        }
    }
    return std::nullopt;
}

// Points into `style`, so the result is good only while that object lives unchanged; null when the
// key is missing.
JSValue const* Find(JSValueObject const& style, std::string_view key) {
    auto const it = style.find(std::string(key));
    return it == style.end() ? nullptr : &it->second;
}

// The value of the first key, in order of precedence, that holds a readable one.
template <class T, class Read>
std::optional<T> First(JSValueObject const& style, std::initializer_list<std::string_view> keys,
                       Read read) {
    for (std::string_view const key : keys) {
        if (JSValue const* v = Find(style, key)) {
            // Tests whether there is a value, not whether it is zero, so a 0 ends the search. An
            // unreadable one does not: with paddingLeft "wide" and padding 8, the left edge gets
            // 8.
            if (auto const value = read(*v)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

std::optional<Length> FirstLength(JSValueObject const& style,
                                  std::initializer_list<std::string_view> keys) {
    return First<Length>(style, keys, LengthOf);
}

// Names have to match exactly, case included; without a match `out` keeps what it held.
template <class E>
void ReadEnum(JSValueObject const& style, std::string_view key, E& out,
              std::initializer_list<std::pair<std::string_view, E>> names) {
    JSValue const* v = Find(style, key);
    if (!v || v->Type() != JSValueType::String) {
        return;
    }
    std::string const name = v->AsString();
    for (auto const& [text, value] : names) {
        if (name == text) {
            out = value;
            return;
        }
    }
}

void ReadLength(JSValueObject const& style, std::string_view key, Length& out) {
    if (auto const length = FirstLength(style, {key})) {
        out = *length;
    }
}

// "margin" or "padding" and its shorthands, into the four physical edges.
void ReadEdges(JSValueObject const& style, std::string const& prefix, Edges& out) {
    auto const key = [&](char const* suffix) { return prefix + suffix; };
    // Named strings, because the key lists below hold only views into them.
    std::string const all = prefix, horizontal = key("Horizontal"), vertical = key("Vertical");
    std::string const left = key("Left"), right = key("Right"), top = key("Top"),
                      bottom = key("Bottom"), start = key("Start"), end = key("End");
    // Keys run from the most specific to the shorthand. With margin 4, marginHorizontal 10 and
    // marginLeft 2, left gets 2, right 10, top and bottom 4. Start is read as left and end as
    // right, whatever the text direction.
    auto const set = [&](Edge edge, std::initializer_list<std::string_view> keys) {
        if (auto const length = FirstLength(style, keys)) {
            out[edge] = *length;
        }
    };
    set(kLeft, {start, left, horizontal, all});
    set(kRight, {end, right, horizontal, all});
    set(kTop, {top, vertical, all});
    set(kBottom, {bottom, vertical, all});
}

} // namespace

FlexStyle FlexStyleFromJS(JSValue const& value) {
    JSValueObject const& style = value.AsObject();
    FlexStyle s;
    ReadEnum(style, "flexDirection", s.flexDirection,
             {{"column", FlexDirection::Column},
              {"column-reverse", FlexDirection::ColumnReverse},
              {"row", FlexDirection::Row},
              {"row-reverse", FlexDirection::RowReverse}});
    ReadEnum(style, "justifyContent", s.justifyContent,
             {{"flex-start", Justify::FlexStart},
              {"center", Justify::Center},
              {"flex-end", Justify::FlexEnd},
              {"space-between", Justify::SpaceBetween},
              {"space-around", Justify::SpaceAround},
              {"space-evenly", Justify::SpaceEvenly}});
    // One table for the three properties below, so each takes all of these names.
    std::initializer_list<std::pair<std::string_view, Align>> const aligns = {
        {"auto", Align::Auto},
        {"flex-start", Align::FlexStart},
        {"center", Align::Center},
        {"flex-end", Align::FlexEnd},
        {"stretch", Align::Stretch},
        {"space-between", Align::SpaceBetween},
        {"space-around", Align::SpaceAround},
        {"space-evenly", Align::SpaceEvenly}};
    ReadEnum(style, "alignItems", s.alignItems, aligns);
    ReadEnum(style, "alignSelf", s.alignSelf, aligns);
    ReadEnum(style, "alignContent", s.alignContent, aligns);
    ReadEnum(style, "flexWrap", s.flexWrap,
             {{"nowrap", FlexWrap::NoWrap}, {"wrap", FlexWrap::Wrap}});
    ReadEnum(style, "position", s.position,
             {{"relative", PositionType::Relative}, {"absolute", PositionType::Absolute}});
    ReadEnum(style, "overflow", s.overflow,
             {{"visible", Overflow::Visible},
              {"hidden", Overflow::Hidden},
              {"scroll", Overflow::Scroll}});
    ReadEnum(style, "display", s.display, {{"flex", Display::Flex}, {"none", Display::None}});
    ReadEnum(style, "boxSizing", s.boxSizing,
             {{"border-box", BoxSizing::BorderBox}, {"content-box", BoxSizing::ContentBox}});

    // These stay without a value when the key is missing or unreadable, so that an unset flexGrow
    // can be told from a 0.
    s.flex = First<double>(style, {"flex"}, NumberOf);
    s.flexGrow = First<double>(style, {"flexGrow"}, NumberOf);
    s.flexShrink = First<double>(style, {"flexShrink"}, NumberOf);
    ReadLength(style, "flexBasis", s.flexBasis);
    ReadLength(style, "width", s.width);
    ReadLength(style, "height", s.height);
    ReadLength(style, "minWidth", s.minWidth);
    ReadLength(style, "maxWidth", s.maxWidth);
    ReadLength(style, "minHeight", s.minHeight);
    ReadLength(style, "maxHeight", s.maxHeight);
    s.aspectRatio = First<double>(style, {"aspectRatio"}, NumberOf);

    ReadEdges(style, "margin", s.margin);
    ReadEdges(style, "padding", s.padding);
    // Kept apart from ReadEdges because the edge stands in the middle of these names, as in
    // borderLeftWidth, and because only numbers count here: a percentage or "auto" is passed over.
    auto const border = [&](Edge edge, std::initializer_list<std::string_view> keys) {
        if (auto const width = First<double>(style, keys, NumberOf)) {
            s.border[edge] = *width;
        }
    };
    border(kLeft, {"borderStartWidth", "borderLeftWidth", "borderWidth"});
    border(kRight, {"borderEndWidth", "borderRightWidth", "borderWidth"});
    border(kTop, {"borderTopWidth", "borderWidth"});
    border(kBottom, {"borderBottomWidth", "borderWidth"});
    // Takes lengths, so percentages work here as they do for margins, but there is no shorthand to
    // fall back on.
    auto const inset = [&](Edge edge, std::initializer_list<std::string_view> keys) {
        if (auto const length = FirstLength(style, keys)) {
            s.inset[edge] = *length;
        }
    };
    inset(kLeft, {"start", "left"});
    inset(kRight, {"end", "right"});
    inset(kTop, {"top"});
    inset(kBottom, {"bottom"});

    // The axis's own key wins over "gap": with gap 8 and rowGap 4, columns are 8 apart and rows 4.
    // With neither readable the gap is 0.
    s.columnGap = First<double>(style, {"columnGap", "gap"}, NumberOf).value_or(0);
    s.rowGap = First<double>(style, {"rowGap", "gap"}, NumberOf).value_or(0);
    return s;
}

} // namespace platform::react
