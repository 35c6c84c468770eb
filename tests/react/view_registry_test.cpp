// The registry of the script's views: how React Native's renderer's operations build the
// tree and the native views under it, what it refuses, the layout it gives the views and
// which view answers the pointer.

#include "CoreManagerLookup.h"
#include "platform/dispatcher.h"
#include "platform/react/core/react_text_input.h"
#include "platform/react/core/react_view.h"
#include "platform/react/json.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/window.h"
#include "react/views/view_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using namespace platform::react::detail;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr int64_t kRoot = 1;

class ViewRegistryTest : public testing::Test {
protected:
    ViewRegistryTest() {
        window->Content(root);
        window->SetClientSize({200, 100});
        views.AddRoot(kRoot, root);
    }

    // A View with these properties (as JSON).
    void View(int64_t tag, std::string const& props = "{}") {
        views.CreateView(tag, "RCTView", kRoot, ParseJson(props));
    }
    // The tags of a view's native children, in the order they are drawn.
    std::vector<int64_t> NativeChildren(int64_t tag) {
        std::vector<int64_t> tags;
        auto panel = try_as<ui::Panel>(views.ElementOf(tag));
        for (auto const& child : panel->Children()) {
            tags.push_back(views.TagOf(child.get()));
        }
        return tags;
    }
    JSValueArray Tags(std::vector<int64_t> const& tags) {
        return JSValueArray(tags.begin(), tags.end());
    }

    Dispatcher ui;
    std::vector<std::tuple<int64_t, std::string, std::string>> events;
    ViewRegistry views{CoreManagerLookup(),
                       [this](int64_t tag, std::string const& name, JSValue payload) {
                           events.emplace_back(tag, name, ToJson(payload));
                       }};
    std::shared_ptr<ReactRootView> root = std::make_shared<ReactRootView>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(ViewRegistryTest, ManageChildrenMovesAddsAndRemovesAtFinalIndices) {
    struct Case {
        const char* name;
        std::vector<int64_t> moveFrom, moveTo, addTags, addAt, removeAt;
        std::vector<int64_t> children;
    };
    // From children 3, 5, 7, 9; 11 and 13 exist without a parent.
    const Case cases[] = {
        {"move the first to the end", {0}, {3}, {}, {}, {}, {5, 7, 9, 3}},
        {"swap the middle two", {1, 2}, {2, 1}, {}, {}, {}, {3, 7, 5, 9}},
        {"insert two", {}, {}, {13, 11}, {4, 1}, {}, {3, 11, 5, 7, 13, 9}},
        {"remove two", {}, {}, {}, {}, {0, 2}, {5, 9}},
        {"remove, move and add at once", {3}, {0}, {11}, {2}, {1}, {9, 3, 11, 7}},
    };
    int64_t base = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on views of its own.
        base += 100;
        auto tags = [&](std::vector<int64_t> list) {
            for (auto& tag : list) {
                tag += base;
            }
            return list;
        };
        View(base + 2);
        for (int64_t tag : {3, 5, 7, 9, 11, 13}) {
            View(base + tag);
        }
        views.SetChildren(kRoot, {base + 2});
        views.SetChildren(base + 2, Tags(tags({3, 5, 7, 9})));
        views.ManageChildren(base + 2, Tags(c.moveFrom), Tags(c.moveTo), Tags(tags(c.addTags)),
                             Tags(c.addAt), Tags(c.removeAt));
        EXPECT_EQ(views.Find(base + 2)->children, tags(c.children));
        EXPECT_EQ(NativeChildren(base + 2), tags(c.children));
        // What was removed is gone, with everything under it.
        for (auto index : c.removeAt) {
            EXPECT_EQ(views.Find(base + std::vector<int64_t>{3, 5, 7, 9}[size_t(index)]), nullptr);
        }
    }
}

TEST_F(ViewRegistryTest, RefusesWhatWouldBreakTheTreeAndChangesNothing) {
    View(3);
    View(5);
    View(7);
    views.SetChildren(kRoot, {3});
    views.SetChildren(3, {5});
    views.CreateView(9, "RCTRawText", kRoot, ParseJson(R"({"text":"a"})"));
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* says;
    };
    const Case cases[] = {
        {"a tag made twice", [&] { View(5); }, "view 5 exists already"},
        {"an unknown class", [&] { views.CreateView(11, "RCTNothing", kRoot, {}); },
         "no view manager is registered as RCTNothing"},
        {"an unknown root", [&] { views.CreateView(11, "RCTView", 21, {}); },
         "made for root 21, which does not exist"},
        {"a view made its own ancestor", [&] { views.ManageChildren(5, {}, {}, {3}, {0}, {}); },
         "has a parent already"},
        {"a view its own child", [&] { views.SetChildren(7, {7}); }, "which lies inside it"},
        {"the same child twice",
         [&] {
             views.SetChildren(7, {9, 9});
         },
         "a child twice"},
        {"a child with a parent", [&] { views.SetChildren(7, {5}); }, "has a parent already"},
        {"children for a text's string", [&] { views.SetChildren(9, {7}); },
         "RCTRawText views hold no children"},
        {"a child that does not exist", [&] { views.SetChildren(7, {99}); },
         "child 99 of view 7 does not exist"},
        {"an index it does not have", [&] { views.ManageChildren(3, {}, {}, {}, {}, {4}); },
         "removes child 4 of view 3"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.act();
            ADD_FAILURE() << "not refused";
        } catch (hresult_error const& e) {
            EXPECT_THAT(to_string(e.message()), HasSubstr(c.says));
        }
        EXPECT_EQ(views.Find(3)->children, std::vector<int64_t>{5});
        EXPECT_TRUE(views.Find(7)->children.empty());
        EXPECT_EQ(views.Find(5)->parent, 3);
    }
}

TEST_F(ViewRegistryTest, ATreeGrowsNoDeeperThanTheLimit) {
    // Chains of views joined in any order still cannot pass the limit.
    int64_t tag = 3;
    View(tag);
    views.SetChildren(kRoot, {tag});
    for (size_t depth = 1; depth < ViewRegistry::kMaxDepth; ++depth) {
        View(tag + 2);
        views.SetChildren(tag, {tag + 2});
        tag += 2;
    }
    View(tag + 2);
    EXPECT_THROW(views.SetChildren(tag, {tag + 2}), hresult_error);
    // A detached chain two deep added at the middle passes it too.
    View(tag + 4);
    views.SetChildren(tag + 2, {tag + 4});
    EXPECT_THROW(views.SetChildren(tag - 2, {tag + 2}), hresult_error);
}

TEST_F(ViewRegistryTest, HiddenViewsLeaveTheirParentAndZIndexOrdersTheRest) {
    View(2);
    View(3, R"({"zIndex": 2})");
    View(5, R"({"display": "none"})");
    View(7);
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3, 5, 7});
    EXPECT_THAT(NativeChildren(2), ElementsAre(7, 3));
    views.UpdateView(5, ParseJson(R"({"display": null, "zIndex": 1})"));
    views.UpdateView(3, ParseJson(R"({"zIndex": null})"));
    EXPECT_THAT(NativeChildren(2), ElementsAre(3, 7, 5));
}

TEST_F(ViewRegistryTest, LayoutPlacesEveryViewAndTellsListenersOfNewFrames) {
    View(2, R"({"flex": 1, "flexDirection": "row", "padding": 10})");
    View(3, R"({"flex": 1, "onLayout": true})");
    View(5, R"({"width": 30, "display": "none", "onLayout": true})");
    View(7, R"({"flex": 3})");
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3, 5, 7});
    window->UpdateLayout();
    EXPECT_EQ(views.Find(3)->frame, (ui::Rect{10, 10, 45, 80}));
    EXPECT_EQ(views.Find(7)->frame, (ui::Rect{55, 10, 135, 80}));
    EXPECT_EQ(views.ElementOf(7)->WindowOrigin(), (ui::Point{55, 10}));
    // Only the view that listens hears of its layout, and only of a new frame.
    using Event = std::tuple<int64_t, std::string, std::string>;
    EXPECT_THAT(events, ElementsAre(Event{3, "topLayout",
                                          R"({"layout":{"height":80.0,"width":45.0,"x":10.0,)"
                                          R"("y":10.0},"target":3})"}));
    events.clear();
    window->SetClientSize({200, 100});
    window->UpdateLayout();
    EXPECT_TRUE(events.empty());
    views.UpdateView(5, ParseJson(R"({"display": "flex"})"));
    window->UpdateLayout();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<0>(events[0]), 3);
    EXPECT_EQ(std::get<0>(events[1]), 5);
}

TEST_F(ViewRegistryTest, ThePointerFindsTheDeepestViewThatTakesPointerEvents) {
    // A row of two: the left one holds a child; the right one is over a third (absolute).
    View(2, R"({"flex": 1, "flexDirection": "row"})");
    View(3, R"({"flex": 1})");
    View(5, R"({"width": 20, "height": 20})");
    View(7, R"({"flex": 1})");
    View(9, R"({"position": "absolute", "left": 150, "top": 0, "width": 50, "height": 50,
                "zIndex": -1})");
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3, 7, 9});
    views.SetChildren(3, {5});
    window->UpdateLayout();
    struct Case {
        const char* pointerEvents;
        int64_t on; // the view that gets it
        ui::Point at;
        int64_t found;
    };
    const Case cases[] = {
        {"auto", 3, {10, 10}, 5},     {"auto", 3, {50, 50}, 3},     {"none", 3, {10, 10}, 2},
        {"box-only", 3, {10, 10}, 3}, {"box-none", 3, {50, 50}, 2}, {"box-none", 3, {10, 10}, 5},
        {"auto", 7, {160, 10}, 7}, // over 9, which lies below it
        {"none", 7, {160, 10}, 9},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.pointerEvents) + " on " + std::to_string(c.on));
        views.UpdateView(c.on, JSValueObject{{"pointerEvents", c.pointerEvents}});
        window->UpdateLayout();
        EXPECT_EQ(views.ViewAt(kRoot, c.at), c.found);
        views.UpdateView(c.on, JSValueObject{{"pointerEvents", nullptr}});
    }
}

// Through what the style does to a view as a whole: a transform moves where it takes the
// pointer, and overflow: hidden cuts away what reaches outside it.
TEST_F(ViewRegistryTest, ThePointerFindsViewsThroughTheirTransformsAndClips) {
    View(2, R"({"flex": 1})");
    View(3, R"({"position": "absolute", "left": 0, "top": 0, "width": 40, "height": 40,
                "transform": [{"translateX": 100}]})");
    View(5, R"({"position": "absolute", "left": 50, "top": 50, "width": 20, "height": 20,
                "overflow": "hidden"})");
    View(7, R"({"width": 40, "height": 40})");
    // 20 wide and 40 high, turned a quarter about its centre (160, 70): 40 wide, 20 high.
    View(9, R"({"position": "absolute", "left": 150, "top": 50, "width": 20, "height": 40,
                "transform": [{"rotate": "90deg"}]})");
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3, 5, 9});
    views.SetChildren(5, {7});
    window->UpdateLayout();
    struct Case {
        const char* name;
        ui::Point at;
        int64_t found;
    };
    const Case cases[] = {
        {"where it moved to", {110, 10}, 3},
        {"where it was", {10, 10}, 2},
        {"a child within the clip", {60, 60}, 7},
        {"a child cut away", {80, 80}, 2},
        {"the turned view's new extent", {143, 70}, 9},
        {"where the turned view no longer reaches", {155, 55}, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(views.ViewAt(kRoot, c.at), c.found);
    }
}

// A layout runs the flexbox pass again only for what changed it: the script's changes to
// the tree, a new size, and a text input's own content as a person types.
TEST_F(ViewRegistryTest, TheTreeIsLaidOutAgainWhenItsContentOrSizeChanges) {
    View(2, R"({"flex": 1})");
    views.CreateView(3, "RCTMultilineTextInputView", kRoot, ParseJson(R"({"fontSize": 14})"));
    View(5, R"({"height": 10})");
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3, 5});
    window->UpdateLayout();
    const double oneLine = views.Find(5)->frame->Y;

    auto input = std::dynamic_pointer_cast<core::ReactTextInput>(views.ElementOf(3));
    ASSERT_TRUE(input->Focus(ui::FocusState::Programmatic));
    window->TextInput("a");
    window->KeyDown(ui::VirtualKey::Enter, ui::VirtualKeyModifiers::None);
    window->TextInput("b");
    window->UpdateLayout();
    const double twoLines = views.Find(5)->frame->Y;
    EXPECT_GT(twoLines, oneLine);

    // Asked again with nothing changed, the views keep their frames.
    window->InvalidateLayout();
    window->UpdateLayout();
    EXPECT_EQ(views.Find(5)->frame->Y, twoLines);

    views.UpdateView(3, ParseJson(R"({"fontSize": 28})"));
    window->UpdateLayout();
    EXPECT_GT(views.Find(5)->frame->Y, twoLines);

    window->SetClientSize({100, 100});
    window->UpdateLayout();
    EXPECT_EQ(views.Find(2)->frame, (ui::Rect{0, 0, 100, 100}));
}

// Space, "+" and "-" typed into a field are its text: the window neither pages the
// scroll view beside it nor zooms. With Control, "+" is the window's again.
TEST_F(ViewRegistryTest, KeysThatTypeInAFocusedFieldNeitherPageNorZoom) {
    View(2, R"({"flex": 1})");
    views.CreateView(3, "RCTSinglelineTextInputView", kRoot, ParseJson(R"({"height": 20})"));
    views.CreateView(5, "RCTScrollView", kRoot, ParseJson(R"({"flex": 1})"));
    View(7, R"({"height": 1000})");
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3, 5});
    views.SetChildren(5, {7});
    window->UpdateLayout();
    auto scroller = try_as<ui::ScrollViewer>(views.ElementOf(5));
    ASSERT_TRUE(scroller);
    int wheels = 0;
    scroller->PointerWheelChanged.add(
        [&](auto const&, ui::PointerRoutedEventArgs& args) { ++wheels, args.Handled = true; });
    auto input = std::dynamic_pointer_cast<core::ReactTextInput>(views.ElementOf(3));
    ASSERT_TRUE(input->Focus(ui::FocusState::Programmatic));
    const std::pair<ui::VirtualKey, const char*> typed[] = {
        {ui::VirtualKey::Space, " "}, {ui::VirtualKey::Add, "+"}, {ui::VirtualKey::Subtract, "-"}};
    for (auto const& [key, text] : typed) {
        window->KeyDown(key, key == ui::VirtualKey::Add ? ui::VirtualKeyModifiers::Shift
                                                        : ui::VirtualKeyModifiers::None);
        window->TextInput(text);
    }
    ui.RunUntilIdle();
    EXPECT_EQ(input->Text(), " +-");
    EXPECT_EQ(scroller->VerticalOffset(), 0);
    EXPECT_EQ(wheels, 0);
    window->KeyDown(ui::VirtualKey::Add, ui::VirtualKeyModifiers::Control);
    EXPECT_EQ(wheels, 1);
}

// A Text's nested Texts are spans of its paragraph, not elements: the pointer finds the
// one whose text lies under it, and pointerEvents passes them over as it does views.
TEST_F(ViewRegistryTest, ThePointerOverATextFindsTheNestedTextUnderIt) {
    View(2, R"({"flex": 1, "alignItems": "flex-start"})");
    // "aaa " <5>"bbb " <7>"ccc"</7></5> " eee", in a Text wider than its text.
    views.CreateView(3, "RCTText", kRoot, ParseJson(R"({"width": 300})"));
    views.CreateView(5, "RCTVirtualText", kRoot, {});
    views.CreateView(7, "RCTVirtualText", kRoot, {});
    const char* texts[] = {"aaa ", "bbb ", "ccc", " eee"};
    for (int64_t n = 0; n < 4; ++n) {
        views.CreateView(11 + n, "RCTRawText", kRoot, JSValueObject{{"text", texts[n]}});
    }
    views.SetChildren(kRoot, {2});
    views.SetChildren(2, {3});
    views.SetChildren(3, {11, 5, 14});
    views.SetChildren(5, {12, 7});
    views.SetChildren(7, {13});
    window->UpdateLayout();
    // The middle of each piece of text, measured on its own.
    ui::text::TextLayout paragraph(
        {{.Text = "aaa "}, {.Text = "bbb "}, {.Text = "ccc"}, {.Text = " eee"}});
    auto middle = [&](size_t begin, size_t end) {
        return ui::Point{(paragraph.Caret(begin).X + paragraph.Caret(end).X) / 2, 8};
    };
    const ui::Point a = middle(0, 3), b = middle(4, 7), c = middle(8, 11), e = middle(12, 15);
    const ui::Point past{paragraph.Size().Width + 20, 8};
    struct Case {
        const char* pointerEvents;
        int64_t on;
        ui::Point at;
        int64_t found;
    };
    const Case cases[] = {
        {"auto", 5, a, 3},     {"auto", 5, b, 5}, {"auto", 5, c, 7},     {"auto", 5, e, 3},
        {"auto", 5, past, 3},  {"none", 7, c, 5}, {"box-only", 5, c, 5}, {"box-none", 5, b, 3},
        {"box-none", 5, c, 7}, {"none", 5, c, 3}, {"box-none", 3, a, 2}, {"box-none", 3, b, 5},
        {"none", 3, b, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.pointerEvents) + " on " + std::to_string(c.on) + " at " +
                     std::to_string(c.at.X));
        views.UpdateView(c.on, JSValueObject{{"pointerEvents", c.pointerEvents}});
        window->UpdateLayout();
        EXPECT_EQ(views.ViewAt(kRoot, c.at), c.found);
        views.UpdateView(c.on, JSValueObject{{"pointerEvents", nullptr}});
    }
}

} // namespace
