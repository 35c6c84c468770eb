#include "platform/ui/application.h"

#include "app/package_file.h"
#include "platform/app/launch_options.h"
#include "platform/app/package.h"
#include "platform/automation_hooks.h"
#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/ui/application_view.h"
#include "platform/ui/screen_scale.h"
#include "platform/ui/window.h"
#include "ui/display.h"
#include "ui/markup/markup_loader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>

namespace platform::ui {

namespace {

struct Running {
    std::mutex mutex;
    std::shared_ptr<IInspectable> application;
    Dispatcher* dispatcher = nullptr;
    bool exitRequested = false;
    int exitStatus = 0;
};

Running& State() {
    static auto* running = new Running;
    return *running;
}

std::atomic<bool> started{false};

// How long a signal to end waits for the UI thread to end the application by itself.
constexpr std::chrono::milliseconds kSignalGrace{100};

void Report(std::string const& text) {
    log::Error(text);
}

// Runs the UI thread's queue until Exit; waiting costs nothing, since Exit wakes it.
int RunUntilExit(Dispatcher& dispatcher) {
    for (;;) {
        {
            std::lock_guard lock(State().mutex);
            if (State().exitRequested) {
                return State().exitStatus;
            }
        }
        dispatcher.RunOne(std::chrono::hours(1));
    }
}

// At most this long of the launch's queued work runs before the display opens.
constexpr std::chrono::milliseconds kLaunchWorkBeforeDisplay{50};

std::optional<int> ExitStatusIfRequested() {
    std::lock_guard lock(State().mutex);
    if (State().exitRequested) {
        return State().exitStatus;
    }
    return std::nullopt;
}

// Hands the process's launch or activation to the application's handler of its kind.
void Activate(IApplicationOverrides& application, app::LaunchOptions const& options) {
    using app::ActivationKind;
    constexpr auto notRunning = app::ApplicationExecutionState::NotRunning;
    const app::ActivatedEventArgs args(options.kind, notRunning);
    switch (options.kind) {
    case ActivationKind::Launch:
        return application.OnLaunched(app::LaunchActivatedEventArgs(options.arguments, notRunning));
    case ActivationKind::File:
        return application.OnFileActivated(app::FileActivatedEventArgs(options.files, notRunning));
    case ActivationKind::Search:
        return application.OnSearchActivated(args);
    case ActivationKind::ShareTarget:
        return application.OnShareTargetActivated(args);
    case ActivationKind::FileOpenPicker:
        return application.OnFileOpenPickerActivated(args);
    case ActivationKind::FileSavePicker:
        return application.OnFileSavePickerActivated(args);
    case ActivationKind::CachedFileUpdater:
        return application.OnCachedFileUpdaterActivated(args);
    case ActivationKind::BackgroundTask:
        return application.OnBackgroundActivated(args);
    case ActivationKind::Protocol:
        break;
    }
    application.OnActivated(args);
}

// The generic handler of the application object, which a kind's own handler falls back to.
void ActivateGenerically(app::ActivatedEventArgs const& args) {
    if (auto application = try_as<IApplicationOverrides>(Application::Current())) {
        application->OnActivated(args);
    }
}

void Launch(IApplicationOverrides& application) {
    Activate(application, app::GetLaunchOptions());
    // The view's preferences take effect when the launch handling is done.
    Window::Current()->SetClientSize(ApplicationView::GetForCurrentView().WindowSizeOnScreen());
}

// The UI thread: the callback, the launch, the loop. Whatever escapes is the
// application's unhandled error: reported, and the exit status is 1.
int RunUiThread(ApplicationInitializationCallback const& callback) {
    Dispatcher dispatcher;
    {
        std::lock_guard lock(State().mutex);
        State().dispatcher = &dispatcher;
    }
    int status = 1;
    try {
        auto const& options = app::GetLaunchOptions();
        const auto mainLoop = hooks::MainLoop();
        auto window = std::make_shared<Window>();
        window->SetClientSize(ApplicationView::ScreenSize());
        // Until a display shows it at the desktop's scale.
        window->SetRasterizationScale(HeadlessScale());
        Window::SetCurrent(window);
        callback({});
        auto application = as<IApplicationOverrides>(Application::Current());
        application->OnWindowCreated(window);
        Launch(*application);
        // The display opens once the launch is under way: connecting to it takes a good part
        // of what starting the script's process takes, and the two overlap. What the launch
        // queued (the root view's load, which starts that process) runs first. The screen
        // then bounds the window the launch asked for.
        std::unique_ptr<detail::Display> display;
        if (!mainLoop && !options.headless) {
            const auto until = Dispatcher::Clock::now() + kLaunchWorkBeforeDisplay;
            while (Dispatcher::Clock::now() < until && dispatcher.RunOne()) {
            }
            display = detail::OpenDisplay();
            if (display) {
                window->SetClientSize(ApplicationView::GetForCurrentView().WindowSizeOnScreen());
            }
        }
        detail::SetCurrentDisplay(display.get());
        struct Forget {
            ~Forget() { detail::SetCurrentDisplay(nullptr); }
        } forget;
        if (mainLoop) {
            status = mainLoop();
        } else if (display) {
            status = display->Run(dispatcher, *window, ExitStatusIfRequested);
        } else {
            status = RunUntilExit(dispatcher);
        }
    } catch (hresult_error const& e) {
        Report(to_string(e.message()));
    } catch (std::exception const& e) {
        Report(e.what());
    }
    {
        std::lock_guard lock(State().mutex);
        State().dispatcher = nullptr;
    }
    // The tree and the application go while the UI thread still has its dispatcher.
    Window::SetCurrent(nullptr);
    std::shared_ptr<IInspectable> application;
    {
        std::lock_guard lock(State().mutex);
        application = std::move(State().application);
    }
    application.reset();
    // Work still in flight holds what it works on; it unwinds here, so that nothing it
    // holds is left behind. What has not started is dropped and what runs is aborted:
    // nobody waits for work whose result nobody will see.
    dispatcher.BeginShutdown();
    dispatcher.RunUntilIdle();
    return status;
}

} // namespace

int Application::Start(ApplicationInitializationCallback callback) {
    if (started.exchange(true)) {
        throw hresult_error(hr::illegal_method_call, u"The application has started already.");
    }
    // SIGINT and SIGTERM end the application through its loop, like closing its
    // window: every thread started from here on leaves them to the thread that waits. A UI
    // thread that does not come round to ending within kSignalGrace (held by work that
    // never yields) is not waited for: the process ends there and then, and the script's
    // processes with it (they die with their parent).
    struct UiEnd {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
    };
    auto uiEnd = std::make_shared<UiEnd>();
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    std::thread waiter([signals, uiEnd] {
        int signal = 0;
        while (sigwait(&signals, &signal) == 0 && signal != SIGUSR1) {
            Exit(128 + signal);
            std::unique_lock lock(uiEnd->mutex);
            if (!uiEnd->changed.wait_for(lock, kSignalGrace, [&] { return uiEnd->ended; })) {
                // Not every stream: the automation's reader holds standard input's lock.
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(128 + signal);
            }
        }
    });

    int status = 1;
    std::thread ui([&] { status = RunUiThread(callback); });
    ui.join();
    {
        std::lock_guard lock(uiEnd->mutex);
        uiEnd->ended = true;
    }
    uiEnd->changed.notify_all();
    pthread_kill(waiter.native_handle(), SIGUSR1);
    waiter.join();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // The process is left as Start found it: another application may start.
    {
        std::lock_guard lock(State().mutex);
        State().exitRequested = false;
        State().exitStatus = 0;
    }
    started = false;
    return status;
}

std::shared_ptr<IInspectable> Application::Current() {
    std::lock_guard lock(State().mutex);
    return State().application;
}

void Application::RegisterCurrent(std::shared_ptr<IInspectable> const& outer) {
    std::lock_guard lock(State().mutex);
    State().application = outer;
}

void Application::Exit(int status) {
    std::lock_guard lock(State().mutex);
    if (State().exitRequested) {
        return;
    }
    State().exitRequested = true;
    State().exitStatus = status;
    if (State().dispatcher) {
        State().dispatcher->Post([] {});
    }
}

bool Application::ExitRequested() {
    std::lock_guard lock(State().mutex);
    return State().exitRequested;
}

int Application::ExitStatus() {
    std::lock_guard lock(State().mutex);
    return State().exitStatus;
}

void Application::OnActivated(app::ActivatedEventArgs const&) {}
void Application::OnLaunched(app::LaunchActivatedEventArgs const&) {}
void Application::OnFileActivated(app::ActivatedEventArgs const& args) {
    ActivateGenerically(args);
}
void Application::OnSearchActivated(app::ActivatedEventArgs const& args) {
    ActivateGenerically(args);
}
void Application::OnShareTargetActivated(app::ActivatedEventArgs const& args) {
    ActivateGenerically(args);
}
void Application::OnFileOpenPickerActivated(app::ActivatedEventArgs const& args) {
    ActivateGenerically(args);
}
void Application::OnFileSavePickerActivated(app::ActivatedEventArgs const& args) {
    ActivateGenerically(args);
}
void Application::OnCachedFileUpdaterActivated(app::ActivatedEventArgs const& args) {
    ActivateGenerically(args);
}
void Application::OnWindowCreated(std::shared_ptr<Window> const&) {}
void Application::OnBackgroundActivated(app::ActivatedEventArgs const&) {}

void Application::LoadComponent(std::shared_ptr<IInspectable> const& component,
                                hstring const& resourceLocator, ComponentResourceLocation) {
    auto root = try_as<UserControl>(component);
    if (!root) {
        throw hresult_error(hr::invalid_parameter, u"Only a user control can load markup.");
    }
    const auto path = app::ResolvePackageUri(resourceLocator);
    if (!path) {
        throw hresult_error(hr::invalid_parameter,
                            u"'" + resourceLocator +
                                u"' names no file of the application package.");
    }
    std::string text;
    try {
        text = app::detail::ReadPackageFile(*path, detail::kLargestMarkup, hr::file_not_found);
    } catch (hresult_error const& e) {
        throw hresult_error(
            e.code(),
            resourceLocator + u": " +
                (e.code() == hr::file_not_found ? hstring(u"the file is missing") : e.message()));
    }
    detail::LoadMarkup(root, text, to_string(resourceLocator));
}

} // namespace platform::ui
