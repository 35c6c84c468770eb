// The script's Text as the view managers make it: the style properties that reach its
// spans and what nested Texts inherit, its own box around the paragraph, and where
// UIManager says a nested Text lies.

#include "CoreManagerLookup.h"
#include "platform/dispatcher.h"
#include "platform/react/core/react_text.h"
#include "platform/react/json.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/text/text_layout.h"
#include "platform/ui/window.h"
#include "react/modules/native_module_registry.h"
#include "react/modules/ui_manager_module.h"
#include "react/views/view_registry.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::react;
using namespace platform::react::detail;
using namespace platform::ui::text;

namespace {

constexpr int64_t kRoot = 1;

class TextViewTest : public testing::Test {
protected:
    TextViewTest() {
        window->Content(root);
        window->SetClientSize({300, 200});
        views.AddRoot(kRoot, root);
        views.CreateView(2, "RCTView", kRoot,
                         ParseJson(R"({"flex": 1, "alignItems": "flex-start"})"));
        views.SetChildren(kRoot, {2});
    }

    // A Text with these properties (as JSON) in the View, holding `text`.
    std::shared_ptr<core::ReactText> Text(int64_t tag, std::string const& props,
                                          std::string const& text) {
        views.CreateView(tag, "RCTText", kRoot, ParseJson(props));
        views.CreateView(tag + 1, "RCTRawText", kRoot, JSValueObject{{"text", text}});
        views.SetChildren(tag, {tag + 1});
        views.ManageChildren(2, {}, {}, {tag}, {int64_t(views.Find(2)->children.size())}, {});
        window->UpdateLayout();
        return try_as<core::ReactText>(views.Find(tag)->view);
    }

    // The Text drawn alone on white, at its laid-out size.
    imaging::PixelBuffer Drawn(core::ReactText const& text) {
        const auto size = text.RenderSize();
        imaging::PixelBuffer frame{
            uint32_t(size.Width), uint32_t(size.Height), imaging::PixelFormat::Bgrx8, {}};
        frame.Bytes.assign(size_t{frame.Width} * frame.Height * 4, 255);
        const imaging::PixelRect bounds{0, 0, int32_t(frame.Width), int32_t(frame.Height)};
        text.DrawInto(frame, bounds, bounds);
        return frame;
    }

    // A method of UIManager by name, given a tag, and what it calls back with (as JSON).
    std::string Call(std::string const& method, int64_t tag) {
        // The tag, then the number the script calls its callback by.
        const JSValueArray arguments{tag, 1};
        auto const config = modules.RemoteModuleConfig().AsArray().at(0).AsArray();
        auto const& names = config.at(2).AsArray();
        std::string answer;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].AsString() == method) {
                modules.Call({0, int64_t(i), arguments}, [&](int64_t, JSValueArray values) {
                    answer = ToJson(JSValue(std::move(values)));
                });
            }
        }
        return answer;
    }

    Dispatcher ui;
    ViewRegistry::ManagerLookup lookup = CoreManagerLookup();
    ViewRegistry views{lookup, [](int64_t, std::string const&, JSValue) {}};
    JSResponder responder;
    NativeModuleRegistry modules{
        {{u"UIManager",
          UIManagerModule({views, lookup, [] { return std::vector<std::string>{}; }, responder})}}};
    std::shared_ptr<ReactRootView> root = std::make_shared<ReactRootView>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// Where the first pixel of the colour lies, by rows then columns; (-1, -1) when none does.
std::pair<int32_t, int32_t> First(imaging::PixelBuffer const& frame, ui::Color color) {
    for (int32_t y = 0; y < int32_t(frame.Height); ++y) {
        for (int32_t x = 0; x < int32_t(frame.Width); ++x) {
            uint8_t const* p = &frame.Bytes[(size_t(y) * frame.Width + size_t(x)) * 4];
            if (ui::Color{255, p[2], p[1], p[0]} == color) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

uint8_t RedAt(imaging::PixelBuffer const& frame, int32_t x, int32_t y) {
    return frame.Bytes[(size_t(y) * frame.Width + size_t(x)) * 4 + 2];
}

// The leftmost column and the top row of the darkest ink (black text: not the yellow
// background or the red border).
std::pair<int32_t, int32_t> FirstInk(imaging::PixelBuffer const& frame) {
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    for (int32_t y = 0; y < int32_t(frame.Height); ++y) {
        for (int32_t x = 0; x < int32_t(frame.Width); ++x) {
            if (RedAt(frame, x, y) < 64) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    return {left, top};
}

constexpr ui::Color kRed{255, 255, 0, 0};
constexpr ui::Color kYellow{255, 255, 255, 0};

TEST_F(TextViewTest, ATextDrawsItsBoxAndItsParagraphInsideItsPaddingAndBorder) {
    auto plain = Text(3, R"({"fontSize": 20})", "Hi there");
    auto boxed = Text(5,
                      R"({"fontSize": 20, "padding": 8, "borderWidth": 2,
                          "borderColor": 4294901760, "backgroundColor": 4294967040})",
                      "Hi there");
    // The box holds the paragraph as measured, its padding and border around it.
    auto const measured = views.Find(3)->frame->Width;
    EXPECT_EQ(views.Find(5)->frame->Width, measured + 20);
    EXPECT_EQ(views.Find(5)->frame->Height, views.Find(3)->frame->Height + 20);

    const auto bare = Drawn(*plain);
    const auto drawn = Drawn(*boxed);
    EXPECT_EQ(First(drawn, kRed), (std::pair{0, 0}));
    EXPECT_EQ(First(drawn, kYellow), (std::pair{2, 2}));
    // The text moves by the padding and the border, and is laid out in the same line: the
    // same ink, 10 pixels further right and down (black over yellow has white's red).
    const auto [left, top] = FirstInk(bare);
    EXPECT_EQ(FirstInk(drawn), (std::pair{left + 10, top + 10}));
    for (int32_t y = 0; y < int32_t(bare.Height); ++y) {
        for (int32_t x = 0; x < int32_t(bare.Width); ++x) {
            ASSERT_EQ(RedAt(drawn, x + 10, y + 10), RedAt(bare, x, y)) << x << "," << y;
        }
    }
}

TEST_F(TextViewTest, StylesReachTheSpansAndNestedTextsTakeWhatTheyLeaveUnset) {
    auto text = Text(3,
                     R"({"fontFamily": "serif", "fontStyle": "italic", "fontWeight": 700,
                         "lineHeight": 30, "letterSpacing": 1.5,
                         "textDecorationLine": "underline line-through",
                         "textDecorationColor": 4294901760, "textTransform": "uppercase",
                         "color": 4278190335})",
                     "a");
    views.CreateView(5, "RCTVirtualText", kRoot,
                     ParseJson(R"({"fontStyle": "normal", "fontWeight": "300",
                                   "textDecorationLine": "none", "textTransform": "capitalize"})"));
    views.CreateView(6, "RCTRawText", kRoot, JSValueObject{{"text", "b"}});
    views.SetChildren(5, {6});
    views.ManageChildren(3, {}, {}, {5}, {1}, {});
    const ui::Color blue{255, 0, 0, 255};

    auto spans = text->Spans();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0],
              (TextSpan{.Text = "a",
                        .Weight = FontWeight::Bold,
                        .Color = blue,
                        .Style = FontStyle::Italic,
                        .Family = "serif",
                        .LineHeight = 30,
                        .LetterSpacing = 1.5,
                        .Decoration = TextDecoration::Underline | TextDecoration::LineThrough,
                        .DecorationColor = kRed,
                        .Transform = TextTransform::Uppercase}));
    EXPECT_EQ(spans[1], (TextSpan{.Text = "b",
                                  .Weight = FontWeight::Light,
                                  .Color = blue,
                                  .Family = "serif",
                                  .LineHeight = 30,
                                  .LetterSpacing = 1.5,
                                  .DecorationColor = kRed,
                                  .Transform = TextTransform::Capitalize}));

    // Taken back, the outer Text's styles are the defaults again.
    views.UpdateView(3, ParseJson(R"({"fontFamily": null, "fontStyle": null, "fontWeight": null,
                                      "lineHeight": null, "letterSpacing": null,
                                      "textDecorationLine": null, "textDecorationColor": null,
                                      "textTransform": null, "color": null})"));
    EXPECT_EQ(text->Spans()[0], TextSpan{.Text = "a"});

    // The weights the script may name.
    struct Case {
        JSValue weight;
        FontWeight is;
    };
    const Case weights[] = {
        {"normal", FontWeight::Normal},     {"bold", FontWeight::Bold},
        {"100", FontWeight::Thin},          {900, FontWeight::Black},
        {"semibold", FontWeight::SemiBold}, {"ultralight", FontWeight::Thin},
        {"medium", FontWeight::Medium},     {"heavy", FontWeight::ExtraBold},
        {"nonsense", FontWeight::Normal},
    };
    for (auto const& c : weights) {
        views.UpdateView(3, JSValueObject{{"fontWeight", c.weight}});
        EXPECT_EQ(text->Spans()[0].Weight, c.is) << ToJson(c.weight);
    }
}

TEST_F(TextViewTest, UIManagerMeasuresANestedTextByItsFirstCharactersStretchOfLine) {
    // "aaa " <5>"bbb "<7>"ccc"</7></5>, the Text 10 in from the View's corner.
    auto text = Text(3, R"({"padding": 6, "margin": 4})", "aaa ");
    views.CreateView(5, "RCTVirtualText", kRoot, {});
    views.CreateView(6, "RCTRawText", kRoot, JSValueObject{{"text", "bbb "}});
    views.CreateView(7, "RCTVirtualText", kRoot, {});
    views.CreateView(8, "RCTRawText", kRoot, JSValueObject{{"text", "ccc"}});
    views.SetChildren(7, {8});
    views.SetChildren(5, {6, 7});
    views.ManageChildren(3, {}, {}, {5}, {1}, {});
    window->UpdateLayout();
    TextLayout paragraph({{.Text = "aaa "}, {.Text = "bbb "}, {.Text = "ccc"}});
    const double b = paragraph.Caret(4).X;
    const double c = paragraph.Caret(8).X;
    const double end = paragraph.Caret(11).X;
    const double height = paragraph.Size().Height;
    auto json = [](std::vector<double> values) {
        return ToJson(JSValue(JSValueArray(values.begin(), values.end())));
    };
    // In the Text: x, y, width, height; then in the root.
    EXPECT_EQ(Call("measure", 5), json({6 + b, 6, c - b, height, 10 + b, 10}));
    EXPECT_EQ(Call("measure", 7), json({6 + c, 6, end - c, height, 10 + c, 10}));
    EXPECT_EQ(Call("measureInWindow", 7), json({10 + c, 10, end - c, height}));
    // A nested Text that shows nothing is measured as the whole Text.
    views.ManageChildren(7, {}, {}, {}, {}, {0});
    window->UpdateLayout();
    const auto size = text->RenderSize();
    EXPECT_EQ(Call("measure", 7), json({0, 0, size.Width, size.Height, 4, 4}));
}

} // namespace
