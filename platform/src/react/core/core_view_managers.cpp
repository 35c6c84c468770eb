/*
 * Builds the list of view managers for the core view kinds. Each one pairs a native name with a
 * factory, the properties it accepts and an apply function, and the text inputs add events and
 * commands. When a property arrives, the apply function casts the object to the kind's own class,
 * offers the key to its Box first where it has one, and handles only the keys the Box did not
 * take. The converters near the top turn script values into text enums and fall back to a plain
 * default for words they do not know. Switch, activity indicator, scroll view, image and modal
 * come from their own functions and are only wrapped here.
 */
#include "platform/react/core/core_view_managers.h"

#include "core_view_manager.h"
#include "platform/react/core/react_text.h"
#include "platform/react/core/react_text_input.h"
#include "platform/react/core/react_view.h"
#include "platform/react/js_value.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace platform::react::core {

namespace {

// A plain view has no properties beyond its box, so the result of Apply is not looked at and a key
// the box does not take is dropped. The cast is to a reference: an object of another class throws
// std::bad_cast, so the factory and the apply function of a kind must name the same class.
void ApplyView(IInspectable& object, std::string const& key, JSValue const& value) {
    dynamic_cast<ReactView&>(object).Box.Apply(key, value);
}

// "bold" and "normal", the nine numbers (as numbers or strings), and the named weights.
ui::text::FontWeight FontWeightOf(JSValue const& value) {
    using ui::text::FontWeight;
    // Looked up by exact, case-sensitive match. A string that is not in the table, such as "600",
    // falls through to the numeric path below.
    static const std::pair<char const*, FontWeight> named[] = {
        {"normal", FontWeight::Normal},      {"regular", FontWeight::Normal},
        {"condensed", FontWeight::Normal},   {"bold", FontWeight::Bold},
        {"condensedBold", FontWeight::Bold}, {"ultralight", FontWeight::Thin},
        {"thin", FontWeight::ExtraLight},    {"light", FontWeight::Light},
        {"medium", FontWeight::Medium},      {"semibold", FontWeight::SemiBold},
        {"heavy", FontWeight::ExtraBold},    {"black", FontWeight::Black}};
    if (value.Type() == JSValueType::String) {
        for (auto const& [name, weight] : named) {
            if (value.AsString() == name) {
                return weight;
            }
        }
    }
    const double number = value.AsDouble();
    // Written as a negated range test so that NaN, which fails both comparisons, also ends up as
    // Normal, along with 0, negative numbers and those above 1000.
    if (!(number >= 1 && number <= 1000)) {
        return FontWeight::Normal;
    }
    // Rounds to the nearest hundred, halves upward: 650 gives lround(6.5) = 7, so 700. The clamp
    // catches the ends: 40 rounds to 0 and is raised to 100, while 1000 gives 10 and is lowered to
    // 900.
    return FontWeight(std::clamp(std::lround(number / 100), 1L, 9L) * 100);
}

// Searches for each word within the string, so "underline line-through" sets both flags, in
// whichever order they stand. A string with neither, such as "none", leaves None.
ui::text::TextDecoration TextDecorationOf(std::string const& line) {
    using ui::text::TextDecoration;
    auto decoration = TextDecoration::None;
    if (line.find("underline") != std::string::npos) {
        decoration = decoration | TextDecoration::Underline;
    }
    if (line.find("line-through") != std::string::npos) {
        decoration = decoration | TextDecoration::LineThrough;
    }
    return decoration;
}

// The type is checked before the string is read, so null and other non-strings give Left, as do
// words other than "center" and "right".
ui::text::TextAlign TextAlignOf(JSValue const& value) {
    const std::string align = value.Type() == JSValueType::String ? value.AsString() : "";
    return align == "center"  ? ui::text::TextAlign::Center
           : align == "right" ? ui::text::TextAlign::Right
                              : ui::text::TextAlign::Left;
}

// The match is exact; "none" and unknown words alike give None.
ui::text::TextTransform TextTransformOf(std::string const& transform) {
    using ui::text::TextTransform;
    return transform == "uppercase"    ? TextTransform::Uppercase
           : transform == "lowercase"  ? TextTransform::Lowercase
           : transform == "capitalize" ? TextTransform::Capitalize
                                       : TextTransform::None;
}

// Shared by RCTText and RCTVirtualText, which both create a ReactText. The box has first call on
// each key, so a key it accepts never reaches the text styles below.
void ApplyText(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& text = dynamic_cast<ReactText&>(object);
    if (text.Box.Apply(key, value)) {
        return;
    }
    // Null takes a style back: the Text around it gives it again.
    auto set = [&](auto& field, auto make) {
        // The field is emptied before the type is looked at, so null leaves it without a value,
        // which is different from holding a default. The make function runs only for a value that
        // is not null, so the converters passed in need not deal with null themselves.
        field.reset();
        if (value.Type() != JSValueType::Null) {
            field = make();
        }
    };
    if (key == "color") {
        set(text.Color, [&] { return ColorOf(value); });
    } else if (key == "fontSize") {
        set(text.FontSize, [&] { return std::clamp(NumberOf(value, 14), 1.0, 1024.0); });
    } else if (key == "fontWeight") {
        set(text.FontWeight, [&] { return FontWeightOf(value); });
    } else if (key == "fontStyle") {
        set(text.FontStyle, [&] {
            return value.AsString() == "italic" ? ui::text::FontStyle::Italic
                                                : ui::text::FontStyle::Normal;
        });
    } else if (key == "fontFamily") {
        set(text.FontFamily, [&] { return value.AsString(); });
    } else if (key == "lineHeight") {
        set(text.LineHeight, [&] { return std::clamp(NumberOf(value, 0), 0.0, 1e4); });
    } else if (key == "letterSpacing") {
        set(text.LetterSpacing, [&] { return std::clamp(NumberOf(value, 0), -1e3, 1e3); });
    } else if (key == "textDecorationLine") {
        set(text.TextDecorationLine, [&] { return TextDecorationOf(value.AsString()); });
    } else if (key == "textDecorationColor") {
        set(text.TextDecorationColor, [&] { return ColorOf(value); });
    } else if (key == "textTransform") {
        set(text.TextTransform, [&] { return TextTransformOf(value.AsString()); });
    } else if (key == "textAlign") {
        // Alignment does not go through set: null is turned into Left by TextAlignOf instead of
        // leaving the field empty.
        text.TextAlign = TextAlignOf(value);
    } else if (key == "numberOfLines") {
        // The clamp comes before the cast because converting a negative or too large double to
        // uint32_t is undefined. For example, -3 becomes 0, and 2.7 is cut to 2.
        text.NumberOfLines = uint32_t(std::clamp(NumberOf(value, 0), 0.0, 1e6));
    }
}

// Applies one key at a time to a text input, both the single-line and the multi-line kind. Unlike
// the styles of a Text, a null here mostly puts back a concrete default, such as DefaultColor, an
// empty placeholder or editable.
void ApplyTextInput(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& input = dynamic_cast<ReactTextInput&>(object);
    if (input.Box.Apply(key, value)) {
        return;
    }
    const bool unset = value.Type() == JSValueType::Null;
    // The update's keys come in name order: the count the script has seen comes before its
    // text.
    if (key == "mostRecentEventCount") {
        // Kept on the input because later keys of the same update, and later updates, pass it to
        // SetText and SetCaret along with their value. Handling "text" ahead of this key would
        // pair the new text with the previous count.
        input.SeenEdits = value.AsInt64();
    } else if (key == "text") {
        input.SetText(value.AsString(), input.SeenEdits);
    } else if (key == "placeholder") {
        input.Placeholder = unset ? std::string() : value.AsString();
    } else if (key == "secureTextEntry") {
        input.SecureTextEntry = value.AsBoolean();
    } else if (key == "editable") {
        // Null means editable again. The test for it comes first, so AsBoolean is not called on
        // null.
        input.Editable = unset || value.AsBoolean();
    } else if (key == "submitBehavior") {
        input.SubmitBehavior = unset ? std::string() : value.AsString();
    } else if (key == "maxLength") {
        // Null gives nullopt, which stays distinct from a limit of 0. The clamp keeps the
        // conversion to size_t defined: -5 becomes 0.
        input.MaxLength =
            unset ? std::nullopt : std::optional(size_t(std::clamp(NumberOf(value, 0), 0.0, 1e9)));
    } else if (key == "autoFocus" && value.AsBoolean()) {
        // A new view's props come before it joins the window, which must learn what holds
        // focus.
        if (auto window = ui::Window::Current()) {
            // The window is handed a strong reference to the input and asked to focus it once
            // shown. Only when there is no current window is focus set directly.
            window->FocusOnceShown(input.get_strong<ReactTextInput>());
        } else {
            input.Focus(ui::FocusState::Programmatic);
        }
    } else if (key == "color") {
        input.Color = unset ? ReactTextInput::DefaultColor : ColorOf(value);
    } else if (key == "placeholderTextColor") {
        input.PlaceholderColor = unset ? ReactTextInput::DefaultPlaceholderColor : ColorOf(value);
    } else if (key == "fontSize") {
        input.FontSize = std::clamp(NumberOf(value, 14), 1.0, 1024.0);
    } else if (key == "textAlign") {
        input.Align = TextAlignOf(value);
    } else if (key == "selection") {
        // {start, end}: the caret goes to its end (a range is not drawn as selected).
        auto const& range = value.AsObject();
        const auto end = range.find("end");
        // Cleared first, so a selection without an "end" leaves no older request behind and does
        // not move the caret.
        input.RequestedCaret.reset();
        if (end != range.end()) {
            // The position is stored as well as passed to SetCaret. By name order "selection"
            // comes before "text", so in an update with both, this runs before the new text is
            // set.
            input.RequestedCaret = size_t(std::clamp(NumberOf(end->second, 0), 0.0, 1e9));
            input.SetCaret(*input.RequestedCaret, input.SeenEdits);
        }
    }
}

// "focus", "blur"; "setTextAndSelection" [seen edits, text or null, start, end].
void TextInputCommand(IInspectable& object, std::string const& command, JSValue const& args) {
    auto& input = dynamic_cast<ReactTextInput&>(object);
    if (command == "setTextAndSelection") {
        auto const& list = args.AsArray();
        // A shorter list is ignored as a whole, because index 3 is read below. Index 2, the start,
        // is not used: the caret goes to the end.
        if (list.size() >= 4) {
            const int64_t seen = list[0].AsInt64();
            if (list[1].Type() == JSValueType::String) {
                // The text is set before the caret, so that the position counts in the new text.
                // With null here the text stays as it is and only the caret may move.
                input.SetText(list[1].AsString(), seen);
            }
            // A negative end, such as -1, leaves the caret alone; the test also keeps it from
            // wrapping to a huge size_t.
            if (list[3].AsInt64() >= 0) {
                input.SetCaret(size_t(list[3].AsInt64()), seen);
            }
        }
    } else if (command == "focus") {
        // Focuses straight away, without the wait for the window that "autoFocus" goes through,
        // since a command is sent to a view that already exists.
        input.Focus(ui::FocusState::Programmatic);
    } else if (command == "blur" && input.FocusState() != ui::FocusState::Unfocused) {
        // ClearFocus acts on the whole window and names no view. The focus check before it keeps a
        // late "blur" to this input from taking focus away from another view.
        if (auto window = input.OwnerWindow()) {
            window->ClearFocus();
        }
    }
}

// Raw text has no box and a single property, so other keys are ignored.
void ApplyRawText(IInspectable& object, std::string const& key, JSValue const& value) {
    if (key == "text") {
        dynamic_cast<RawText&>(object).Text = value.AsString();
    }
}

} // namespace

// Makes a new list on each call. The helper lambdas capture locals by reference, which holds
// because they are used only before the function returns; the factories stored in the kinds
// capture nothing and can outlive it.
std::vector<std::shared_ptr<IViewManager>> CoreViewManagers() {
    using Type = ViewManagerPropertyType;
    const Props viewProps = ViewProps();
    auto text = [](ReactContext const&) -> std::shared_ptr<IInspectable> {
        return std::make_shared<ReactText>();
    };
    // A Text takes a View's properties too: its box, accessibility and pointer events.
    Props textProps = viewProps;
    textProps.insert(textProps.end(), {{u"color", Type::Color},
                                       {u"fontSize", Type::Number},
                                       {u"fontWeight", Type::String},
                                       {u"fontStyle", Type::String},
                                       {u"fontFamily", Type::String},
                                       {u"lineHeight", Type::Number},
                                       {u"letterSpacing", Type::Number},
                                       {u"textDecorationLine", Type::String},
                                       {u"textDecorationColor", Type::Color},
                                       {u"textTransform", Type::String},
                                       {u"textAlign", Type::String},
                                       {u"numberOfLines", Type::Number},
                                       {u"ellipsizeMode", Type::String},
                                       {u"selectable", Type::Boolean}});
    using Create = std::shared_ptr<IInspectable> (*)(ReactContext const&);
    // Builds both text input kinds, so that they share properties, events and commands and differ
    // only in name and factory. Create is a plain function pointer, so a factory passed here
    // cannot capture anything.
    auto textInput = [&](hstring name, Create create) {
        Props props = viewProps;
        // A property added here also needs a branch in ApplyTextInput, unless the box takes it.
        props.insert(props.end(), {{u"text", Type::String},
                                   {u"mostRecentEventCount", Type::Number},
                                   {u"placeholder", Type::String},
                                   {u"placeholderTextColor", Type::Color},
                                   {u"secureTextEntry", Type::Boolean},
                                   {u"editable", Type::Boolean},
                                   {u"maxLength", Type::Number},
                                   {u"autoFocus", Type::Boolean},
                                   {u"submitBehavior", Type::String},
                                   {u"selection", Type::Map},
                                   {u"textAlign", Type::String},
                                   {u"color", Type::Color},
                                   {u"fontSize", Type::Number}});
        return std::make_shared<ViewKindManager>(
            CoreKind{std::move(name),
                     create,
                     std::move(props),
                     &ApplyTextInput,
                     {{u"topSelectionChange", u"onSelectionChange"},
                      {u"topContentSizeChange", u"onContentSizeChange"}},
                     {u"focus", u"blur", u"setTextAndSelection"},
                     &TextInputCommand});
    };
    auto view = [&](hstring name) {
        return std::make_shared<ViewKindManager>(
            CoreKind{std::move(name),
                     [](ReactContext const&) -> std::shared_ptr<IInspectable> {
                         return std::make_shared<ReactView>();
                     },
                     viewProps,
                     &ApplyView,
                     {}});
    };
    return {
        view(u"RCTView"),
        // What a ScrollView scrolls: a View that flexbox lays out at its full size.
        view(u"RCTScrollContentView"),
        std::make_shared<ViewKindManager>(CoreKind{u"RCTText", text, textProps, &ApplyText, {}}),
        std::make_shared<ViewKindManager>(
            CoreKind{u"RCTVirtualText", text, textProps, &ApplyText, {}}),
        std::make_shared<ViewKindManager>(
            CoreKind{u"RCTRawText",
                     [](ReactContext const&) -> std::shared_ptr<IInspectable> {
                         // This kind lists "text" alone and leaves out the view's properties,
                         // matching ApplyRawText, which has no box to give them to.
                         return std::make_shared<RawText>();
                     },
                     {{u"text", Type::String}},
                     &ApplyRawText,
                     {}}),
        textInput(u"RCTSinglelineTextInputView",
                  [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                      // The second constructor argument is all that separates the two factories:
                      // false for the single-line kind, true for the multi-line one.
                      return std::make_shared<ReactTextInput>(context, false);
                  }),
        textInput(u"RCTMultilineTextInputView",
                  [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                      return std::make_shared<ReactTextInput>(context, true);
                  }),
        std::make_shared<ViewKindManager>(SwitchKind(viewProps)),
        std::make_shared<ViewKindManager>(ActivityIndicatorKind(viewProps)),
        std::make_shared<ViewKindManager>(ScrollViewKind(viewProps)),
        std::make_shared<ViewKindManager>(ImageKind(viewProps)),
        std::make_shared<ViewKindManager>(ModalKind(viewProps)),
    };
}

} // namespace platform::react::core
