#pragma once
// The display through SDL2: it shows the window's element tree as the compositor draws
// it, and runs the UI thread's loop, which sleeps in SDL_WaitEvent until the display or
// the dispatcher has something.

#include "full_screen_switch.h"
#include "platform/imaging/pixel_buffer.h"
#include "platform/ui/compositor.h"
#include "ui/display.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace platform::ui::detail {

class SdlDisplay final : public Display {
public:
    // Null when SDL cannot open the display.
    static std::unique_ptr<Display> Open();
    ~SdlDisplay() override;
    SdlDisplay(SdlDisplay const&) = delete;
    SdlDisplay& operator=(SdlDisplay const&) = delete;

    int Run(Dispatcher& dispatcher, Window& window,
            std::function<std::optional<int>()> const& exitStatus) override;
    bool SetClipboardText(std::string const& text) override;
    std::optional<std::string> ClipboardText() override;

private:
    // How long queued work runs before input is read and a frame drawn, and how often a
    // frame is drawn while work keeps coming.
    static constexpr std::chrono::milliseconds kWorkSlice{8};
    static constexpr std::chrono::milliseconds kFrameInterval{16};

    SdlDisplay() = default;
    void Present(Window& window);

    // Shows the window's pointer shape when it changes.
    void FollowCursor(Window const& window);
    // Takes the window to or from full screen when its state changes.
    void FollowFullScreen(Window const& window);

    SDL_Window* window_ = nullptr;
    std::optional<CoreCursorType> cursorShown_;
    bool fullScreenShown_ = false;
    FullScreenSwitch fullScreen_;
    SDL_Cursor* cursor_ = nullptr;
    Uint32 wakeEvent_ = 0;
    // Set while a wake event is on its way, so that a burst of queued items sends one.
    std::atomic<bool> wakePending_{false};
    // The desktop's scale, which the window is drawn at.
    double scale_ = 1;
    Compositor compositor_;
    imaging::PixelBuffer frame_;
};

} // namespace platform::ui::detail
