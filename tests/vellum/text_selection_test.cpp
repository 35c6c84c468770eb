// Selecting text by dragging across the pages, and copying it.
#include "TextSelection.h"
#include "ViewerHarness.h"
#include "platform/pdf/pdf_page.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"

using namespace platform;
using namespace platform::react;
using Strings = std::vector<std::string>;

namespace {

// Two pages at half size, both in view: "The quick fox" and "a fox again" on the first,
// "Second page text" on the second.
class TextSelectionTest : public testing_support::ViewerHarness {
protected:
    void SetUp() override {
        Load(files.WithText("select.pdf", {{"The quick fox", "a fox again"}, {"Second page text"}}),
             {{"scale", 0.5}, {"fitPolicy", -1}, {"textSelection", true}});
        for (size_t page = 0; page < 2; ++page) {
            auto reading = inspect.Pages()[page].pdfPage->GetTextAsync();
            ui.RunUntilIdle();
            texts.push_back(reading.GetResults());
        }
        events->events.clear();
    }

    // The window point a little inside the left edge of the character at `index` of the
    // page's text: where a caret before that character is placed.
    ui::Point Before(size_t page, size_t index) const {
        auto const& box = texts[page].boxes[index];
        return OnPage(page, box.X + 0.5, box.Y + box.Height / 2);
    }

    void Drag(ui::Point from, ui::Point to) {
        window->PointerPressed(from);
        ui.RunUntilIdle();
        window->PointerMoved({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
        window->PointerMoved(to);
        ui.RunUntilIdle();
        window->PointerReleased(to);
        ui.RunUntilIdle();
    }

    size_t SelectionMarks(size_t page) const {
        size_t marks = 0;
        for (auto const& mark : inspect.Pages()[page].image->Marks()) {
            marks += mark.color.B == 255 && mark.color.R < 100;
        }
        return marks;
    }

    std::vector<pdf::PdfPageText> texts;
};

TEST_F(TextSelectionTest, ADragAcrossAPageBreakSelectsInReadingOrderAndCopies) {
    const double offset = inspect.Scroller()->VerticalOffset();
    // From "fox" on the first line to after "Second" on the next page; backwards too.
    for (auto const& [from, to] :
         {std::pair{Before(0, 10), Before(1, 6)}, std::pair{Before(1, 6), Before(0, 10)}}) {
        events->events.clear();
        Drag(from, to);
        EXPECT_EQ(inspect.Scroller()->VerticalOffset(), offset) << "the drag selects, not scrolls";
        EXPECT_EQ(SelectionMarks(0), 2u) << "the rest of the first line, and the second";
        EXPECT_EQ(SelectionMarks(1), 1u);
        Command(u"copySelection", JSValueArray{});
        ui.RunUntilIdle();
        EXPECT_EQ(Messages(), Strings{"selection|fox\na fox again\nSecond"});
        EXPECT_EQ(ui::Clipboard::GetText(), "fox\na fox again\nSecond");
    }

    // Control+C copies too, with the pointer over the pages.
    events->events.clear();
    window->KeyDown(ui::VirtualKey(int32_t(ui::VirtualKey::A) + 2),
                    ui::VirtualKeyModifiers::Control);
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{"selection|fox\na fox again\nSecond"});

    // A press elsewhere ends the selection.
    window->PointerPressed(Before(0, 0));
    window->PointerReleased(Before(0, 0));
    ui.RunUntilIdle();
    EXPECT_EQ(SelectionMarks(0), 0u);
    EXPECT_EQ(SelectionMarks(1), 0u);
}

TEST_F(TextSelectionTest, WithoutTextSelectionADragScrollsAsBefore) {
    Update({{"textSelection", false}});
    ui.RunUntilIdle();
    const double offset = inspect.Scroller()->VerticalOffset();
    Drag(Before(1, 6), Before(0, 10));
    EXPECT_GT(inspect.Scroller()->VerticalOffset(), offset);
    EXPECT_EQ(SelectionMarks(0), 0u);
    events->events.clear();
    Command(u"copySelection", JSValueArray{});
    ui.RunUntilIdle();
    EXPECT_EQ(Messages(), Strings{}) << "nothing selected, nothing copied";
}

TEST(TextCaret, APointFindsTheCaretOnItsLineOrTheNearest) {
    // Two lines of two characters, 10 wide and 20 high, the second line 30 lower.
    pdf::PdfPageText text{U"ab\ncd\n",
                          {{0, 0, 10, 20},
                           {10, 0, 10, 20},
                           {20, 0, 0, 0},
                           {0, 30, 10, 20},
                           {10, 30, 10, 20},
                           {20, 30, 0, 0}}};
    struct Case {
        ui::Point point;
        size_t caret;
    };
    const Case cases[] = {
        {{1, 10}, 0}, {{6, 10}, 1},  {{14, 10}, 1}, {{16, 10}, 2}, {{500, 10}, 2},
        {{1, 40}, 3}, {{16, 40}, 5}, {{6, -50}, 1}, {{6, 900}, 4}, {{6, 24}, 1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Vellum::CaretAt(text, c.point), c.caret) << c.point.X << ", " << c.point.Y;
    }
    EXPECT_EQ(Vellum::CaretAt(pdf::PdfPageText{}, {5, 5}), 0u);
}

} // namespace
