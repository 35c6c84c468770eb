// A screenshot of a real viewer showing page 1 of a generated document, after its full
// render, against MuPDF's own raster of that page at 72 dpi × scale.

#include "VellumViewManager.h"
#include "pdf_fixtures.h"
#include "platform/dispatcher.h"
#include "platform/imaging/encoded_bitmap.h"
#include "platform/pdf/pdf_document.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/react_context.h"
#include "platform/storage/storage_file.h"
#include "platform/ui/compositor.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using imaging::PixelBuffer;

namespace {

// Takes the place of the host that receives the view's events and keeps just the `message` string
// of each, in order of arrival. The arguments come as a function that writes them, so they are run
// into a tree writer and read from the resulting value.
class MessageLog : public react::IReactContext {
public:
    void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const&,
                       react::JSValueArgWriter const& args) override {
        react::JSValueTreeWriter writer;
        args(writer);
        messages.push_back(writer.TakeValue().AsObject().at("message").AsString());
    }
    std::vector<std::string> messages;
};

// Searches depth first, an element before its children, and returns the first match or null. Null
// children are passed over.
std::shared_ptr<ui::UIElement> FindByAutomationName(std::shared_ptr<ui::UIElement> const& element,
                                                    hstring const& name) {
    if (element->AutomationName() == name) {
        return element;
    }
    for (auto const& child : element->VisualChildren()) {
        if (auto found = child ? FindByAutomationName(child, name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Lets the dispatcher finish its queued work and then reads the result, so it suits operations
// that are complete once the dispatcher is idle.
template <class T>
T Await(Dispatcher& ui, IAsyncOperation<T> operation) {
    ui.RunUntilIdle();
    return operation.GetResults();
}

// MuPDF's raster of the page, at the pixel size the viewer gives it.
PixelBuffer Reference(Dispatcher& ui, std::filesystem::path const& path, double scale) {
    auto file = Await(ui, storage::StorageFile::GetFileFromPathAsync(to_hstring(path.string())));
    auto document = Await(ui, pdf::PdfDocument::LoadFromFileWithPasswordAsync(file, u""));
    auto page = document->GetPage(0);
    auto stream = std::make_shared<storage::InMemoryRandomAccessStream>();
    pdf::PdfPageRenderOptions options;
    // The cast drops any fraction. For a page of 612 by 792 the scales used here give whole sizes,
    // such as 459 by 594 at 0.75.
    options.DestinationWidth = static_cast<uint32_t>(page->Size().Width * scale);
    options.DestinationHeight = static_cast<uint32_t>(page->Size().Height * scale);
    Await(ui, page->RenderToStreamAsync(stream, options));
    return imaging::DecodeBitmap(stream->Contents());
}

// Peak signal-to-noise ratio of the frame's pixels at (x, y) against the reference, over
// the colour channels; infinite when they are equal.
double Psnr(PixelBuffer const& frame, int32_t x, int32_t y, PixelBuffer const& reference) {
    double squares = 0;
    for (uint32_t row = 0; row < reference.Height; ++row) {
        // The frame is read as tightly packed rows of four bytes a pixel, starting at (x, y).
        // Nothing is checked here: the caller has to make sure that the reference's rectangle lies
        // inside the frame.
        uint8_t const* shot = &frame.Bytes[(size_t(y + row) * frame.Width + size_t(x)) * 4];
        uint8_t const* want = &reference.Bytes[size_t(row) * reference.Stride()];
        for (uint32_t n = 0; n < reference.Width * 4; ++n) {
            // The fourth byte is alpha and is left out, which is why the mean below divides by
            // three channels a pixel.
            if (n % 4 != 3) {
                const double d = double(shot[n]) - double(want[n]);
                squares += d * d;
            }
        }
    }
    const double mse = squares / (double(reference.Width) * reference.Height * 3);
    // Equal images would divide by zero. Otherwise a mean squared error of 6.5025, for instance,
    // gives 65025 / 6.5025 = 10,000 and so 40 dB.
    return mse == 0 ? std::numeric_limits<double>::infinity()
                    : 10 * std::log10(255.0 * 255.0 / mse);
}

class ScreenshotFidelityTest : public ::testing::TestWithParam<double> {
protected:
    fixtures::PdfFixtures files;
    Dispatcher ui;
};

} // namespace

TEST_P(ScreenshotFidelityTest, PageOneMatchesMupdfsRasterAtTheSameScale) {
    const double scale = GetParam();
    const auto path = files.Document("fidelity.pdf", {{.textLines = 40}, {.textLines = 40}});

    auto log = std::make_shared<MessageLog>();
    auto viewManager = std::make_shared<Vellum::VellumViewManager>();
    viewManager->SetReactContext(react::ReactContext(log));
    auto view = viewManager->CreateView();
    auto window = std::make_shared<ui::Window>();
    window->Content(as<ui::FrameworkElement>(view));
    // 100 pixels more than the page each way, 559 by 694 at 0.75, so that page 1 fits into the
    // frame whole.
    window->SetClientSize(
        {float(std::ceil(612 * scale) + 100), float(std::ceil(792 * scale) + 100)});
    ui.RunUntilIdle();

    react::JSValueTreeReader props(
        react::JSValueObject{{"path", path.string()}, {"scale", scale}, {"fitPolicy", -1}});
    viewManager->UpdateProperties(view, props);
    const auto loaded = [&] {
        for (auto const& message : log->messages) {
            if (message.starts_with("loadComplete")) {
                return true;
            }
        }
        return false;
    };
    // Waits for the message for at most 30 seconds, and prints the messages that did arrive if it
    // does not come.
    ASSERT_TRUE(ui.RunUntil(loaded, std::chrono::seconds(30)))
        << ::testing::PrintToString(log->messages);
    // Work still queued when the message arrives is finished here, before the page's bitmap and
    // size are looked at.
    ui.RunUntilIdle();

    // Null both when no element has the name and when the one found is not an image; the assertion
    // stops the test before it is used.
    auto page = std::dynamic_pointer_cast<ui::Image>(
        FindByAutomationName(window->Content(), u"PDF Page 1"));
    ASSERT_TRUE(page);
    const auto reference = Reference(ui, path, scale);
    // An empty page would match an empty frame perfectly, wherever it was drawn.
    ASSERT_TRUE(std::any_of(reference.Bytes.begin(), reference.Bytes.end(), [](uint8_t value) {
        return value < 64;
    })) << "the page has ink, so that a misplaced screenshot cannot match it";
    // With bitmap, layout size and reference all equal, the page is drawn pixel for pixel, and the
    // comparison is not blurred by scaling.
    ASSERT_EQ(page->Source()->PixelWidth(), reference.Width) << "page 1 has its full render";
    ASSERT_EQ(page->RenderSize(), (ui::Size{float(reference.Width), float(reference.Height)}));
    const auto origin = page->WindowOrigin();
    // Rounds to the nearest whole pixel, halves upwards: 50.5 becomes 51.
    const auto x = static_cast<int32_t>(std::floor(origin.X + 0.5));
    const auto y = static_cast<int32_t>(std::floor(origin.Y + 0.5));

    ui::Compositor compositor;
    const auto frame = compositor.Render(*window);
    // These keep `Psnr` inside the frame's bytes. The signs come first because adding the unsigned
    // width to a negative `x` would wrap around.
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    ASSERT_LE(x + reference.Width, frame.Width);
    ASSERT_LE(y + reference.Height, frame.Height);

    const double psnr = Psnr(frame, x, y, reference);
    RecordProperty("psnr_db", std::isinf(psnr) ? "inf" : std::to_string(psnr));
    // 40 dB allows a root mean square error of 2.55 levels out of 255, small enough that a page
    // shifted against its reference should miss it.
    EXPECT_GE(psnr, 40.0) << "scale " << scale;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenshotFidelityTest, ::testing::Values(1.0, 0.75, 1.5),
                         [](auto const& info) {
                             // Test names cannot hold a decimal point, so 0.75 becomes Scale75.
                             return "Scale" + std::to_string(int(info.param * 100));
                         });
