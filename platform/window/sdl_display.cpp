#include "sdl_display.h"

#include "platform/hresult.h"
#include "platform/log.h"
#include "platform/ui/application_view.h"
#include "sdl_input.h"
#include "x11_scale.h"
#include "x11_title.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform::ui::detail {

namespace {

[[noreturn]] void Fail(std::string const& what) {
    throw hresult_error(hr::fail, to_hstring(what + ": " + SDL_GetError()));
}

// Xlib's default handler for an X error ends the process with status 1. SDL installs its
// own, which calls the one it found when it started, and puts that one back as it quits,
// before it closes its connections. The errors that come late, once the window is gone,
// would then end an application that closed normally: a wakeup SDL sends to the window
// from another connection can reach the server after the window is destroyed, and the
// server's BadWindow is read as SDL closes that connection. So before SDL starts, the
// handler it will find and put back is one that logs the error and goes on.
void LogXErrors() {
    if (std::getenv("DISPLAY") == nullptr) {
        return;
    }
    XSetErrorHandler([](::Display*, XErrorEvent* error) {
        try {
            log::Warn("x11: error " + std::to_string(error->error_code) + " from request " +
                      std::to_string(error->request_code) + " on resource " +
                      std::to_string(error->resourceid));
        } catch (...) {
            // Xlib called this: nothing may leave it.
        }
        return 0;
    });
}

} // namespace

std::unique_ptr<Display> SdlDisplay::Open() {
    // SIGINT and SIGTERM already end the application through its loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Frames are drawn in memory and copied to the window as they are. An accelerated
    // window surface would gain nothing, and to get one SDL destroys the window at its
    // first frame and opens another: a flash, and a window id that no longer exists.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    static const bool logging = (LogXErrors(), true);
    (void)logging;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    std::unique_ptr<SdlDisplay> display(new SdlDisplay);
    // SDL's window sizes and pointer positions are the screen's pixels; the application's
    // are layout units.
    display->scale_ = DesktopScale();
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
        ApplicationView::SetScreenSize({bounds.w / display->scale_, bounds.h / display->scale_});
    }
    return display;
}

SdlDisplay::~SdlDisplay() {
    if (cursor_) {
        SDL_FreeCursor(cursor_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool SdlDisplay::SetClipboardText(std::string const& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<std::string> SdlDisplay::ClipboardText() {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

int SdlDisplay::Run(Dispatcher& dispatcher, Window& window,
                    std::function<std::optional<int>()> const& exitStatus) {
    window.SetRasterizationScale(scale_);
    const Size size = window.ClientSize();
    hstring title = window.Title();
    // A window takes drops while SDL reports dropped files (it marks the window as a
    // target as it makes it). Dropped text is no file: SDL leaves it out.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    // Hidden until its title is set as window managers read it: they read it as they
    // map the window.
    window_ = SDL_CreateWindow(to_string(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, int(size.Width * scale_),
                               int(size.Height * scale_), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        Fail("cannot open a window");
    }
    SetWindowTitle(window_, title);
    // The application's smallest size, within the screen, so that its layout keeps room.
    const Size minimum = ApplicationView::GetForCurrentView().PreferredMinSize();
    const Size screen = ApplicationView::ScreenSize();
    if (minimum.Width > 0 || minimum.Height > 0) {
        auto side = [](double wanted, double room) {
            return std::max(1, int(std::ceil(std::min(wanted, room))));
        };
        SDL_SetWindowMinimumSize(window_, side(minimum.Width * scale_, screen.Width * scale_),
                                 side(minimum.Height * scale_, screen.Height * scale_));
    }
    SDL_ShowWindow(window_);
    // The window manager has the last word on the size.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    window.SetClientSize({width / scale_, height / scale_});

    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ == Uint32(-1)) {
        Fail("cannot register an event");
    }
    dispatcher.SetWakeHook([this] {
        if (!wakePending_.exchange(true)) {
            SDL_Event wake{};
            wake.type = wakeEvent_;
            SDL_PushEvent(&wake);
        }
    });
    struct Unhook {
        Dispatcher& dispatcher;
        ~Unhook() { dispatcher.SetWakeHook(nullptr); }
    } unhook{dispatcher};

    bool frameNeeded = true;
    auto lastFrame = Dispatcher::Clock::time_point();
    SDL_Event event;
    const auto deliver = [&] {
        if (event.type != wakeEvent_ && DeliverInput(event, window)) {
            frameNeeded = true;
        }
    };
    for (;;) {
        // Cleared before the queue is run, so an item queued from here on wakes again.
        wakePending_ = false;
        // Whatever an item did may show: the layout, a bitmap, an offset, a property. The
        // queue runs for one slice at most: work that keeps queueing more (a script
        // updating without pause) must not keep input and frames waiting behind it.
        const auto sliceEnd = Dispatcher::Clock::now() + kWorkSlice;
        bool queueBusy = false;
        while (dispatcher.RunOne()) {
            frameNeeded = true;
            if (Dispatcher::Clock::now() >= sliceEnd) {
                queueBusy = true;
                break;
            }
        }
        if (auto status = exitStatus()) {
            return *status;
        }
        if (window.Title() != title) {
            title = window.Title();
            SetWindowTitle(window_, title);
        }
        FollowFullScreen(window);
        FollowCursor(window);
        // While the queue is busy, a frame at the display's pace, not after every slice.
        const auto now = Dispatcher::Clock::now();
        if (frameNeeded && (!queueBusy || now - lastFrame >= kFrameInterval)) {
            Present(window);
            frameNeeded = false;
            lastFrame = now;
        }
        if (queueBusy) {
            // The input that came meanwhile, without sleeping: the queue has more.
            while (SDL_PollEvent(&event)) {
                deliver();
            }
            continue;
        }
        // Asleep until the display or the dispatcher has something, or a timer comes due.
        int waitMs = -1;
        if (const auto due = dispatcher.NextTimerDue()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*due - Dispatcher::Clock::now());
            waitMs = int(std::clamp<int64_t>(left.count(), 0, 1 << 30));
        }
        if (!SDL_WaitEventTimeout(&event, waitMs)) {
            if (waitMs < 0) {
                Fail("waiting for window events failed");
            }
            continue;
        }
        do {
            deliver();
        } while (SDL_PollEvent(&event));
    }
}

void SdlDisplay::FollowFullScreen(Window const& window) {
    if (window.FullScreen() == fullScreenShown_) {
        return;
    }
    if (!fullScreen_.Set(window_, window.FullScreen())) {
        log::Warn(std::string("ui: the window cannot change to or from full screen: ") +
                  SDL_GetError());
    }
    // Asked once either way: a display that refused is not asked again for each frame.
    fullScreenShown_ = window.FullScreen();
}

void SdlDisplay::FollowCursor(Window const& window) {
    const CoreCursorType wanted = window.PointerCursor();
    if (cursorShown_ == wanted) {
        return;
    }
    const SDL_SystemCursor system = wanted == CoreCursorType::Hand    ? SDL_SYSTEM_CURSOR_HAND
                                    : wanted == CoreCursorType::IBeam ? SDL_SYSTEM_CURSOR_IBEAM
                                                                      : SDL_SYSTEM_CURSOR_ARROW;
    SDL_Cursor* made = SDL_CreateSystemCursor(system);
    if (!made) {
        return;
    }
    SDL_SetCursor(made);
    if (cursor_) {
        SDL_FreeCursor(cursor_);
    }
    cursor_ = made;
    cursorShown_ = wanted;
}

void SdlDisplay::Present(Window& window) {
    compositor_.Render(window, frame_);
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        Fail("the window has no surface");
    }
    // The compositor's bytes are B, G, R, X: a little-endian 0xXXRRGGBB word.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        frame_.Bytes.data(), int(frame_.Width), int(frame_.Height), 32, int(frame_.Stride()),
        SDL_PIXELFORMAT_RGB888);
    if (!source) {
        Fail("cannot wrap a frame");
    }
    const int blitted = SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    if (blitted != 0 || SDL_UpdateWindowSurface(window_) != 0) {
        Fail("cannot show a frame");
    }
    window.FramePresented();
}

} // namespace platform::ui::detail
