#pragma once
// A private X display for tests that open real windows: an Xvfb server on a display
// number it picks itself, ended with the object. Tests skip when Xvfb or the tools they
// drive windows with (xdotool, xwd, ImageMagick's convert) are not installed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace host_test {

// The full path of a program found on PATH.
std::optional<std::string> FindProgram(std::string const& name);

// An opaque picture: rows from top to bottom, 3 bytes (R, G, B) a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint8_t const* At(int x, int y) const {
        return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
    bool operator==(Picture const&) const = default;
};

// A picture file (PNG, ...) read through ImageMagick.
Picture ReadPicture(std::filesystem::path const& file);

// Where and how much `shown` differs from `expected`, for a failure message; both are
// kept as PPM files named after `name` in the temporary folder, for a look.
std::string Differences(Picture const& shown, Picture const& expected, std::string const& name);

class XDisplay {
public:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    // What is missing to run a display and drive windows on it, or empty.
    static std::string MissingTools();

    XDisplay();
    ~XDisplay();
    XDisplay(XDisplay const&) = delete;
    XDisplay& operator=(XDisplay const&) = delete;

    // "DISPLAY=:N", for the environment of programs that use it.
    std::string Variable() const { return "DISPLAY=" + name_; }

    // Runs xdotool with these arguments; its standard output.
    std::string Xdotool(std::vector<std::string> const& arguments) const;
    // The id of the first window titled `title`, once there is one (empty after 30 s).
    std::string WaitForWindow(std::string const& title) const;
    // The window's own pixels.
    Picture Screenshot(std::string const& window) const;
    // Asks the window to close, as a window manager's close button does.
    void Close(std::string const& window) const;
    // The smallest size the window asks a window manager to keep it at (0 by 0: none).
    std::pair<int, int> MinimumSize(std::string const& window) const;
    // A text property of the window (WM_NAME, _NET_WM_NAME): its type's name and its bytes;
    // an empty type when the window has none.
    std::pair<std::string, std::string> TextProperty(std::string const& window,
                                                     std::string const& name) const;
    // Where the window lies on the screen and how large it is: x, y, width, height.
    std::array<int, 4> Geometry(std::string const& window) const;
    // Resizes the window, as a person dragging its edge through a window manager would.
    void Resize(std::string const& window, int width, int height) const;
    // The display's name, ":N", for a program's own connection to it.
    std::string const& Name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

} // namespace host_test
