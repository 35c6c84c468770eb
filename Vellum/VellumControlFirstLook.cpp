#include "FirstLook.h"
#include "FirstPageNote.h"
#include "StripGeometry.h"
#include "VellumControl.h"
#include "platform/pdf/pdf_document.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace Vellum {

using namespace platform;

namespace {

// The most slots the strip gets before the walk has counted the pages: a tree may claim
// any count, and the real strip is laid out once the walk ends in any case.
constexpr uint32_t mostSlots = 100'000;

} // namespace

std::pair<size_t, double> FirstLook::PlaceAt(double offset) const {
    if (!(offset > 0) || slotLength <= 0) {
        return {0, 0};
    }
    const double slot = std::floor(offset / slotLength);
    if (slot >= static_cast<double>(slots.size())) {
        return {slots.size() - 1, 1};
    }
    return {static_cast<size_t>(slot), offset / slotLength - slot};
}

IAsyncOperation<std::shared_ptr<FirstLook>>
VellumControl::ShowFirstLook(std::shared_ptr<storage::StorageFile> file, int32_t fitPolicy,
                             bool singlePage) {
    auto self = get_strong<VellumControl>();
    // A short file's walk ends before a look apart could show anything, and the look
    // opens the file once more: it is for a walk that takes its time.
    auto looking =
        pdf::PdfDocument::LookAtFirstPageAsync(file, to_hstring(password), lookFromBytes_);
    auto seen = co_await looking;
    if (!seen.page) {
        co_return nullptr;
    }
    // The scale the load will give the document, from the same first page.
    const auto size = rotation_.Shown(seen.page->Size());
    const double lookScale =
        FitScale(fitPolicy, size.Width, size.Height, PagesScroller->ViewportWidth(),
                 PagesScroller->ViewportHeight(), spacing)
            .value_or(scale);
    auto image = NewPageImage(0);
    auto look = std::make_shared<FirstLook>(
        PDFPageInfo(image, std::move(seen.page), lookScale, 0.0, rotation_));
    look->first.deviceScale = DeviceScale();
    try {
        auto rendering = RenderQueue::Render(look->first, look->first.BitmapScale());
        co_await rendering;
    } catch (hresult_error const&) {
        // The load renders the page again and reports what fails.
        co_return nullptr;
    }
    if (look->first.RenderScale() != look->first.BitmapScale()) {
        co_return nullptr;
    }

    const uint32_t m = PageMargin(spacing, lookScale);
    const uint32_t width = look->first.scaledWidth;
    const uint32_t height = look->first.scaledHeight;
    const uint32_t count =
        singlePage || enablePaging ? 1 : std::min(seen.claimedPageCount, mostSlots);
    look->slots.reserve(count);
    for (uint32_t i = 1; i < count; ++i) {
        look->slots.push_back(NewPageImage(i));
    }
    std::vector<std::shared_ptr<ui::UIElement>> shown;
    shown.reserve(count);
    for (auto const& slot : look->slots) {
        slot->Margin(ui::ThicknessHelper::FromUniformLength(m));
        slot->Width(width);
        slot->Height(height);
        shown.push_back(slot);
    }
    look->slotLength = (horizontal ? width : height) + 2.0 * m;

    auto& items = PagesList->Items();
    look->replaced.reserve(items.Size());
    for (uint32_t i = 0; i < items.Size(); ++i) {
        look->replaced.push_back(items.GetAt(i));
    }
    look->replacedHorizontalOffset = PagesScroller->HorizontalOffset();
    look->replacedVerticalOffset = PagesScroller->VerticalOffset();
    SetOrientation(horizontal);
    items.ReplaceAll(std::move(shown));
    ScrollTo(0, 0);
    NoteFirstPageShown(*image);
    co_return look;
}

void VellumControl::TakeBackFirstLook(FirstLook& look) {
    PagesList->Items().ReplaceAll(std::move(look.replaced));
    ScrollTo(look.replacedHorizontalOffset, look.replacedVerticalOffset);
}

} // namespace Vellum
