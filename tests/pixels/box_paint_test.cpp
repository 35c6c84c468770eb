// The script's boxes on screen: a box draws the same whichever part of it a frame asks
// for, and a box is painted only where its children do not hide it wholly.

#include "platform/dispatcher.h"
#include "platform/react/core/react_view.h"
#include "platform/ui/compositor.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace platform;
using namespace platform::ui;
using platform::react::core::ReactView;

namespace {

constexpr Color kRed{255, 220, 0, 0};
constexpr Color kBlue{255, 0, 0, 200};
constexpr Color kGreen{255, 0, 160, 0};

Color At(imaging::PixelBuffer const& frame, int x, int y) {
    uint8_t const* p = &frame.Bytes[(size_t(y) * frame.Width + size_t(x)) * 4];
    return {255, p[2], p[1], p[0]};
}

imaging::PixelBuffer White(uint32_t width, uint32_t height) {
    imaging::PixelBuffer frame{width, height, imaging::PixelFormat::Bgrx8, {}};
    frame.Bytes.assign(size_t{width} * height * 4, 255);
    return frame;
}

TEST(BoxPaint, ABoxDrawsTheSameWholeOrPieceByPiece) {
    struct Look {
        const char* name;
        Color background;
        Color border;
        double borderWidth;
        double radius;
        double opacity;
    };
    const Look looks[] = {
        {"opaque and square", kBlue, kRed, 0, 0, 1},
        {"rounded with a border", kBlue, kRed, 3, 8, 1},
        {"translucent and rounded", {128, 0, 0, 200}, {200, 220, 0, 0}, 2, 12, 0.7},
        {"a border only", {}, kGreen, 4, 0, 1},
    };
    const imaging::PixelRect bounds{5, 7, 61, 43};
    for (auto const& look : looks) {
        SCOPED_TRACE(look.name);
        ReactView view;
        view.Box = {look.background, look.border, look.borderWidth, look.radius, look.opacity};
        auto whole = White(80, 60);
        view.DrawInto(whole, bounds, {0, 0, 80, 60});
        auto pieces = White(80, 60);
        for (auto const& clip :
             {imaging::PixelRect{0, 0, 33, 21}, imaging::PixelRect{33, 0, 47, 21},
              imaging::PixelRect{0, 21, 17, 39}, imaging::PixelRect{17, 21, 63, 39}}) {
            view.DrawInto(pieces, bounds, clip);
        }
        EXPECT_EQ(whole.Bytes, pieces.Bytes);
        if (look.background.A == 255 && look.opacity == 1) {
            EXPECT_EQ(At(whole, 35, 28), look.background) << "the middle is the background";
        }
        EXPECT_EQ(At(whole, 4, 6), (Color{255, 255, 255, 255})) << "nothing outside the box";
    }
}

// A red panel of 100 x 60 with children at the given rectangles.
struct Child {
    Rect frame;
    Color color;
    double radius = 0;
};

struct Case {
    const char* name;
    std::vector<Child> children;
    // A pixel that must show the panel's red, if any must.
    std::optional<Point> redAt;
};

TEST(BoxPaint, APanelShowsWhereverItsChildrenLeaveAGap) {
    const Case cases[] = {
        {"two children tile it", {{{0, 0, 100, 30}, kBlue}, {{0, 30, 100, 30}, kGreen}}, {}},
        {"side by side", {{{0, 0, 40, 60}, kBlue}, {{40, 0, 60, 60}, kGreen}}, {}},
        {"a row between them",
         {{{0, 0, 100, 29}, kBlue}, {{0, 30, 100, 30}, kGreen}},
         Point{50, 29}},
        {"a column at the right", {{{0, 0, 99, 60}, kBlue}}, Point{99, 10}},
        {"a rounded child's corners", {{{0, 0, 100, 60}, kBlue, 10}}, Point{0, 0}},
        {"a translucent child", {{{0, 0, 100, 60}, {128, 0, 0, 200}}}, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatcher ui;
        auto window = std::make_shared<Window>();
        auto panel = std::make_shared<ReactView>();
        panel->Box.BackgroundColor = kRed;
        for (auto const& child : c.children) {
            auto view = std::make_shared<ReactView>();
            view->Box.BackgroundColor = child.color;
            view->Box.BorderRadius = child.radius;
            view->FlexFrame(child.frame);
            panel->AppendChild(view);
        }
        window->Content(panel);
        window->SetClientSize({100, 60});
        ui.RunUntilIdle();
        Compositor compositor;
        const auto frame = compositor.Render(*window);
        if (c.redAt) {
            EXPECT_EQ(At(frame, int(c.redAt->X), int(c.redAt->Y)), kRed);
        }
        if (c.children.size() == 1 && c.children[0].color.A < 255) {
            const Color blended = At(frame, 50, 30);
            EXPECT_GT(blended.R, 60) << "the red shows through";
            EXPECT_GT(blended.B, 60) << "under the blue";
        }
        size_t red = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 100; ++x) {
                red += At(frame, x, y) == kRed ? 1 : 0;
            }
        }
        EXPECT_EQ(red > 0, c.redAt.has_value());
    }
}

} // namespace
