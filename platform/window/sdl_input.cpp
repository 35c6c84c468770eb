/*
 * Turns one SDL event into calls on the window, or into the application's exit, and tells the
 * caller whether a frame is due. DeliverInput switches on the event type; positions pass through
 * At, which divides by the window's scale, and key events through KeyOf and Modifiers. Nothing is
 * kept here between events: click runs and held buttons come from SDL.
 */
#include "sdl_input.h"

#include "platform/storage/file_system_name.h"
#include "platform/ui/application.h"

#include <string_view>
#include <utility>

namespace platform::ui::detail {

namespace {

// SDL's masks cover the left and right key of a pair, so either sets the flag. Lock keys are
// dropped.
VirtualKeyModifiers Modifiers(Uint16 mod) {
    uint32_t flags = 0;
    if (mod & KMOD_CTRL) {
        flags |= uint32_t(VirtualKeyModifiers::Control);
    }
    if (mod & KMOD_ALT) {
        flags |= uint32_t(VirtualKeyModifiers::Menu);
    }
    if (mod & KMOD_SHIFT) {
        flags |= uint32_t(VirtualKeyModifiers::Shift);
    }
    if (mod & KMOD_GUI) {
        flags |= uint32_t(VirtualKeyModifiers::Windows);
    }
    return VirtualKeyModifiers(flags);
}

// Letters map by offset, which needs both enumerations to run in step: SDLK_c is 2 past SDLK_a and
// gives A + 2.
VirtualKey KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return VirtualKey(int32_t(VirtualKey::A) + (code - SDLK_a));
    }
    // SDL numbers F13 and up apart from these twelve, so the offset holds no further.
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return VirtualKey(int32_t(VirtualKey::F1) + (code - SDLK_F1));
    }
    switch (code) {
    case SDLK_BACKSPACE:
        return VirtualKey::Back;
    case SDLK_TAB:
        return VirtualKey::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VirtualKey::Enter;
    case SDLK_ESCAPE:
        return VirtualKey::Escape;
    case SDLK_SPACE:
        return VirtualKey::Space;
    case SDLK_PAGEUP:
        return VirtualKey::PageUp;
    case SDLK_PAGEDOWN:
        return VirtualKey::PageDown;
    case SDLK_END:
        return VirtualKey::End;
    case SDLK_HOME:
        return VirtualKey::Home;
    case SDLK_LEFT:
        return VirtualKey::Left;
    case SDLK_UP:
        return VirtualKey::Up;
    case SDLK_RIGHT:
        return VirtualKey::Right;
    case SDLK_DOWN:
        return VirtualKey::Down;
    case SDLK_DELETE:
        return VirtualKey::Delete;
    // "+" shares its key with "=" on common layouts, so both count as plus.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return VirtualKey::Add;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return VirtualKey::Subtract;
    default:
        // DeliverInput doesn't filter this out: an unmapped key still reaches KeyDown, as None.
        return VirtualKey::None;
    }
}

// SDL's positions are the screen's pixels; the window's are layout units.
Point At(Window const& window, int x, int y) {
    const double scale = window.RasterizationScale();
    return {x / scale, y / scale};
}

} // namespace

bool DeliverInput(SDL_Event const& event, Window& window) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        window.PointerMoved(At(window, event.motion.x, event.motion.y));
        // Only the left button counts: a move with just the right one held is delivered but
        // answers false.
        return (event.motion.state & SDL_BUTTON_LMASK) != 0;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            window.PointerPressed(At(window, event.button.x, event.button.y));
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const Point at = At(window, event.button.x, event.button.y);
            if (window.PointerReleased(at)) {
                // SDL counts the clicks of a run, so four quick ones give tap, double tap, tap,
                // double tap.
                if (event.button.clicks % 2 == 0) {
                    window.PointerDoubleTapped(at);
                } else {
                    window.PointerTapped(at);
                }
            }
        }
        return true;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its sign reversed; negating restores it.
        const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                  ? -event.wheel.preciseY
                                  : event.wheel.preciseY;
        // The cast drops the fraction: half a notch gives 60, while 0.005 of one gives 0 and no
        // call.
        const auto delta = int32_t(notches * 120);
        if (delta != 0) {
            // A wheel event carries no modifiers, so SDL is asked for the current ones.
            window.PointerWheelChanged(At(window, event.wheel.mouseX, event.wheel.mouseY), delta,
                                       Modifiers(Uint16(SDL_GetModState())));
        }
        return true;
    }
    case SDL_KEYDOWN:
        window.KeyDown(KeyOf(event.key.keysym.sym), Modifiers(event.key.keysym.mod));
        return true;
    case SDL_TEXTINPUT:
        window.TextInput(event.text.text);
        return true;
    case SDL_DROPFILE: {
        // A file's bytes, as the file system names it, in a copy SDL made for us. SDL hands
        // on lines of a dropped list that name no file too (a comment, as what precedes it):
        // only an absolute path names one.
        const std::string_view bytes = event.drop.file;
        // Converted before the free below, because bytes only views SDL's buffer.
        hstring path = bytes.starts_with('/') ? storage::FromFileSystemName(bytes) : hstring();
        // This uses the event up: delivering it again would read freed memory.
        SDL_free(event.drop.file);
        if (path.empty()) {
            return false;
        }
        window.DropFile(std::move(path));
        return true;
    }
    case SDL_QUIT:
        Application::Exit(0);
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Application::Exit(0);
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event carries a width and height, scaled here as if a point: 1600 by 1200 at
            // scale 2 becomes 800 by 600.
            const Point corner = At(window, event.window.data1, event.window.data2);
            window.SetClientSize({corner.X, corner.Y});
            return true;
        }
        // No input, but the window's content needs drawing again, hence true.
        case SDL_WINDOWEVENT_EXPOSED:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace platform::ui::detail
