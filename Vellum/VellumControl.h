#pragma once
// The native view behind every PDF view the script mounts: a user control whose
// markup supplies a scroll viewer (PagesScroller) around an items control (PagesList)
// holding one image per shown page.

#include "BitmapBudget.h"
#include "DocumentSearch.h"
#include "IVellumControl.h"
#include "LiveObject.h"
#include "PDFPageInfo.h"
#include "PageCache.h"
#include "PropertyUpdate.h"
#include "RenderQueue.h"
#include "TextSelection.h"
#include "platform/async.h"
#include "platform/async_rw_lock.h"
#include "platform/cancellation.h"
#include "platform/pdf/pdf_link.h"
#include "platform/react/react_context.h"
#include "platform/ui/component_connector.h"
#include "platform/ui/items_control.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/user_control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {
class PdfDocument;
struct PdfDestination;
} // namespace platform::pdf
namespace platform::storage {
class StorageFile;
}
namespace platform::ui {
class Image;
}

namespace Vellum {

struct FirstLook;

class VellumControl final : public platform::ui::UserControl,
                            public IVellumControl,
                            public platform::ui::IComponentConnector,
                            public platform::ui::IComponentConnector2,
                            LiveObject {
    struct ConstructionKey {};

public:
    using Lock = platform::AsyncReaderWriterLock;

    // Creates the control and loads its markup, which connects its elements.
    static std::shared_ptr<VellumControl> Create(platform::react::ReactContext reactContext);
    VellumControl(platform::react::ReactContext reactContext, ConstructionKey);

    // IVellumControl
    void UpdateProperties(platform::react::IJSValueReader& propertyMap) override;
    void DispatchCommand(platform::hstring const& commandId,
                         platform::react::IJSValueReader& commandArgs) override;

    // IComponentConnector, IComponentConnector2
    void Connect(int32_t connectionId, std::shared_ptr<IInspectable> const& target) override;
    std::shared_ptr<IComponentConnector>
    GetBindingConnector(int32_t connectionId, std::shared_ptr<IInspectable> const& target) override;

    // Document loading; owns the exclusive hold on stateLock it is given.
    platform::IAsyncAction LoadDocument(Lock::Hold exclusiveHold, int32_t fitPolicy,
                                        bool singlePage);

    // Layout, zoom and navigation; the caller holds stateLock.
    void LayoutPages();
    void ApplyFitPolicy(int32_t fitPolicy, platform::pdf::PdfDocument& document);
    void SetOrientation(bool horizontal);
    void SetScale(double newScale, double newSpacing, bool keepPosition);
    void GoToPage(int32_t pageIndex);
    // Brings the page into view with the point the destination names at the view's
    // top-left, as far as the strip lets it; reports the page change as GoToPage does.
    void GoToDestination(platform::pdf::PdfDestination const& destination);
    void ScrollTo(double horizontalOffset, double verticalOffset);
    void RenderPageInBackground(int32_t pageIndex);
    platform::IAsyncAction RenderVisiblePages(int32_t pageIndex);
    // What is on screen of the page, in the pixels of its bitmap at the scale it needs,
    // where rendering that part first pays: the page shows an older bitmap meanwhile, and
    // that part is at most half of the whole.
    std::optional<platform::imaging::PixelRect> OnScreenPart(PDFPageInfo const& page) const;
    // Counts the page's bitmap, if it shows one, among the stored ones, then drops the
    // bitmaps farthest from the view until they fit in the budget; false when any had
    // to go.
    bool KeepBitmapsWithinBudget(size_t shownPage);

    // Events to the script.
    void SendErrorEvent(std::string_view text);
    void SendLoadCompleteEvent(int32_t pageCount, int32_t width, int32_t height);
    void SendPageChangedEvent(int32_t pageNumber, int32_t pageCount);
    void SendScaleEvent(double scale);
    void SendPageSingleTapEvent(int32_t pageIndex, int32_t x, int32_t y);
    void SendEvent(std::string const& message);

protected:
    // Follows the window's scale: see RenderAtDeviceScale.
    void ArrangeOverride(platform::ui::Size finalSize) override;

private:
    friend struct VellumControlProbe; // tests read the fields

    void InitializeComponent();
    platform::IAsyncAction ApplyUpdate(PropertyUpdate update);
    platform::IAsyncAction ShowDocument(Lock::Hold exclusiveHold,
                                        std::shared_ptr<platform::pdf::PdfDocument> document,
                                        int32_t fitPolicy, bool singlePage,
                                        std::shared_ptr<FirstLook> look);
    // Shows the file's first page (FirstLook.h) while the load walks its page tree; null
    // when it cannot be had before the walk.
    platform::IAsyncOperation<std::shared_ptr<FirstLook>>
    ShowFirstLook(std::shared_ptr<platform::storage::StorageFile> file, int32_t fitPolicy,
                  bool singlePage);
    // Puts back what the list showed before the look, for a load that failed.
    void TakeBackFirstLook(FirstLook& look);
    // The image that shows the page at `index` (zero-based), named for accessibility and
    // drawn dark when the pages are.
    std::shared_ptr<platform::ui::Image> NewPageImage(uint32_t index) const;
    platform::IAsyncAction SetPage(int32_t pageIndex);
    void ApplyBackground(uint32_t argb);
    // Turns every page; the page being read stays in view, and a fit the reader has not
    // zoomed away from is taken again for the turned pages.
    void SetRotation(PageTurn turn);
    void SetInvertColors(bool value);
    // The scale the load's fit policy gives the first page in the view as it is now, while
    // the reader has not zoomed since the load; else nothing.
    std::optional<double> FollowedFit() const;
    // A new size of the view fits the pages to it again, where the fit is followed.
    platform::IAsyncAction Refit();
    // The device pixels a layout unit takes in the control's window (1 outside one).
    double DeviceScale() const;
    // Renders the pages in view again once the window's scale has changed.
    platform::IAsyncAction RenderAtDeviceScale();

    // Outline, links and find.
    platform::IAsyncAction SendOutline();
    platform::IAsyncAction SendTitle();
    // Whether the tap at `inWindow` was on a link, which it then followed.
    platform::IAsyncOperation<bool> FollowLinkAt(platform::ui::Point inWindow);
    platform::IAsyncAction Find(std::u32string text, SearchOptions options);
    platform::IAsyncAction StepFind(bool forward);
    platform::IAsyncAction ClearFind();
    DocumentSearch::Callbacks FindCallbacks();
    // The page's marks: its matches, and what is selected of it.
    void ShowMarks(uint32_t pageIndex);
    void ScrollIntoView(uint32_t pageIndex, MatchBox box);
    // The pointer's shape: a hand over a link.
    void OnHover(platform::ui::Point inWindow);
    // The page's links, or null until they have been read, which this starts.
    std::vector<platform::pdf::PdfLink> const* LinksOf(uint32_t pageIndex);
    platform::IAsyncAction ReadLinks(uint32_t pageIndex);
    // Text selection: a drag over the pages selects, Control+C copies.
    enum class SelectionStep { Press, Move, Release };
    void EnableTextSelection(bool enabled);
    void OnSelectionPointer(SelectionStep step, platform::ui::PointerRoutedEventArgs& args);
    void OnKeyDown(platform::ui::KeyRoutedEventArgs& args);
    // The page under a window point and the point on it, in the page's own pixels.
    std::optional<std::pair<uint32_t, platform::ui::Point>>
    PagePointAt(platform::ui::Point inWindow);
    // The page's text for the selection: null until it has been read, which this starts.
    platform::pdf::PdfPageText const* SelectionText(uint32_t pageIndex);
    platform::IAsyncAction ReadSelectionText(uint32_t pageIndex);
    // Places the selection between the press and the pointer, once both pages' texts are in.
    void UpdateSelection();
    void ClearSelection();
    platform::IAsyncAction CopySelection();
    // Where the page's top-left corner lies in the scroller's content.
    platform::ui::Point PageOrigin(size_t pageIndex);

    void OnViewChanged(platform::ui::ScrollViewerViewChangedEventArgs const& args);
    platform::IAsyncAction TrackViewChange(bool isIntermediate, bool waitTurn = false);
    void OnSizeChanged();
    void OnTapped(platform::ui::TappedRoutedEventArgs& args);
    void OnDoubleTapped(platform::ui::DoubleTappedRoutedEventArgs& args);
    void OnPointerWheelChanged(platform::ui::PointerRoutedEventArgs& args);
    platform::IAsyncAction Tap(platform::ui::Point position, platform::ui::Point inWindow);
    platform::IAsyncAction Zoom(double factor, bool clampToMin);

    bool markupLoaded_ = false;
    std::shared_ptr<platform::ui::ScrollViewer> PagesScroller;
    std::shared_ptr<platform::ui::ItemsControl> PagesList;
    platform::react::ReactContext reactContext;
    Lock stateLock;
    std::string path;
    std::string password;
    int32_t currentPage = 0;
    int32_t spacing = 10;
    double scale = 0.2;
    double minScale = 0.1;
    double maxScale = 3.0;
    bool horizontal = false;
    bool enableRTL = false;
    bool enablePaging = false;
    PageTurn rotation_;
    bool invertColors_ = false;
    bool refitOnResize_ = true;
    // The fit policy of the load, and whether the reader has zoomed since (a zoom by
    // input or by the script's scale): a zoom keeps its scale when the view changes size.
    int32_t fitPolicy_ = -1;
    bool zoomedSinceLoad_ = false;
    // Every setting the script has given, each as it last gave it. React sends only what
    // changed, so a reload takes from here what its update does not carry.
    PropertyUpdate inForce_;
    std::optional<double> pendingHorizontalOffset;
    std::optional<double> pendingVerticalOffset;
    std::vector<PDFPageInfo> pages;
    // Ends the page-tree walk of the load in progress, for an update that replaces it.
    std::optional<platform::CancellationSource> walk_;
    // Files this large or larger have their first page looked at apart while the walk
    // runs: below it, a walk ends at once (a 52-page manual of text is 280 KB).
    static constexpr uint64_t kLookFromBytes = 256 << 10;
    uint64_t lookFromBytes_ = kLookFromBytes;
    // The document the pages are of, for what asks about it as a whole.
    std::shared_ptr<platform::pdf::PdfDocument> document_;
    DocumentSearch search_;
    // The links of the pages the pointer went over last, and where it is.
    PageCache<std::vector<platform::pdf::PdfLink>> links_{16};
    std::optional<platform::ui::Point> hover_;
    bool textSelection_ = false;
    TextSelection selection_;
    // Where the drag that selects began and where it is, while it lasts or since it ended.
    std::optional<std::pair<uint32_t, platform::ui::Point>> selectionAnchor_;
    std::optional<std::pair<uint32_t, platform::ui::Point>> selectionFocus_;
    bool selecting_ = false;
    // The texts the selection has read: the two ends of a drag and those between them
    // on screen, with room to spare.
    PageCache<platform::pdf::PdfPageText> selectionTexts_{32};
    // The pages that show a bitmap, and what all those bitmaps may take.
    std::vector<size_t> pagesWithBitmaps_;
    size_t bitmapBudget_ = kBitmapBudgetBytes;
    RenderQueue renders_{pages, stateLock, *this,
                         [this](size_t shownPage) { return KeepBitmapsWithinBudget(shownPage); }};
};

} // namespace Vellum
