#include "VellumControl.h"

#include "LiveAllocator.h"
#include "platform/log.h"
#include "platform/react/js_value.h"
#include "platform/ui/application.h"
#include "platform/ui/brush.h"
#include "platform/ui/image.h"

#include <string>

namespace Vellum {

using namespace platform;
using platform::react::IJSValueReader;

namespace {
constexpr const char16_t* markupUri = u"ms-appx:///Vellum/VellumControl.xaml";
constexpr int32_t scrollerConnection = 2;
constexpr int32_t listConnection = 3;

// A warning for script input refused unread: the script hears nothing of property
// updates and commands, so only the log can say why one did nothing.
void LogRefusal(std::string_view what, hresult_error const& error) {
    log::Warn("vellum: " + std::string(what) + " refused: " + to_string(error.message()));
}
} // namespace

std::shared_ptr<VellumControl> VellumControl::Create(react::ReactContext reactContext) {
    auto control = MakeShared<VellumControl>(std::move(reactContext), ConstructionKey{});
    control->InitializeComponent();
    return control;
}

VellumControl::VellumControl(react::ReactContext context, ConstructionKey)
    : reactContext(std::move(context)) {}

void VellumControl::InitializeComponent() {
    if (markupLoaded_) {
        return;
    }
    markupLoaded_ = true;
    ui::Application::LoadComponent(get_strong<IInspectable>(), markupUri,
                                   ui::ComponentResourceLocation::Nested);
}

void VellumControl::Connect(int32_t connectionId, std::shared_ptr<IInspectable> const& target) {
    // Every handler holds the control weakly and does nothing once it is gone.
    auto weak = get_weak<VellumControl>();
    switch (connectionId) {
    case scrollerConnection: {
        PagesScroller = as<ui::ScrollViewer>(target);
        PagesScroller->SizeChanged.add([weak](auto const&, ui::SizeChangedEventArgs const&) {
            if (auto self = weak.lock()) {
                FireAndForget(self->Refit(), "vellum: fitting the pages to the view's size");
            }
        });
        PagesScroller->PointerWheelChanged.add(
            [weak](auto const&, ui::PointerRoutedEventArgs& args) {
                if (auto self = weak.lock()) {
                    self->OnPointerWheelChanged(args);
                }
            });
        PagesScroller->Tapped.add([weak](auto const&, ui::TappedRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnTapped(args);
            }
        });
        PagesScroller->DoubleTapped.add([weak](auto const&, ui::DoubleTappedRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnDoubleTapped(args);
            }
        });
        // A drag that selects text holds the pointer from its press to its release.
        PagesScroller->PointerPressed.add([weak](auto const&, ui::PointerRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnSelectionPointer(SelectionStep::Press, args);
            }
        });
        PagesScroller->PointerMoved.add([weak](auto const&, ui::PointerRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnSelectionPointer(SelectionStep::Move, args);
            }
        });
        PagesScroller->PointerReleased.add([weak](auto const&, ui::PointerRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnSelectionPointer(SelectionStep::Release, args);
            }
        });
        PagesScroller->PointerHovered.add([weak](auto const&, ui::PointerRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnHover(args.GetPosition(nullptr));
            }
        });
        PagesScroller->KeyDown.add([weak](auto const&, ui::KeyRoutedEventArgs& args) {
            if (auto self = weak.lock()) {
                self->OnKeyDown(args);
            }
        });
        PagesScroller->ViewChanged.add(
            [weak](auto const&, ui::ScrollViewerViewChangedEventArgs const& args) {
                if (auto self = weak.lock()) {
                    self->OnViewChanged(args);
                }
            });
        break;
    }
    case listConnection:
        PagesList = as<ui::ItemsControl>(target);
        PagesList->SizeChanged.add([weak](auto const&, ui::SizeChangedEventArgs const&) {
            if (auto self = weak.lock()) {
                self->OnSizeChanged();
            }
        });
        break;
    default:
        break;
    }
}

std::shared_ptr<ui::IComponentConnector>
VellumControl::GetBindingConnector(int32_t, std::shared_ptr<IInspectable> const&) {
    return nullptr;
}

void VellumControl::UpdateProperties(IJSValueReader& propertyMap) {
    react::JSValueObject map;
    try {
        map = react::ReadObject(propertyMap);
    } catch (hresult_error const& error) {
        // A map the reader refuses (nested too deep) changes nothing.
        LogRefusal("property update", error);
        return;
    }
    try {
        auto update = PropertyUpdate::Read(map);
        if (update.backgroundColor) {
            ApplyBackground(*update.backgroundColor);
        }
        if (update.textSelection) {
            EnableTextSelection(*update.textSelection);
        }
        FireAndForget(ApplyUpdate(std::move(update)), "vellum: a property update");
    } catch (std::exception const& error) {
        // A property update reports nothing to the script and never fails; a failure
        // of the platform here leaves the fields as far as they were applied.
        log::Warn(std::string("vellum: a property update failed: ") + error.what());
    }
}

void VellumControl::SetInvertColors(bool value) {
    invertColors_ = value;
    for (auto& page : pages) {
        page.image->InvertLightness(value);
    }
}

void VellumControl::ApplyBackground(uint32_t argb) {
    const ui::Color color{uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8),
                          uint8_t(argb)};
    if (PagesScroller) {
        PagesScroller->Background(MakeShared<ui::SolidColorBrush>(color));
    }
}

IAsyncAction VellumControl::ApplyUpdate(PropertyUpdate update) {
    auto self = get_strong<VellumControl>();
    // Updates run one at a time in the order they came, each against the state the one
    // before it left, while renders go on beside them.
    // A load still walking the tree of a document this update replaces stops walking it.
    if (walk_ && ((update.path && *update.path != path) ||
                  (update.password && *update.password != password))) {
        walk_->Cancel();
    }
    auto hold = co_await stateLock.LockUpgradeable();
    inForce_.Merge(update);
    if (update.invertColors) {
        SetInvertColors(*update.invertColors);
    }
    refitOnResize_ = update.refitOnResize.value_or(refitOnResize_);
    const LoadedState loaded{path, password, enableRTL, enablePaging, pages.size()};
    if (!NeedsReload(update, loaded)) {
        minScale = update.minScale.value_or(minScale);
        maxScale = update.maxScale.value_or(maxScale);
        bool moved = false;
        if (update.horizontal && *update.horizontal != horizontal) {
            SetOrientation(*update.horizontal);
            moved = true;
        }
        if (update.page) {
            currentPage = *update.page;
            moved = true;
        }
        // A NaN compares unequal, so it counts as a change.
        if (update.scale && !(*update.scale == scale)) {
            zoomedSinceLoad_ = true;
            SetScale(*update.scale, update.spacing.value_or(spacing), !moved);
        }
        if (moved) {
            GoToPage(currentPage);
        }
        if (update.rotation) {
            SetRotation(*update.rotation);
        }
        co_return;
    }

    // The reload keeps its place: nothing queued after it runs first. The preview pass
    // still running gives way to it.
    renders_.EndPreviewPass();
    auto upgrading = stateLock.Upgrade(hold);
    auto exclusive = co_await upgrading;
    const auto settings = ReloadSettings::From(inForce_);
    // The page is where the reader is, not a setting: the same document loaded again (a
    // password, paging or direction) keeps the reader's place, another opens at its first
    // page, unless the update names one.
    if (update.page) {
        currentPage = *update.page;
    } else if (settings.path != path) {
        currentPage = 0;
    }
    path = settings.path;
    password = settings.password;
    scale = settings.scale;
    minScale = settings.minScale;
    maxScale = settings.maxScale;
    spacing = settings.spacing;
    horizontal = settings.horizontal;
    enablePaging = settings.enablePaging;
    enableRTL = settings.enableRTL;
    rotation_ = settings.rotation;
    auto loading = LoadDocument(std::move(exclusive), settings.fitPolicy, settings.singlePage);
    co_await loading;
}

void VellumControl::DispatchCommand(hstring const& commandId, IJSValueReader& commandArgs) {
    react::JSValueArray args;
    try {
        args = react::ReadArray(commandArgs);
    } catch (hresult_error const& error) {
        LogRefusal("command", error);
        return;
    }
    try {
        if (commandId == u"setPage" && !args.empty()) {
            FireAndForget(
                SetPage(static_cast<int32_t>(static_cast<uint32_t>(args[0].AsInt32()) - 1u)),
                "vellum: the setPage command");
        } else if (commandId == u"getOutline") {
            FireAndForget(SendOutline(), "vellum: the getOutline command");
        } else if (commandId == u"getTitle") {
            FireAndForget(SendTitle(), "vellum: the getTitle command");
        } else if (commandId == u"find" && !args.empty()) {
            SearchOptions options;
            if (args.size() > 1 && args[1].Type() == react::JSValueType::Object) {
                auto const& given = args[1].AsObject();
                const auto flag = [&given](char const* name) {
                    const auto found = given.find(name);
                    return found != given.end() && found->second.AsBoolean();
                };
                options.matchCase = flag("matchCase");
                options.wholeWord = flag("wholeWord");
            }
            FireAndForget(Find(to_u32string(args[0].AsString()), options),
                          "vellum: the find command");
        } else if (commandId == u"findNext" || commandId == u"findPrevious") {
            FireAndForget(StepFind(commandId == u"findNext"), "vellum: stepping through matches");
        } else if (commandId == u"findClear") {
            FireAndForget(ClearFind(), "vellum: the findClear command");
        } else if (commandId == u"copySelection") {
            FireAndForget(CopySelection(), "vellum: the copySelection command");
        }
    } catch (std::exception const& error) {
        // Commands report nothing to the script.
        log::Warn("vellum: the " + to_string(commandId) + " command failed: " + error.what());
    }
}

IAsyncAction VellumControl::SetPage(int32_t pageIndex) {
    auto self = get_strong<VellumControl>();
    auto hold = co_await stateLock.LockUpgradeable();
    GoToPage(pageIndex);
}

} // namespace Vellum
