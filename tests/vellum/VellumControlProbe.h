/*
 * Lets tests look at a control's state and, in places, change it. The probe shares ownership of
 * the control and reads its members anew on each call, some handed out by reference and the rest
 * by value. It takes no lock itself.
 */
#pragma once
// Read access to the control's fields for tests.

#include "VellumControl.h"

namespace Vellum {

struct VellumControlProbe {
    explicit VellumControlProbe(std::shared_ptr<VellumControl> c) : control(std::move(c)) {}

    std::shared_ptr<VellumControl> control;

    // The const is the probe's own and does not reach through the pointer, so the scroller, list,
    // lock and pages come back as the control's own objects and follow its changes.
    auto& Scroller() const { return control->PagesScroller; }
    auto& List() const { return control->PagesList; }
    auto& Lock() const { return control->stateLock; }
    auto& Pages() const { return control->pages; }
    std::string const& Path() const { return control->path; }
    std::string const& Password() const { return control->password; }
    int32_t CurrentPage() const { return control->currentPage; }
    int32_t Spacing() const { return control->spacing; }
    double Scale() const { return control->scale; }
    double MinScale() const { return control->minScale; }
    double MaxScale() const { return control->maxScale; }
    bool Horizontal() const { return control->horizontal; }
    bool EnableRTL() const { return control->enableRTL; }
    bool EnablePaging() const { return control->enablePaging; }
    std::optional<double> PendingHorizontal() const { return control->pendingHorizontalOffset; }
    std::optional<double> PendingVertical() const { return control->pendingVerticalOffset; }
    bool MarkupLoaded() const { return control->markupLoaded_; }
    // A reference that can be written: tests assign a smaller budget through it before they load a
    // document.
    size_t& BitmapBudget() const { return control->bitmapBudget_; }
    uint64_t& LookFromBytes() const { return control->lookFromBytes_; }
    static constexpr uint64_t kLookFromBytes = VellumControl::kLookFromBytes;
    DocumentSearch const& Search() const { return control->search_; }
};

} // namespace Vellum
