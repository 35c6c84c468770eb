// The text input, of one line and of several: what keys and typed text do to its text and caret,
// the events it sends, focus by tapping, the script's text against edits it has not seen, and what
// it draws.

#include "platform/dispatcher.h"
#include "platform/react/core/react_text_input.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/ui/image.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::ui;
using platform::react::JSValue;
using platform::react::core::ReactTextInput;

namespace {

// Each event as "name text #count".
struct RecordingContext : react::IReactContext {
    // Sorts what the input sends into three lists, so a test can compare one kind of event without
    // the others in between. Key presses leave first; then whatever carries a selection goes to
    // selections; the rest must have a text and an eventCount.
    void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const& eventName,
                       react::JSValueArgWriter const& args) override {
        react::JSValueTreeWriter writer;
        args(writer);
        // Kept as a local because members is a reference into it and is read until the end of the
        // method.
        const JSValue payload = writer.TakeValue();
        auto const& members = payload.AsObject();
        if (eventName == u"topKeyPress") {
            // Ctrl is written before shift, whatever the order they were pressed in, so both held
            // would read as "+ctrl+shift".
            keys.push_back(members.at("key").AsString() +
                           (members.at("ctrlKey").AsBoolean() ? "+ctrl" : "") +
                           (members.at("shiftKey").AsBoolean() ? "+shift" : ""));
            return;
        }
        if (const auto selection = members.find("selection"); selection != members.end()) {
            auto const& range = selection->second.AsObject();
            selections.push_back(std::to_string(range.at("start").AsInt64()) + "-" +
                                 std::to_string(range.at("end").AsInt64()));
            return;
        }
        // An empty text still leaves both spaces around it: focus on an untouched input is
        // recorded as "topFocus  #0".
        events.push_back(to_string(eventName) + " " + members.at("text").AsString() + " #" +
                         std::to_string(members.at("eventCount").AsInt64()));
    }
    std::vector<std::string> events;
    // Each "topSelectionChange" as "start-end", in characters.
    std::vector<std::string> selections;
    // Each "topKeyPress" as its key and the modifiers held ("Enter+shift").
    std::vector<std::string> keys;
};

// A step: typed text, or a key.
struct Step {
    // Ignored as soon as key is anything but None, which is why the key steps in the tables leave
    // it empty.
    std::string typed;
    VirtualKey key = VirtualKey::None;
};

// Events without their count ("name text"): the count goes on from case to case.
std::vector<std::string> WithoutCounts(std::vector<std::string> events) {
    // Cuts at the first " #", so "topChange 42 #2" becomes "topChange 42". A string without the
    // mark stays whole, as find then gives npos. A text in a case must not contain " #" itself, or
    // it would be cut there.
    for (auto& event : events) {
        event = event.substr(0, event.find(" #"));
    }
    return events;
}

// A window with the input on top (30 high) and an image below it.
class TextInputTest : public testing::Test {
protected:
    // The heights add up to the client height, 30 + 100 = 130, so the input covers y from 0 to 30
    // and the image the rest. The taps further down rely on these numbers.
    void SetUp() override {
        input->Height(30);
        below->Height(100);
        stack->AppendChild(input);
        stack->AppendChild(below);
        window->Content(stack);
        window->SetClientSize({200, 130});
        ui.RunUntilIdle();
    }

    // Declared first, so it is constructed before the elements and destroyed after them.
    Dispatcher ui;
    std::shared_ptr<RecordingContext> context = std::make_shared<RecordingContext>();
    // Needs context, which must therefore stay declared above it. The false asks for an input of
    // one line.
    std::shared_ptr<ReactTextInput> input =
        std::make_shared<ReactTextInput>(react::ReactContext(context), false);
    std::shared_ptr<Image> below = std::make_shared<Image>();
    std::shared_ptr<StackPanel> stack = std::make_shared<StackPanel>();
    std::shared_ptr<Window> window = std::make_shared<Window>();

    // Types and presses keys into whatever has the focus, as a keyboard would.
    void Perform(std::vector<Step> const& steps) {
        // Steps go to the window, not to the input, so the focus decides who gets them: after an
        // Enter that lets go of the focus, further steps would no longer edit the input.
        for (auto const& step : steps) {
            if (step.key != VirtualKey::None) {
                window->KeyDown(step.key, VirtualKeyModifiers::None);
            } else {
                window->TextInput(step.typed);
            }
        }
    }
};

// One row of the table below. The last two members have defaults, so a row names them only when it
// needs a limit or a locked input; a row that sets editable must fill maxLength first, with {} for
// no limit.
struct EditCase {
    const char* name;
    std::string start;
    std::vector<Step> steps;
    std::string text;
    size_t caret;
    std::vector<std::string> events;
    std::optional<size_t> maxLength = {};
    bool editable = true;
};

// All rows run on the same input, one after the other, so each has to set the text, caret, limit
// and focus it starts from.
TEST_F(TextInputTest, KeysAndTypedTextEditAtTheCaret) {
    // In the row with "aéb" the caret starts at the end; two steps left put it between "a" and
    // "é", and Delete takes "é", leaving "ab" with the caret at 1. In the row with a maximum of 3,
    // "ab" has room for one more, so "cde" adds just "c" and "f" sends no event.
    const EditCase cases[] = {
        {"typing appends", "", {{"4"}, {"2"}}, "42", 2, {"topChange 4 #1", "topChange 42 #2"}},
        {"Home then typing inserts at the start",
         "ab",
         {{"", VirtualKey::Home}, {"x"}},
         "xab",
         1,
         {"topChange xab #1"}},
        {"Backspace takes a whole character before the caret",
         "hé",
         {{"", VirtualKey::Back}},
         "h",
         1,
         {"topChange h #1"}},
        {"Left steps over a whole character, Delete takes the one after",
         "aéb",
         {{"", VirtualKey::Left}, {"", VirtualKey::Left}, {"", VirtualKey::Delete}},
         "ab",
         1,
         {"topChange ab #1"}},
        {"at the ends, Backspace and Delete change nothing",
         "ab",
         {{"", VirtualKey::Delete}, {"", VirtualKey::Home}, {"", VirtualKey::Back}},
         "ab",
         0,
         {}},
        {"a pasted line break is dropped", "", {{"a\nb\r"}}, "ab", 2, {"topChange ab #1"}},
        {"no more characters than its maximum",
         "ab",
         {{"cde"}, {"f"}},
         "abc",
         3,
         {"topChange abc #1"},
         3},
        {"not editable: typing and keys change nothing",
         "ab",
         {{"c"}, {"", VirtualKey::Back}, {"", VirtualKey::Delete}},
         "ab",
         2,
         {},
         {},
         false},
        {"Enter submits the text and lets go of the focus",
         "7",
         {{"", VirtualKey::Enter}},
         "7",
         1,
         {"topSubmitEditing 7", "topEndEditing 7", "topBlur 7"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to something else first: setting the text it has keeps the caret where it is.
        input->SetText("-", input->EventCount());
        // The input's own count marks the text as an answer to its latest edit, so it is taken.
        // The caret then goes to the end: a row that left "ab" with the caret at 1 is followed by
        // one that needs it at 2, or its first Delete would take the "b".
        input->SetText(c.start, input->EventCount());
        input->MaxLength = c.maxLength;
        input->Editable = c.editable;
        // Asked for in each row, because Enter in a row before may have let go of the focus.
        ASSERT_TRUE(input->Focus(FocusState::Programmatic));
        // Cleared after the focus is taken, so that topFocus and the events of the rows before do
        // not count as results of the steps.
        context->events.clear();
        Perform(c.steps);
        EXPECT_EQ(input->Text(), c.text);
        EXPECT_EQ(input->CaretOffset(), c.caret);
        // Both sides lose their counts, so the "#1" and "#2" written in the table are not
        // compared.
        EXPECT_EQ(WithoutCounts(context->events), WithoutCounts(c.events));
    }
}

// Enter as the script's submitBehavior says, one line or several; several lines keep the
// line ends typed or pasted.
TEST_F(TextInputTest, EnterDoesWhatTheSubmitBehaviorSays) {
    // Like EditCase, but with the kind of input, its submitBehavior and whether the focus stays.
    // An empty behavior stands for the default, which differs between one line and several.
    struct Case {
        const char* name;
        bool multiline;
        std::string behavior;
        std::vector<Step> steps;
        std::string text;
        std::vector<std::string> events;
        bool focused;
        std::optional<size_t> maxLength = {};
    };
    // In the paste of "a\r\nb\rc" the pair "\r\n" counts as one line end and the lone "\r" as
    // another, giving "a\nb\nc" in a single topChange. In the last row "ab" already fills the
    // maximum of 2, so Enter adds nothing and sends nothing, yet the focus stays.
    const Case cases[] = {
        {"one line submits and lets go by default",
         false,
         "",
         {{"a"}, {"", VirtualKey::Enter}},
         "a",
         {"topChange a", "topSubmitEditing a", "topEndEditing a", "topBlur a"},
         false},
        {"one line that only submits keeps the focus",
         false,
         "submit",
         {{"a"}, {"", VirtualKey::Enter}},
         "a",
         {"topChange a", "topSubmitEditing a"},
         true},
        {"several lines start a new line by default",
         true,
         "",
         {{"a"}, {"", VirtualKey::Enter}, {"b"}},
         "a\nb",
         {"topChange a", "topChange a\n", "topChange a\nb"},
         true},
        {"several lines keep pasted line ends, as \\n",
         true,
         "",
         {{"a\r\nb\rc"}},
         "a\nb\nc",
         {"topChange a\nb\nc"},
         true},
        {"several lines that submit and let go",
         true,
         "blurAndSubmit",
         {{"a"}, {"", VirtualKey::Enter}},
         "a",
         {"topChange a", "topSubmitEditing a", "topEndEditing a", "topBlur a"},
         false},
        {"a new line counts toward the maximum",
         true,
         "",
         {{"ab"}, {"", VirtualKey::Enter}},
         "ab",
         {"topChange ab"},
         true,
         2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, since one line or several is chosen in the constructor.
        auto field = std::make_shared<ReactTextInput>(react::ReactContext(context), c.multiline);
        field->Height(30);
        field->SubmitBehavior = c.behavior;
        field->MaxLength = c.maxLength;
        // Takes the place of the field before it in the window, which has to hold the field for
        // the window's keys to reach it.
        stack->ReplaceChildren({field, below});
        ui.RunUntilIdle();
        ASSERT_TRUE(field->Focus(FocusState::Programmatic));
        // All fields share one context, so this also drops what the field before sent late, along
        // with the new one's topFocus.
        context->events.clear();
        Perform(c.steps);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(WithoutCounts(context->events), c.events);
        EXPECT_EQ(field->FocusState() != FocusState::Unfocused, c.focused);
    }
}

// Follows the focus through the window alone: typing before any tap, a tap at y 15 on the input,
// then one at y 80 on the image, which takes no focus itself and leaves the window with none.
TEST_F(TextInputTest, ATapFocusesItAndATapElsewhereTakesFocusAway) {
    window->TextInput("x");
    EXPECT_EQ(input->Text(), "") << "typing without focus edits nothing";

    window->PointerTapped({50, 15});
    EXPECT_EQ(window->FocusedElement(), input);
    window->TextInput("1");
    window->KeyDown(VirtualKey::End, VirtualKeyModifiers::None);
    EXPECT_EQ(input->Text(), "1");

    window->PointerTapped({50, 80});
    EXPECT_EQ(input->FocusState(), FocusState::Unfocused);
    EXPECT_EQ(window->FocusedElement(), nullptr);
    window->TextInput("2");
    EXPECT_EQ(input->Text(), "1");
    // The count rises with the edit and not with focus or blur: 0 at topFocus, 1 from the typed
    // "1" on. The End key shows up nowhere here, as a caret move would go to selections.
    EXPECT_EQ(context->events, (std::vector<std::string>{"topFocus  #0", "topChange 1 #1",
                                                         "topEndEditing 1 #1", "topBlur 1 #1"}));
}

// The number given to SetText is the latest edit the script knows of. After "1" and "2" are typed
// the input stands at 2, so an answer to edit 1 is stale and would wipe out the "2".
TEST_F(TextInputTest, TheScriptsTextWaitsUntilTheScriptHasSeenEveryEdit) {
    ASSERT_TRUE(input->Focus(FocusState::Programmatic));
    window->TextInput("1");
    window->TextInput("2");
    // The script answers the first edit while the second is on its way: not taken.
    input->SetText("1", 1);
    EXPECT_EQ(input->Text(), "12");
    // It answers the second: taken, caret at the end.
    input->SetText("", 2);
    EXPECT_EQ(input->Text(), "");
    // The count is still 2, because text set by the script is not an edit; a second answer with
    // the same number is taken too.
    input->SetText("345", 2);
    EXPECT_EQ(input->Text(), "345");
    EXPECT_EQ(input->CaretOffset(), 3u);
}

// Draws the input by itself into a frame the size of its box in the window, without going through
// the window, so nothing but the input can leave ink.
imaging::PixelBuffer Drawn(ReactTextInput const& input) {
    imaging::PixelBuffer frame{200, 30, imaging::PixelFormat::Bgrx8, {}};
    // White all over: 200 × 30 pixels of 4 bytes make 24,000 bytes of 255. DrawInto adds to this
    // ground.
    frame.Bytes.assign(size_t{200} * 30 * 4, 255);
    input.DrawInto(frame, {0, 0, 200, 30}, {0, 0, 200, 30});
    return frame;
}

// Looks at the first byte of each pixel, blue in Bgrx8. Below 240 counts as ink, so very faint
// edges are left out, and so would be a colour with nearly full blue.
size_t InkedPixels(imaging::PixelBuffer const& frame) {
    size_t inked = 0;
    for (size_t i = 0; i < frame.Bytes.size(); i += 4) {
        inked += frame.Bytes[i] < 240 ? 1 : 0;
    }
    return inked;
}

// The pictures build on one another: the placeholder over an empty text, a secret without focus,
// then the same secret with focus.
TEST_F(TextInputTest, DrawsThePlaceholderBulletsForSecretsAndACaretWhileFocused) {
    input->Placeholder = "Password";
    const auto placeholder = Drawn(*input);
    EXPECT_GT(InkedPixels(placeholder), 0u) << "the placeholder shows while the text is empty";

    input->SecureTextEntry = true;
    input->SetText("abc", input->EventCount());
    const auto secret = Drawn(*input);
    // As long as "abc", so equal pictures mean that the drawing depends on the number of
    // characters and not on which they are.
    input->SetText("xyz", input->EventCount());
    EXPECT_EQ(Drawn(*input).Bytes, secret.Bytes) << "a secret's characters do not show";
    EXPECT_NE(secret.Bytes, placeholder.Bytes);

    ASSERT_TRUE(input->Focus(FocusState::Programmatic));
    const auto focused = Drawn(*input);
    // Both pictures show three hidden characters, so the added ink can come only from the focus.
    EXPECT_GT(InkedPixels(focused), InkedPixels(secret)) << "the caret shows with focus";
}

// The script hears of every move of the caret the person makes, in characters; a selection
// the script gives places the caret, also in text it sets.
TEST_F(TextInputTest, TheScriptHearsWhereTheCaretIsAndPlacesIt) {
    input->SetText("héllo", input->EventCount());
    ASSERT_TRUE(input->Focus(FocusState::Programmatic));
    // Drops what setting the text and taking the focus may have reported, so the list starts with
    // the Home key.
    context->selections.clear();
    window->KeyDown(VirtualKey::Home, VirtualKeyModifiers::None);
    window->KeyDown(VirtualKey::Right, VirtualKeyModifiers::None);
    window->KeyDown(VirtualKey::Right, VirtualKeyModifiers::None);
    window->TextInput("x");
    window->KeyDown(VirtualKey::End, VirtualKeyModifiers::None);
    window->KeyDown(VirtualKey::End, VirtualKeyModifiers::None);
    // Six actions give five entries, as the second End moves nothing. The step over "é" ends at 2
    // although the letter takes two bytes in UTF-8, and the typed "x" moves the caret to 3 of then
    // six characters.
    EXPECT_EQ(context->selections, (std::vector<std::string>{"0-0", "1-1", "2-2", "3-3", "6-6"}));

    // Given before the text it is meant for: in "abcd" the caret lands after "b", so the "-" goes
    // there. At the end, where new text otherwise puts it, the result would be "abcd-".
    input->RequestedCaret = 2;
    input->SetText("abcd", input->EventCount());
    window->TextInput("-");
    EXPECT_EQ(input->Text(), "ab-cd");
}

// Left, centred or right within the box while the text fits it.
TEST_F(TextInputTest, TextAlignPlacesTheTextAcrossTheBox) {
    input->SetText("abc", input->EventCount());
    // Goes column by column from the left, so the first dark pixel found gives the left edge of
    // the text. An empty frame gives -1, which the last check of the test refuses.
    auto firstInkedColumn = [&] {
        const auto frame = Drawn(*input);
        for (int32_t x = 0; x < 200; ++x) {
            for (int32_t y = 0; y < 30; ++y) {
                if (frame.Bytes[(size_t(y) * 200 + size_t(x)) * 4] < 240) {
                    return x;
                }
            }
        }
        return -1;
    };
    using ui::text::TextAlign;
    input->Align = TextAlign::Left;
    const int32_t left = firstInkedColumn();
    input->Align = TextAlign::Center;
    const int32_t centre = firstInkedColumn();
    input->Align = TextAlign::Right;
    const int32_t right = firstInkedColumn();
    EXPECT_LT(left, 5);
    // Centring leaves half of the free width on the left, right alignment all of it. Were the
    // edges at 2 and 180, the centred text would have to start 89 further than the left one; 1 is
    // allowed for rounding.
    EXPECT_NEAR(centre - left, (right - left) / 2, 1);
    EXPECT_GT(right, 150);
}

} // namespace

// Keys that yield no text are heard from KeyDown, typed characters from TextInput; the list
// checked at the end holds both in the order they came.
TEST_F(TextInputTest, TheScriptHearsEachKeyPressedAndEachCharacterTyped) {
    input->SubmitBehavior = "submit"; // Enter keeps the focus
    ASSERT_TRUE(input->Focus(FocusState::Programmatic));
    // A keyboard sends a plain letter as a key and as text: it is heard once.
    window->KeyDown(VirtualKey::A, VirtualKeyModifiers::None);
    // One piece of text with two characters is heard as two keys, "a" and "é".
    window->TextInput("aé");
    // With Control held no text follows, so here the key itself has to be heard.
    window->KeyDown(VirtualKey::A, VirtualKeyModifiers::Control);
    window->KeyDown(VirtualKey::Escape, VirtualKeyModifiers::None);
    window->KeyDown(VirtualKey::Enter, VirtualKeyModifiers::Shift);
    window->KeyDown(VirtualKey::Left, VirtualKeyModifiers::Control);
    // Two past F1 is F3, as the codes of the function keys follow one another.
    window->KeyDown(VirtualKey(int32_t(VirtualKey::F1) + 2), VirtualKeyModifiers::None);
    EXPECT_EQ(context->keys, (std::vector<std::string>{"a", "é", "a+ctrl", "Escape", "Enter+shift",
                                                       "ArrowLeft+ctrl", "F3"}));
}
