#include "App.h"

#include "ActivateByClassName.h"
#include "ReactPackageProvider.h"
#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/pdf/pdf_document.h"
#include "platform/property_value.h"
#include "platform/ui/application_view.h"
#include "platform/ui/frame.h"
#include "platform/ui/window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Quillet {

using namespace platform;
using platform::react::IReactPackageProvider;

namespace {

// How long a document opened at start waits for the viewer that is to take it.
constexpr auto kWarmDocumentLife = std::chrono::seconds(10);

// The package providers, in the order the script host asks them for their packages. The
// class names are the packages' own: each package registers its provider under it. The
// component library's provider comes once here and once more after the program's own
// package, and the host asks it twice; a view manager registered the second time keeps
// the first registration, so the second asking adds nothing but is harmless.
constexpr std::u16string_view packageProviderClasses[] = {
    u"ReactNativeAsyncStorage.ReactPackageProvider",
    u"DateTimePicker.ReactPackageProvider",
    u"progress_view.ReactPackageProvider",
    u"ReactNativePicker.ReactPackageProvider",
    u"ReactNativeBlobUtil.ReactPackageProvider",
    u"RNDeviceInfoCPP.ReactPackageProvider",
    u"ReactNativeFileViewer.ReactPackageProvider",
    u"RNFS.ReactPackageProvider",
    u"Vellum.ReactPackageProvider",
};

const ui::markup::TypeName mainPageType{u"Quillet.MainPage", ui::markup::TypeKind::Metadata};

// There is no partial start: whatever failed, the process ends here.
[[noreturn]] void EndProcess(std::string const& what) noexcept {
    platform::log::Error("start-up failed: " + what);
    // _Exit runs no destructors or exit handlers and need not flush open streams, so buffered
    // output is written out here first.
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
}

std::string Describe(hresult_error const& error) {
    const std::string standard = to_string(hresult_error(error.code()).message());
    const std::string message = to_string(error.message());
    // The code's standard text always leads; the error's own message follows in parentheses only
    // when it says something else.
    return message == standard ? standard : standard + " (" + message + ")";
}

std::shared_ptr<IReactPackageProvider> ActivateProvider(std::u16string_view className) {
    try {
        return ActivateInstance<IReactPackageProvider>(className);
    } catch (hresult_error const& e) {
        // Caught here rather than in the constructor so that the line names the class. EndProcess
        // does not return, so this path needs no return value.
        EndProcess("cannot activate " + to_string(className) + ": " + Describe(e));
    }
}

} // namespace

App::App() noexcept {
    try {
        base_ = as<react::IReactApplicationFactory>(
                    GetActivationFactory(u"Microsoft.ReactNative.ReactApplication"))
                    ->CreateInstance();
        base_->JavaScriptBundleFile(u"index.windows");
        auto settings = base_->InstanceSettings();
        settings->UseDeveloperSupport(false);
        settings->UseLiveReload(false);
        settings->UseDirectDebugger(false);
        auto providers = base_->PackageProviders();
        for (auto className : packageProviderClasses) {
            providers->Append(ActivateProvider(className));
        }
        providers->Append(MakeShared<ReactPackageProvider>());
        providers->Append(ActivateProvider(u"Vellum.ReactPackageProvider"));
    } catch (hresult_error const& e) {
        EndProcess(Describe(e));
    } catch (std::exception const& e) {
        EndProcess(e.what());
    }
}

void App::NavigateToMainPage(std::optional<hstring> arguments) {
    launchArguments_ = arguments.value_or(hstring());
    auto frame = as<ui::Frame>(ui::Window::Current()->Content());
    frame->Navigate(mainPageType, arguments ? box_value(*arguments) : nullptr);
}

void App::OnComposed(std::shared_ptr<IInspectable> const& self) {
    base_->Compose(self);
}

void App::OnLaunched(app::LaunchActivatedEventArgs const& args) {
    base_->OnLaunched(args);
    // A document opened at start that no viewer has taken by then is not kept.
    Dispatcher::RequireCurrent().PostAt(Dispatcher::Clock::now() + kWarmDocumentLife,
                                        [] { pdf::PdfDocument::DropWarmStart(); });
    NavigateToMainPage(args.Arguments());
    if (auto window = ui::Window::Current()) {
        window->Title(WindowTitleFor(args.Arguments()));
    }
    auto& view = ui::ApplicationView::GetForCurrentView();
    view.SetPreferredMinSize({650, 650});
    ui::ApplicationView::PreferredLaunchViewSize({8000, 8000});
    ui::ApplicationView::PreferredLaunchWindowingMode(
        ui::ApplicationViewWindowingMode::PreferredLaunchViewSize);
}

hstring App::WindowTitleFor(hstring const& arguments) {
    // The default script opens the arguments as a document's path, or its sample.
    std::u16string_view document = arguments;
    // Both separators count: "C:\docs\a.pdf" and "docs/a.pdf" give "a.pdf". A path ending in a
    // separator leaves nothing, so it gets the sample's name, as empty arguments do.
    if (const auto slash = document.find_last_of(u"/\\"); slash != document.npos) {
        document.remove_prefix(slash + 1);
    }
    return (document.empty() ? hstring(u"sample.pdf") : hstring(document)) + u" \u2014 Quillet";
}

void App::OnActivated(app::ActivatedEventArgs const& args) {
    auto window = ui::Window::Current();
    const bool hadContent = window && window->Content();
    base_->OnActivated(args);
    if (!hadContent && ui::Window::Current()) {
        NavigateToMainPage(std::nullopt);
    }
}

void App::OnFileActivated(app::ActivatedEventArgs const& args) {
    // A document opened with the application from the desktop starts it as one named on
    // its command line would; any other file activation is handled generically.
    auto const* opened = dynamic_cast<app::FileActivatedEventArgs const*>(&args);
    auto window = ui::Window::Current();
    if (opened && !opened->FilePaths().empty() && window && !window->Content()) {
        OnLaunched(app::LaunchActivatedEventArgs(opened->FilePaths().front(),
                                                 args.PreviousExecutionState()));
        return;
    }
    base_->OnFileActivated(args);
}

void App::OnSearchActivated(app::ActivatedEventArgs const& args) {
    base_->OnSearchActivated(args);
}

void App::OnShareTargetActivated(app::ActivatedEventArgs const& args) {
    base_->OnShareTargetActivated(args);
}

void App::OnFileOpenPickerActivated(app::ActivatedEventArgs const& args) {
    base_->OnFileOpenPickerActivated(args);
}

void App::OnFileSavePickerActivated(app::ActivatedEventArgs const& args) {
    base_->OnFileSavePickerActivated(args);
}

void App::OnCachedFileUpdaterActivated(app::ActivatedEventArgs const& args) {
    base_->OnCachedFileUpdaterActivated(args);
}

void App::OnWindowCreated(std::shared_ptr<ui::Window> const& window) {
    base_->OnWindowCreated(window);
    window->Title(u"Quillet");
}

void App::OnBackgroundActivated(app::ActivatedEventArgs const& args) {
    base_->OnBackgroundActivated(args);
}

std::shared_ptr<ui::markup::IXamlType> App::GetXamlType(ui::markup::TypeName const& type) {
    return Provider().GetXamlType(type);
}

std::shared_ptr<ui::markup::IXamlType> App::GetXamlType(hstring const& fullName) {
    return Provider().GetXamlType(fullName);
}

std::vector<ui::markup::XmlnsDefinition> App::GetXmlnsDefinitions() {
    return Provider().GetXmlnsDefinitions();
}

XamlMetaDataProvider& App::Provider() {
    if (!provider_) {
        provider_ = MakeShared<XamlMetaDataProvider>();
    }
    return *provider_;
}

} // namespace Quillet
