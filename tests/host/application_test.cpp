// The application as the platform runs it: started, launched or activated, with its
// exported entry points answering while it runs and after it has ended.

#include "ActivateByClassName.h"
#include "App.h"
#include "MainPage.h"
#include "platform/activation/apartment.h"
#include "platform/activation/library_exports.h"
#include "platform/app/launch_options.h"
#include "platform/automation_hooks.h"
#include "platform/dispatcher.h"
#include "platform/error_info.h"
#include "platform/property_value.h"
#include "platform/ui/application_view.h"
#include "platform/ui/frame.h"
#include "platform/ui/window.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Starts the application as `options` say, with `mainLoop` run in place of the window;
// the loop is gone again once the application has ended.
int StartApp(app::LaunchOptions options, std::function<int()> mainLoop) {
    // The options and the loop must be in place before Start, which reads them and returns only
    // once the loop has returned.
    activation::InitializeApartment();
    app::SetLaunchOptions(std::move(options));
    hooks::SetMainLoop(std::move(mainLoop));
    // Start hands back the loop's own return value, so a caller that returns 7 from its loop gets
    // 7 here.
    const int status = ui::Application::Start([](auto&&) { ui::make<Quillet::App>(); });
    // The loops capture their callers' locals by reference, so one left installed could later run
    // against variables that no longer exist.
    hooks::SetMainLoop(nullptr);
    return status;
}

// Looks the content up afresh at each call, so it has to be called while the application runs and
// the window holds its frame.
std::shared_ptr<ui::Frame> WindowFrame() {
    return as<ui::Frame>(ui::Window::Current()->Content());
}

TEST(ApplicationTest, LaunchNavigatesEveryTimeAndALaterActivationNever) {
    // Preferences outlive a launch: start from none, so the size seen is this launch's.
    ui::ApplicationView::PreferredLaunchWindowingMode(ui::ApplicationViewWindowingMode::Auto);
    ui::ApplicationView::PreferredLaunchViewSize({});
    app::LaunchOptions options;
    options.arguments = u"report.pdf";
    std::function<int()> mainLoop = [] {
        auto frame = WindowFrame();
        EXPECT_EQ(frame->NavigationCount(), 1u);
        EXPECT_EQ(frame->CurrentSourcePageType().Name, u"Quillet.MainPage");
        EXPECT_EQ(unbox_value<hstring>(frame->Parameter()), u"report.pdf");
        EXPECT_TRUE(try_as<Quillet::MainPage>(frame->Content()));
        // The preferred launch size, bounded by the headless screen (without a preference,
        // the window would open at the default size).
        EXPECT_NE(ui::ApplicationView::kDefaultLaunchSize, (ui::Size{1280, 800}));
        EXPECT_EQ(ui::Window::Current()->ClientSize(), (ui::Size{1280, 800}));
        EXPECT_EQ(ui::ApplicationView::GetForCurrentView().PreferredMinSize(),
                  (ui::Size{650, 650}));

        // From here the handlers are called directly on the running application, with the window
        // already holding the frame that the launch filled.
        auto application = as<ui::IApplicationOverrides>(ui::Application::Current());
        application->OnActivated(app::ActivatedEventArgs(app::ActivationKind::Protocol,
                                                         app::ApplicationExecutionState::Running));
        EXPECT_EQ(frame->NavigationCount(), 1u) << "the window had content";
        application->OnLaunched(
            app::LaunchActivatedEventArgs(u"", app::ApplicationExecutionState::Running));
        // The count is read through the pointer taken before the second launch, so going from 1 to
        // 2 also shows that the launch reused the frame. Its empty argument string arrives as a
        // boxed empty string, not as a null parameter.
        EXPECT_EQ(frame->NavigationCount(), 2u);
        EXPECT_EQ(unbox_value<hstring>(frame->Parameter()), u"");
        // A status other than zero, so that a Start which dropped the loop's result and returned 0
        // would fail the check below.
        return 7;
    };
    EXPECT_EQ(StartApp(std::move(options), std::move(mainLoop)), 7);
}

// A file activation with its file shows the document as a launch naming it would; any
// other activation into an empty window shows MainPage without a parameter.
TEST(ApplicationTest, AnActivationIntoAnEmptyWindowNavigatesWithItsFileOrNoParameter) {
    // An empty `parameter` means that the frame's parameter must be null, which differs from a
    // boxed empty string.
    struct Case {
        app::ActivationKind kind;
        std::vector<hstring> files;
        std::optional<hstring> parameter;
    };
    // The first case names two files and expects only the first as the parameter; the second is a
    // file activation with no file, which must still navigate, but without a parameter.
    const Case cases[] = {
        {app::ActivationKind::File, {u"/docs/a b.pdf", u"/docs/c.pdf"}, u"/docs/a b.pdf"},
        {app::ActivationKind::File, {}, std::nullopt},
        {app::ActivationKind::Protocol, {}, std::nullopt},
        {app::ActivationKind::Search, {}, std::nullopt},
        {app::ActivationKind::CachedFileUpdater, {}, std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        app::LaunchOptions options;
        options.kind = c.kind;
        options.files = c.files;
        std::function<int()> mainLoop = [&] {
            auto frame = WindowFrame();
            EXPECT_EQ(frame->NavigationCount(), 1u);
            if (c.parameter) {
                EXPECT_EQ(unbox_value<hstring>(frame->Parameter()), *c.parameter);
                // The title takes only the file's name: "/docs/a b.pdf" loses its folder and keeps
                // its space.
                EXPECT_EQ(ui::Window::Current()->Title(), u"a b.pdf \u2014 Quillet");
            } else {
                EXPECT_FALSE(frame->Parameter());
            }
            return 0;
        };
        EXPECT_EQ(StartApp(std::move(options), std::move(mainLoop)), 0);
    }
}

// Each kind of activation reaches its own handler where it has one; a kind's handler
// left to the platform hands it on to the generic one.
TEST(ApplicationTest, EachActivationReachesTheHandlerOfItsKind) {
    // Stands in for the real application and notes each handler that is reached, in order. The
    // file and search handlers then call the base version, whose forwarding to OnActivated adds a
    // second entry.
    class Recording final : public ui::Application, public ui::IComposableOuter {
    public:
        explicit Recording(std::vector<std::string>& heard) : heard_(heard) {}
        // Registration waits for this call because it needs a shared pointer to the finished
        // object, which a constructor cannot have.
        void OnComposed(std::shared_ptr<IInspectable> const& self) override {
            RegisterCurrent(self);
        }
        void OnLaunched(app::LaunchActivatedEventArgs const& args) override {
            heard_.push_back("launched " + to_string(args.Arguments()));
        }
        void OnActivated(app::ActivatedEventArgs const& args) override {
            heard_.push_back("activated " + std::to_string(static_cast<int>(args.Kind())));
        }
        void OnFileActivated(app::ActivatedEventArgs const& args) override {
            // The cast to a reference throws if the arguments are of another type, and at(0)
            // throws on an empty list, so the handler also checks what it is given.
            auto const& file = dynamic_cast<app::FileActivatedEventArgs const&>(args);
            heard_.push_back("file " + to_string(file.FilePaths().at(0)));
            Application::OnFileActivated(args);
        }
        void OnSearchActivated(app::ActivatedEventArgs const& args) override {
            heard_.push_back("search");
            Application::OnSearchActivated(args);
        }
        void OnBackgroundActivated(app::ActivatedEventArgs const&) override {
            heard_.push_back("background");
        }

    private:
        // Refers to the caller's list, which must outlive the application because it is read after
        // Start has returned.
        std::vector<std::string>& heard_;
    };
    using Kind = app::ActivationKind;
    // The number after "activated" is the kind's numeric value. For File, the override first notes
    // "file /a.pdf", then the base handler passes the same arguments on and "activated 3" follows.
    const std::pair<Kind, std::vector<std::string>> cases[] = {
        {Kind::Launch, {"launched a.pdf"}},        {Kind::File, {"file /a.pdf", "activated 3"}},
        {Kind::Search, {"search", "activated 1"}}, {Kind::Protocol, {"activated 4"}},
        {Kind::ShareTarget, {"activated 2"}},      {Kind::FileOpenPicker, {"activated 5"}},
        {Kind::FileSavePicker, {"activated 6"}},   {Kind::CachedFileUpdater, {"activated 7"}},
        {Kind::BackgroundTask, {"background"}},
    };
    for (auto const& [kind, expected] : cases) {
        std::vector<std::string> heard;
        // Every kind gets the same arguments and files, so the expected entries also show which of
        // them each handler receives.
        app::LaunchOptions options;
        options.kind = kind;
        options.arguments = u"a.pdf";
        options.files = {u"/a.pdf"};
        app::SetLaunchOptions(std::move(options));
        activation::InitializeApartment();
        hooks::SetMainLoop([] { return 0; });
        EXPECT_EQ(ui::Application::Start([&](auto&&) { ui::make<Recording>(heard); }), 0);
        hooks::SetMainLoop(nullptr);
        // The whole list is compared, so a handler called twice, out of order or in addition fails
        // the case.
        EXPECT_EQ(heard, expected) << static_cast<int>(kind);
    }
}

// Every root view given the host shows the script's interface, each started on its own:
// a page made through the exported factory, and the page of a second launch.
TEST(ApplicationTest, EveryMainPageShowsTheScriptsInterface) {
    app::LaunchOptions options;
    std::function<int()> mainLoop = [] {
        const auto shows = [](std::shared_ptr<Quillet::MainPage> const& page) {
            return !page->RootView()->VisualChildren().empty();
        };
        auto& dispatcher = Dispatcher::RequireCurrent();
        // Holding the page here keeps it alive after the second launch has put another in the
        // frame.
        auto first = as<Quillet::MainPage>(WindowFrame()->Content());

        std::shared_ptr<activation::IActivationFactory> factory;
        // 16 is the length of the class name in UTF-16 units, without the terminator.
        EXPECT_EQ(DllGetActivationFactory(u"Quillet.MainPage", 16, &factory), hr::ok);
        auto made = as<Quillet::MainPage>(factory->ActivateInstance());
        as<ui::IApplicationOverrides>(ui::Application::Current())
            ->OnLaunched(
                app::LaunchActivatedEventArgs(u"", app::ApplicationExecutionState::Running));
        auto relaunched = as<Quillet::MainPage>(WindowFrame()->Content());
        // Were the page reused, the wait below would be watching two pages and not three.
        EXPECT_NE(relaunched, first);

        EXPECT_TRUE(dispatcher.RunUntil(
            [&] { return shows(first) && shows(made) && shows(relaunched); }, 30s));
        // The wait fails as a whole; these separate checks tell which page stayed empty.
        EXPECT_TRUE(shows(first));
        EXPECT_TRUE(shows(made));
        EXPECT_TRUE(shows(relaunched));
        return 0;
    };
    EXPECT_EQ(StartApp(std::move(options), std::move(mainLoop)), 0);
}

TEST(ApplicationTest, TheProgramServesItsClassesAndMayBeUnloadedOnlyWhenNothingIsAlive) {
    app::LaunchOptions options;
    std::function<int()> mainLoop = [] {
        std::shared_ptr<activation::IActivationFactory> factory;
        EXPECT_EQ(DllGetActivationFactory(u"Quillet.MainPage", 16, &factory), hr::ok);
        auto page = try_as<Quillet::MainPage>(factory->ActivateInstance());
        EXPECT_TRUE(page && page->RootView());
        EXPECT_EQ(DllGetActivationFactory(u"Quillet.XamlMetaDataProvider", 28, &factory), hr::ok);
        EXPECT_TRUE(try_as<ui::markup::IXamlMetadataProvider>(factory->ActivateInstance()));

        // In turn: a class that is not served by name, a served name in the wrong case, and an
        // empty name.
        for (std::u16string_view name : {u"Quillet.App", u"quillet.mainpage", u""}) {
            EXPECT_EQ(DllGetActivationFactory(name.data(), uint32_t(name.size()), &factory),
                      hr::class_not_available);
            // On the first pass `factory` still holds the one from the successful call above, so a
            // refusal has to clear it as well as return the error.
            EXPECT_FALSE(factory);
            EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::class_not_available, hstring(name)}));
        }
        EXPECT_EQ(DllCanUnloadNow(), hr::s_false) << "a page and the application are alive";
        // The window's content and the local pointer both keep pages alive; with both gone, and
        // `factory` emptied by the refusals, the application is what remains.
        ui::Window::Current()->Content(nullptr);
        page.reset();
        EXPECT_EQ(DllCanUnloadNow(), hr::s_false) << "the application is alive";
        return 0;
    };
    // A weak pointer watches the factory without adding an owner, so it expires when the cache
    // lets go.
    std::weak_ptr<activation::IActivationFactory> cached;
    // `inner` copies the original loop before the assignment replaces it; calling `mainLoop` by
    // reference would make the new loop call itself without end.
    mainLoop = [&, inner = mainLoop] {
        // The component library makes a new factory each time: only the program's cache
        // holds this one.
        cached = Quillet::GetActivationFactory(u"Vellum.ReactPackageProvider");
        return inner();
    };
    EXPECT_EQ(StartApp(std::move(options), std::move(mainLoop)), 0);
    // Has to come before the next call, since the DllCanUnloadNow that answers ok is also what
    // empties the cache. The two refusals during the run left it filled.
    EXPECT_FALSE(cached.expired());
    EXPECT_EQ(DllCanUnloadNow(), hr::ok);
    EXPECT_TRUE(cached.expired()) << "the cached factories are released";
}

} // namespace
