/*
 * Starts an Xvfb server for a test, drives and inspects the windows on it, and compares pictures
 * of them. The constructor leaves a process id and a display name behind. The members build on
 * that name, either handing it to child programs as an environment variable or opening an Xlib
 * connection that lasts for one call. Pixels arrive as binary PPM from shell commands, and one
 * parser serves both screenshots and files. Window ids travel as decimal text; where std::stoul
 * reads them, it throws on the empty id that a failed search returns.
 */
#include "XDisplay.h"

#include "RunProgram.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host_test {

// Folders are tried in PATH order, so the first match wins, as in a shell.
std::optional<std::string> FindProgram(std::string const& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry, as in "/bin::/usr/bin", leaves the bare name, which access looks up in
        // the current folder.
        const auto candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

// Xdotool dereferences the paths of two of these programs without testing them, so a test has to
// find this empty before it goes on. With two tools absent the result reads like "xwd, convert".
std::string XDisplay::MissingTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert", "timeout"}) {
        if (!FindProgram(tool)) {
            missing += std::string(missing.empty() ? "" : ", ") + tool;
        }
    }
    return missing;
}

XDisplay::XDisplay() {
    // Xvfb takes the first free display number and writes it on the descriptor it is
    // given: no guessing, no race with other tests' servers.
    int fds[2];
    // Both ends close when the server is executed. The copy that dup2 makes under numberFd does
    // not inherit the flag, so that one stays open in the server.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    constexpr int numberFd = 9;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], numberFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(numberFd);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",      nullptr};
    const int spawned =
        posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end still open, a server that died early would not show as end
    // of file, and the loop below would wait out its full time.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start Xvfb");
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on until the newline. The 30 seconds apply to
    // one wait, not to the sum of them; a timeout, an error or end of file leaves the newline
    // missing, which is tested below.
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 30000) > 0) {
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, size_t(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        // The destructor does not run for an object whose constructor throws, so the server is
        // ended and reaped here.
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        throw std::runtime_error("Xvfb gave no display number");
    }
    // Appended rather than ":" + ...: GCC 12 at -O3 warns falsely about that form.
    name_ = std::string(1, ':').append(number, 0, number.find('\n'));
}

XDisplay::~XDisplay() {
    kill(server_, SIGTERM);
    // Waits until the server is gone and collects its status, so that no zombie process stays
    // behind.
    waitpid(server_, nullptr, 0);
}

// The program run is timeout, with the limit in seconds and xdotool's path ahead of the caller's
// arguments. The limit is what ends a "--sync" search whose window does not appear.
std::string XDisplay::Xdotool(std::vector<std::string> const& arguments) const {
    std::vector<std::string> all{"30", *FindProgram("xdotool")};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(*FindProgram("timeout"), all, {}, {Variable()}).out;
}

std::string XDisplay::WaitForWindow(std::string const& title) const {
    const std::string found = Xdotool({"search", "--sync", "--name", title});
    // Of "123\n456\n" this keeps "123". Without a newline find gives npos and substr keeps the
    // whole text, so empty output stays empty.
    return found.substr(0, found.find('\n'));
}

namespace {

// A connection of the test's own to the display, closed with the object.
struct Connection {
    explicit Connection(std::string const& name) : display(XOpenDisplay(name.c_str())) {
        // Throwing here means the destructor does not run, so XCloseDisplay is not called on a
        // null display.
        if (!display) {
            throw std::runtime_error("cannot open display " + name);
        }
    }
    ~Connection() { XCloseDisplay(display); }
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;
    ::Display* display;
};

// A binary PPM: "P6", width, height, the largest value, each after blanks or "#"
// comments (a window's name), then one blank and the pixels.
Picture FromPpm(std::string const& ppm, std::string const& what, std::string const& why) {
    size_t at = 0;
    // Returns the next word and leaves `at` on the blank that ends it. From "P6\n# title\n640
    // 480\n255\n" four calls give "P6", "640", "480" and "255". A word that runs to the end of the
    // data counts as missing and comes back empty.
    auto token = [&] {
        for (;;) {
            at = ppm.find_first_not_of(" \t\r\n", at);
            if (at == std::string::npos || ppm[at] != '#') {
                break;
            }
            // Stops on the newline, which the next round skips as a blank. A comment without one
            // sets `at` to npos, and that ends the loop.
            at = ppm.find('\n', at);
        }
        const size_t end = ppm.find_first_of(" \t\r\n", at);
        if (at == std::string::npos || end == std::string::npos) {
            at = ppm.size();
            return std::string();
        }
        std::string value = ppm.substr(at, end - at);
        at = end;
        return value;
    };
    const std::string magic = token();
    Picture picture;
    picture.width = std::atoi(token().c_str());
    picture.height = std::atoi(token().c_str());
    const int maximum = std::atoi(token().c_str());
    // Exactly one blank is passed over. Skipping a run of them would swallow leading pixel bytes
    // that happen to have a blank's value.
    const size_t start = at + 1;
    const size_t bytes = size_t(picture.width) * size_t(picture.height) * 3;
    // Empty output from a failed command ends here too, since its first word is not "P6". A
    // picture of 2 by 2 needs 12 bytes after the header, and bytes beyond that are ignored.
    if (magic != "P6" || maximum != 255 || ppm.size() < start + bytes) {
        throw std::runtime_error("no picture of " + what + ": " + why);
    }
    picture.rgb.assign(ppm.begin() + std::ptrdiff_t(start),
                       ppm.begin() + std::ptrdiff_t(start + bytes));
    return picture;
}

} // namespace

Picture XDisplay::Screenshot(std::string const& window) const {
    const auto run = RunProgram(
        "/bin/sh", {"-c", "xwd -silent -id " + window + " | convert xwd:- -depth 8 ppm:-"}, {},
        {Variable()});
    return FromPpm(run.out, "window " + window, run.err);
}

Picture ReadPicture(std::filesystem::path const& file) {
    // The shell puts the argument after the script into $0, so a file name with blanks or quotes
    // reaches convert whole.
    const auto run = RunProgram("/bin/sh", {"-c", "convert \"$0\" -depth 8 ppm:-", file.string()});
    return FromPpm(run.out, file.string(), run.err);
}

std::string Differences(Picture const& shown, Picture const& expected, std::string const& name) {
    const auto folder = std::filesystem::temp_directory_path();
    for (auto const& [picture, suffix] : {std::pair{&shown, "shown"}, {&expected, "expected"}}) {
        std::ofstream(folder / (name + "-" + suffix + ".ppm"), std::ios::binary)
            << "P6\n"
            << picture->width << ' ' << picture->height << "\n255\n"
            << std::string_view(reinterpret_cast<char const*>(picture->rgb.data()),
                                picture->rgb.size());
    }
    std::ostringstream text;
    text << "pictures kept as " << (folder / (name + "-{shown,expected}.ppm")).string() << ": ";
    // Sizes have to agree before the loop, which reads both pictures at the shown one's
    // coordinates.
    if (shown.width != expected.width || shown.height != expected.height) {
        text << "shown " << shown.width << " x " << shown.height << ", expected " << expected.width
             << " x " << expected.height;
        return text.str();
    }
    int count = 0;
    // The box starts inside out, so the first differing pixel sets all four sides. Differences at
    // (3, 5) and (7, 6) alone end as "x 3 y 5 w 5 h 2"; the sides are inclusive, hence the + 1
    // below.
    int left = shown.width, top = shown.height, right = -1, bottom = -1;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (!std::equal(shown.At(x, y), shown.At(x, y) + 3, expected.At(x, y))) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    text << count << " pixel(s) differ";
    if (count > 0) {
        text << ", within x " << left << " y " << top << " w " << right - left + 1 << " h "
             << bottom - top + 1;
    }
    return text.str();
}

void XDisplay::Close(std::string const& window) const {
    Connection connection(name_);
    ::Display* display = connection.display;
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = std::stoul(window);
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the event to the client that created the window. The
    // connection's closing on return sends what is still buffered.
    XSendEvent(display, close.xclient.window, False, NoEventMask, &close);
}

std::pair<int, int> XDisplay::MinimumSize(std::string const& window) const {
    Connection connection(name_);
    ::Display* display = connection.display;
    XSizeHints hints{};
    long supplied = 0;
    std::pair<int, int> size{0, 0};
    // The flag tells whether the program set the minimum; without it the two fields mean nothing.
    if (XGetWMNormalHints(display, std::stoul(window), &hints, &supplied) &&
        (hints.flags & PMinSize)) {
        size = {hints.min_width, hints.min_height};
    }
    return size;
}

std::pair<std::string, std::string> XDisplay::TextProperty(std::string const& window,
                                                           std::string const& name) const {
    Connection connection(name_);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::pair<std::string, std::string> property;
    // The length counts units of 4 bytes, so at most 256 KiB are read. An absent property is still
    // a Success, with None as its type.
    if (XGetWindowProperty(connection.display, std::stoul(window),
                           XInternAtom(connection.display, name.c_str(), False), 0, 65536, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        type != None && format == 8) {
        char* typeName = XGetAtomName(connection.display, type);
        property = {typeName, std::string(reinterpret_cast<char const*>(data), count)};
        XFree(typeName);
    }
    // Xlib may have allocated the data even when the type or format was turned down above.
    if (data) {
        XFree(data);
    }
    return property;
}

std::array<int, 4> XDisplay::Geometry(std::string const& window) const {
    Connection connection(name_);
    ::Window root = None;
    ::Window child = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(connection.display, std::stoul(window), &root, &x, &y, &width, &height, &border,
                 &depth);
    // XGetGeometry gives a position relative to the parent window, so x and y are overwritten with
    // the window's origin in root coordinates. The root comes from the call before.
    XTranslateCoordinates(connection.display, std::stoul(window), root, 0, 0, &x, &y, &child);
    return {x, y, int(width), int(height)};
}

void XDisplay::Resize(std::string const& window, int width, int height) const {
    Connection connection(name_);
    XResizeWindow(connection.display, std::stoul(window), unsigned(width), unsigned(height));
    // Waits until the server has handled the request, not until the program has redrawn itself at
    // the new size.
    XSync(connection.display, False);
}

} // namespace host_test
