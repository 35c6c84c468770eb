// The application as the platform runs it: started, launched or activated, with its
// exported entry points answering while it runs and after it has ended.

#include "App.h"
#include "MainPage.h"
#include "platform/activation/apartment.h"
#include "platform/activation/library_exports.h"
#include "platform/app/launch_options.h"
#include "platform/error_info.h"
#include "platform/property_value.h"
#include "platform/ui/frame.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The options have to be stored before Start, which runs their mainLoop and returns what it
// returned. The checks of a test therefore sit inside mainLoop, where the window and the
// application exist.
int StartApp(app::LaunchOptions options) {
    activation::InitializeApartment();
    app::SetLaunchOptions(std::move(options));
    return ui::Application::Start([](auto&&) { ui::make<Quillet::App>(); });
}

std::shared_ptr<ui::Frame> WindowFrame() {
    return as<ui::Frame>(ui::Window::Current()->Content());
}

// The navigation count tells the paths apart: the first launch makes it 1, the activation leaves
// it at 1 because the window has content, and a second launch makes it 2 even though the page is
// the same.
TEST(ApplicationTest, LaunchNavigatesEveryTimeAndALaterActivationNever) {
    app::LaunchOptions options;
    options.arguments = u"report.pdf";
    options.mainLoop = [] {
        auto frame = WindowFrame();
        EXPECT_EQ(frame->NavigationCount(), 1u);
        EXPECT_EQ(frame->CurrentSourcePageType().Name, u"Quillet.MainPage");
        EXPECT_EQ(unbox_value<hstring>(frame->Parameter()), u"report.pdf");
        EXPECT_TRUE(try_as<Quillet::MainPage>(frame->Content()));
        // The preferred launch size, bounded by the headless screen.
        EXPECT_EQ(ui::Window::Current()->ClientSize(), (ui::Size{1280, 800}));

        auto application = as<ui::IApplicationOverrides>(ui::Application::Current());
        application->OnActivated(app::ActivatedEventArgs(app::ActivationKind::Protocol,
                                                         app::ApplicationExecutionState::Running));
        EXPECT_EQ(frame->NavigationCount(), 1u) << "the window had content";
        application->OnLaunched(
            app::LaunchActivatedEventArgs(u"", app::ApplicationExecutionState::Running));
        EXPECT_EQ(frame->NavigationCount(), 2u);
        // The second launch had empty arguments, which still arrive as a boxed empty string that
        // replaces "report.pdf".
        EXPECT_EQ(unbox_value<hstring>(frame->Parameter()), u"");
        // A value other than 0 shows that the loop's result really comes back through Start.
        return 7;
    };
    EXPECT_EQ(StartApp(std::move(options)), 7);
}

TEST(ApplicationTest, AnActivationIntoAnEmptyWindowNavigatesWithoutAParameter) {
    app::LaunchOptions options;
    // The kind sends the start through activation instead of launch. The frame is still empty
    // then, so it navigates, but with a null parameter rather than an empty string.
    options.kind = app::ActivationKind::File;
    options.mainLoop = [] {
        auto frame = WindowFrame();
        EXPECT_EQ(frame->NavigationCount(), 1u);
        EXPECT_FALSE(frame->Parameter());
        return 0;
    };
    EXPECT_EQ(StartApp(std::move(options)), 0);
}

TEST(ApplicationTest, TheProgramServesItsClassesAndMayBeUnloadedOnlyWhenNothingIsAlive) {
    app::LaunchOptions options;
    options.mainLoop = [] {
        std::shared_ptr<activation::IActivationFactory> factory;
        // The name's length is passed beside it, in characters: 16 here, and 28 for the provider
        // below.
        EXPECT_EQ(DllGetActivationFactory(u"Quillet.MainPage", 16, &factory), hr::ok);
        auto page = try_as<Quillet::MainPage>(factory->ActivateInstance());
        EXPECT_TRUE(page && page->RootView());
        EXPECT_EQ(DllGetActivationFactory(u"Quillet.XamlMetaDataProvider", 28, &factory), hr::ok);
        EXPECT_TRUE(try_as<ui::markup::IXamlMetadataProvider>(factory->ActivateInstance()));

        // The application's own class, a name in the wrong case and an empty name are all refused.
        // The factory still holds the provider's from above when the loop begins, so the null
        // check also proves that a failing call clears its output.
        for (std::u16string_view name : {u"Quillet.App", u"quillet.mainpage", u""}) {
            EXPECT_EQ(DllGetActivationFactory(name.data(), uint32_t(name.size()), &factory),
                      hr::class_not_available);
            EXPECT_FALSE(factory);
            EXPECT_EQ(GetErrorInfo(), (ErrorInfo{hr::class_not_available, hstring(name)}));
        }
        EXPECT_EQ(DllCanUnloadNow(), hr::s_false) << "a page and the application are alive";
        // Both the window's content and the page made here have to go before the application is
        // the last object alive. It ends with Start, and the call after StartApp then gets ok.
        ui::Window::Current()->Content(nullptr);
        page.reset();
        EXPECT_EQ(DllCanUnloadNow(), hr::s_false) << "the application is alive";
        return 0;
    };
    EXPECT_EQ(StartApp(std::move(options)), 0);
    EXPECT_EQ(DllCanUnloadNow(), hr::ok);
}

} // namespace
