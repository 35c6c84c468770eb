/*
 * Drives a viewer window from a script of one command per line. Run takes the lines from a reader
 * thread through a locked queue and hands them one at a time to Execute, which picks a method by
 * the line's first word. While a command waits, the dispatcher goes on running, so the viewer
 * keeps working and the NoteEvent and NoteScriptEvent calls that arrive are stored for the wait
 * commands to match. Commands that measure or capture the window first let work finish and the
 * layout update, so their results don't depend on timing. A bad command throws ScriptError, which
 * Run turns into a message with the line's number and an exit code.
 */
#include "Session.h"

#include "platform/dispatcher.h"
#include "platform/imaging/write_png.h"
#include "platform/react/json.h"
#include "platform/storage/file_system_name.h"
#include "platform/ui/scroll_viewer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace automation {

using namespace platform;

namespace {

// The result is a view into `text`, so it lives no longer than the characters it was cut from.
// Text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The first word of `text`, and what follows it (trimmed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    // Trimming first keeps leading blanks from yielding an empty word: "  size 800 600 " gives
    // "size" and "800 600", and splitting that again gives "800" and "600".
    text = Trim(text);
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, space), Trim(text.substr(space))};
}

// Whether `text` is a whole number, all of it; the number in `value`.
template <class Integer>
bool ParseWhole(std::string_view text, Integer& value) {
    // from_chars stops at the first character that doesn't fit, so the end has to be compared too:
    // "12px" reads 12 and is still refused. A leading blank or plus sign and a number too large
    // for the type also fail. `value` may have been written even when the result is false.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Reads a coordinate or a size, fractions allowed. The test is written as !(value >= 0) so that
// NaN, which compares false with everything, is refused along with negative numbers; infinity
// fails the upper bound.
float ParseLength(std::string_view word, const char* what) {
    float value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !(value >= 0) || value > 100000) {
        throw ScriptError(std::string(what) + " must be a number from 0 to 100000, not '" +
                          std::string(word) + "'");
    }
    return value;
}

// Turns the parser's error into a ScriptError, the one type that Run catches and reports with a
// line number.
react::JSValue ParseJsonArgument(std::string_view text) {
    try {
        return react::ParseJson(text);
    } catch (hresult_error const& e) {
        throw ScriptError(to_string(e.message()));
    }
}

} // namespace

Session::Session(std::ostream& out, std::chrono::milliseconds eventTimeout, ui::Window& window,
                 ViewTarget& target)
    : window_(window), target_(target), out_(out), eventTimeout_(eventTimeout) {}

// Gives the script's stream, or null with the reason in `why`. `why` is written only on failure.
std::unique_ptr<std::istream> Session::OpenScript(std::string const& path, std::string& why) {
    if (path == "-") {
        // Standard input stays the process's: the stream only reads through it.
        return std::make_unique<std::istream>(std::cin.rdbuf());
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        why = error.message();
        return nullptr;
    }
    // Checked before opening, as on some platforms a folder opens without an error and would then
    // read like an empty script. This refuses named pipes as well; piped input comes in through
    // "-".
    if (!std::filesystem::is_regular_file(status)) {
        why = std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
        return nullptr;
    }
    auto file = std::make_unique<std::ifstream>(path);
    if (!*file) {
        why = "it cannot be read";
        return nullptr;
    }
    return file;
}

// Returns 0 when the script ends, quits or is interrupted, and 1 at the first line that fails; the
// lines after that one aren't run. Must be called on a thread that has a current dispatcher.
int Session::Run(std::unique_ptr<std::istream> script, std::ostream& errors,
                 std::string_view program) {
    // Lines are read on a thread of their own, which owns the script, so that waiting
    // for the next line (a script on a pipe) never keeps the UI thread from its work or
    // from an exit.
    struct Lines {
        // Guards the three fields below, which the reader and the UI thread share.
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
        // Set before Run returns, after which the dispatcher may go at any time: the
        // reader posts only while it holds the lock and finds this unset.
        bool closed = false;
    };
    auto lines = std::make_shared<Lines>();
    // Marks the queue closed on each way out of Run, an exception included. Taking the lock waits
    // for a reader that is in the middle of posting, so once this is done the reader no longer
    // touches the dispatcher.
    struct CloseOnReturn {
        std::shared_ptr<Lines> const& lines;
        ~CloseOnReturn() {
            std::lock_guard lock(lines->mutex);
            lines->closed = true;
        }
    } const closing{lines};
    auto& dispatcher = platform::Dispatcher::RequireCurrent();
    // The reader holds the queue weakly while it blocks on input, so the queue can go when Run
    // returns.
    std::weak_ptr<Lines> reading = lines;
    // Detached, because getline on a pipe may block for as long as the other end stays silent, and
    // joining the thread would hold up Run's return just as long.
    std::thread([reading, script = std::move(script), &dispatcher] {
        std::string line;
        bool more = true;
        while (more) {
            // A last line without a line break still counts as read; the call after it fails and
            // marks the end.
            more = static_cast<bool>(std::getline(*script, line));
            auto lines = reading.lock();
            if (!lines) {
                return; // nobody reads any more, and the dispatcher may be gone
            }
            // Declared after the shared pointer and so released before it: if Run has let go
            // meanwhile, this thread's pointer may be the last one, and the mutex must be unlocked
            // before it is destroyed.
            std::lock_guard lock(lines->mutex);
            if (lines->closed) {
                return;
            }
            if (more) {
                lines->lines.push_back(line);
            } else {
                lines->ended = true;
            }
            // The posted work does nothing itself; it wakes the dispatcher so that the wait in Run
            // looks at the queue again.
            dispatcher.Post([] {});
        }
    }).detach();

    enum class Next { Line, End, Wait };
    // Blank lines and comments are counted too, so the number in an error message is the line's
    // place in the script.
    for (int number = 1; !quit_; ++number) {
        std::string line;
        auto next = [&] {
            std::lock_guard lock(lines->mutex);
            // The queue is emptied before the end is reported, so lines that were read before the
            // input ended still run.
            if (lines->lines.empty()) {
                return lines->ended ? Next::End : Next::Wait;
            }
            line = std::move(lines->lines.front());
            lines->lines.pop_front();
            return Next::Line;
        };
        Next got;
        // The hour below isn't a limit on the script: when it passes with nothing read, the loop
        // waits again. The lock isn't held across RunUntil, which lets the reader add lines
        // meanwhile.
        while ((got = next()) == Next::Wait && !Interrupted()) {
            dispatcher.RunUntil(
                [&] {
                    std::lock_guard lock(lines->mutex);
                    return !lines->lines.empty() || lines->ended || Interrupted();
                },
                std::chrono::hours(1));
        }
        // An interruption wins over a line already taken from the queue: that line is dropped, and
        // the result is still 0.
        if (got != Next::Line || Interrupted()) {
            return 0;
        }
        try {
            Execute(line);
        } catch (ScriptError const& e) {
            errors << program << ": line " << number << ": " << e.what() << '\n' << std::flush;
            return 1;
        }
    }
    return 0;
}

// Stores the handler's name, a space and the event's JSON, which is the text that wait-script
// compares with its prefix. The word "script" is only in the printed line.
void Session::NoteScriptEvent(std::string const& handler, react::JSValue const& event) {
    scriptMessages_.push_back(handler + ' ' + react::ToJson(event));
    out_ << "script " << scriptMessages_.back() << '\n' << std::flush;
}

// Stores the text of a string "message" member, or else the whole payload as JSON:
// {"message":"ready"} is stored as "ready", while a message that is a number leaves the object
// whole. wait-event matches this stored text.
void Session::NoteEvent(react::JSValue const& payload) {
    const auto message = payload.Type() == react::JSValueType::Object
                             ? payload.AsObject().find("message")
                             : react::JSValueObject::const_iterator();
    // The type is tested first, since for a payload that isn't an object the iterator belongs to
    // no container and must not be compared or followed.
    const bool hasMessage = payload.Type() == react::JSValueType::Object &&
                            message != payload.AsObject().end() &&
                            message->second.Type() == react::JSValueType::String;
    messages_.push_back(hasMessage ? message->second.AsString() : react::ToJson(payload));
    out_ << "event " << messages_.back() << '\n' << std::flush;
}

// Runs one line. A '#' starts a comment only as the line's first character after blanks; elsewhere
// it is part of the arguments.
void Session::Execute(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') {
        return;
    }
    const auto [verb, args] = SplitWord(line);
    if (verb == "size") {
        Size(args);
    } else if (verb == "props") {
        Props(args);
    } else if (verb == "command") {
        Command(args);
    } else if (verb == "wait-idle") {
        RunUntilIdle();
    } else if (verb == "wait-event") {
        WaitEvent(args);
    } else if (verb == "wait-script") {
        WaitScript(args);
    } else if (verb == "scroll") {
        Scroll(args);
    } else if (verb == "tap" || verb == "doubletap") {
        Pointer(verb, args);
    } else if (verb == "press") {
        Press(args);
    } else if (verb == "wheel") {
        Wheel(args);
    } else if (verb == "key") {
        Key(args);
    } else if (verb == "type") {
        if (args.empty()) {
            throw ScriptError("usage: type TEXT");
        }
        // Blanks inside the text are kept, those around it are gone: "type  a  b " enters "a  b".
        window_.TextInput(std::string(args));
    } else if (verb == "drop") {
        if (args.empty()) {
            throw ScriptError("usage: drop PATH");
        }
        // The whole rest of the line is the path, so it may contain spaces without quotes.
        window_.DropFile(storage::FromFileSystemName(args));
    } else if (verb == "find") {
        Find(args);
    } else if (verb == "wait-find") {
        WaitFind(args);
    } else if (verb == "screenshot") {
        Screenshot(args);
    } else if (verb == "pixel") {
        Pixel(args);
    } else if (verb == "frame-time") {
        FrameTime(args);
    } else if (verb == "wheel-frames") {
        WheelFrames(args);
    } else if (verb == "quit") {
        // Only sets the flag; Run sees it before it takes the next line.
        quit_ = true;
    } else {
        throw ScriptError("unknown command '" + std::string(verb) + "'");
    }
}

void Session::Size(std::string_view args) {
    const auto [w, rest] = SplitWord(args);
    const auto [h, extra] = SplitWord(rest);
    // Whatever follows the second number lands in `extra`, so "size 800 600 1" is refused rather
    // than cut short.
    if (w.empty() || h.empty() || !extra.empty()) {
        throw ScriptError("usage: size WIDTH HEIGHT");
    }
    window_.SetClientSize({ParseLength(w, "WIDTH"), ParseLength(h, "HEIGHT")});
}

void Session::Props(std::string_view args) {
    if (args.empty()) {
        throw ScriptError("usage: props {json object}");
    }
    auto value = ParseJsonArgument(args);
    // Checked here so that an array or a plain value stops the script at this line and doesn't
    // reach the target.
    if (value.Type() != react::JSValueType::Object) {
        throw ScriptError("props takes a JSON object");
    }
    target_.UpdateProperties(std::move(value));
}

void Session::Command(std::string_view args) {
    const auto [name, json] = SplitWord(args);
    if (name.empty()) {
        throw ScriptError("usage: command NAME [json array]");
    }
    // A command without arguments is sent with an empty array.
    target_.DispatchCommand(to_hstring(name), json.empty() ? react::JSValue(react::JSValueArray{})
                                                           : ParseJsonArgument(json));
}

// Exactly two numbers, each within ParseLength's range, so negative coordinates are refused.
// `usage` is the calling command's own message.
ui::Point Session::ParsePoint(std::string_view args, const char* usage) const {
    const auto [x, rest] = SplitWord(args);
    const auto [y, extra] = SplitWord(rest);
    if (x.empty() || y.empty() || !extra.empty()) {
        throw ScriptError(usage);
    }
    return {ParseLength(x, "X"), ParseLength(y, "Y")};
}

void Session::Scroll(std::string_view args) {
    const auto target = ParsePoint(args, "usage: scroll HORIZONTAL VERTICAL");
    auto scroller =
        std::dynamic_pointer_cast<ui::ScrollViewer>(window_.Content()->FindName(u"PagesScroller"));
    // The pointer is null both when no element has that name and when the one found is of another
    // type.
    if (!scroller) {
        throw ScriptError("the viewer has no scroll viewer");
    }
    scroller->ScrollByUser(target.X, target.Y);
}

void Session::Pointer(std::string_view verb, std::string_view args) {
    const auto p = ParsePoint(args, "usage: tap X Y, doubletap X Y");
    // At what a person would see there: with the layout that is pending done.
    window_.UpdateLayout();
    Click(verb, p);
}

// Taps the middle of the named element: a box at 100, 40 of 80 × 20 is tapped at 140, 50. BoundsOf
// has already brought the layout up to date.
void Session::Press(std::string_view name) {
    const ui::Rect box = BoundsOf(name, "usage: press NAME");
    Click("tap", {box.X + box.Width / 2, box.Y + box.Height / 2});
}

// Sends the press and the release, and the tap only if the window says the release completed a
// click; otherwise the command ends without an error. A double tap sends one press and release,
// then PointerDoubleTapped.
void Session::Click(std::string_view verb, ui::Point p) {
    // The button goes down and up where it is, as a click's does.
    window_.PointerPressed(p);
    const bool click = window_.PointerReleased(p);
    if (!click) {
        return;
    }
    if (verb == "tap") {
        window_.PointerTapped(p);
    } else {
        window_.PointerDoubleTapped(p);
    }
}

void Session::Wheel(std::string_view args) {
    const auto [delta, rest] = SplitWord(args);
    int32_t value = 0;
    if (!ParseWhole(delta, value) || (!rest.empty() && rest != "ctrl")) {
        throw ScriptError("usage: wheel DELTA [ctrl] (DELTA a whole number; 120 is one notch)");
    }
    // The wheel turns over the middle of the window, at 400, 300 for a client area of 800 × 600.
    const auto size = window_.ClientSize();
    window_.PointerWheelChanged({size.Width / 2, size.Height / 2}, value,
                                rest == "ctrl" ? ui::VirtualKeyModifiers::Control
                                               : ui::VirtualKeyModifiers::None);
}

void Session::Key(std::string_view args) {
    // Names are compared exactly, capitals included.
    const std::pair<std::string_view, ui::VirtualKey> keys[] = {
        {"Enter", ui::VirtualKey::Enter},       {"Backspace", ui::VirtualKey::Back},
        {"Delete", ui::VirtualKey::Delete},     {"Escape", ui::VirtualKey::Escape},
        {"Tab", ui::VirtualKey::Tab},           {"Left", ui::VirtualKey::Left},
        {"Right", ui::VirtualKey::Right},       {"Up", ui::VirtualKey::Up},
        {"Down", ui::VirtualKey::Down},         {"PageUp", ui::VirtualKey::PageUp},
        {"PageDown", ui::VirtualKey::PageDown}, {"Home", ui::VirtualKey::Home},
        {"End", ui::VirtualKey::End},           {"Plus", ui::VirtualKey::Add},
        {"Minus", ui::VirtualKey::Subtract},
    };
    const auto [name, rest] = SplitWord(args);
    std::optional<ui::VirtualKey> key;
    if (const auto named = std::find_if(std::begin(keys), std::end(keys),
                                        [&](auto const& entry) { return entry.first == name; });
        named != std::end(keys)) {
        key = named->second;
    } else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // Counts on from A, so "c" is A + 2.
        key = ui::VirtualKey(int32_t(ui::VirtualKey::A) + (name[0] - 'a'));
    } else if (int32_t number = 0; name.size() > 1 && name[0] == 'F' &&
                                   ParseWhole(name.substr(1), number) && number >= 1 &&
                                   number <= 12) {
        // "F5" is F1 + 4. A lone "F" is too short to get here, and "F13" leaves `key` empty and
        // ends in the usage error.
        key = ui::VirtualKey(int32_t(ui::VirtualKey::F1) + number - 1);
    }
    // The empty entry is what lets a key be given without modifiers. The match is exact, so
    // "shift+ctrl" is refused.
    const std::pair<std::string_view, ui::VirtualKeyModifiers> held[] = {
        {"", ui::VirtualKeyModifiers::None},
        {"ctrl", ui::VirtualKeyModifiers::Control},
        {"shift", ui::VirtualKeyModifiers::Shift},
        {"ctrl+shift", ui::VirtualKeyModifiers(uint32_t(ui::VirtualKeyModifiers::Control) |
                                               uint32_t(ui::VirtualKeyModifiers::Shift))},
    };
    const auto modifiers = std::find_if(std::begin(held), std::end(held),
                                        [&](auto const& entry) { return entry.first == rest; });
    if (!key || modifiers == std::end(held)) {
        throw ScriptError(
            "usage: key NAME [ctrl|shift|ctrl+shift] (NAME one of those --help lists)");
    }
    window_.KeyDown(*key, modifiers->second);
}

// Searches depth first with a stack, so what is pushed last is looked at first: the last overlay
// before the others, and later children before earlier ones. Where several elements share the
// name, that order decides which is returned. Null if there is none.
std::shared_ptr<ui::UIElement> Session::Named(hstring const& name) const {
    // Overlays first, as they lie over the rest (those of the tree are in it too).
    std::vector<std::shared_ptr<ui::UIElement>> stack{window_.Content()};
    for (auto const& overlay : window_.Overlays()) {
        stack.push_back(overlay);
    }
    while (!stack.empty()) {
        auto element = stack.back();
        stack.pop_back();
        if (!element) {
            continue;
        }
        if (element->AccessibleName() == name) {
            return element;
        }
        for (auto const& child : element->VisualChildren()) {
            stack.push_back(child);
        }
    }
    return nullptr;
}

// Gives the element's box in window coordinates, or throws if the name is empty or not found.
ui::Rect Session::BoundsOf(std::string_view name, char const* usage) {
    if (name.empty()) {
        throw ScriptError(usage);
    }
    // Where a person would see it: with the change in hand made whole and the layout that
    // is pending done.
    if (midChange_) {
        // The result isn't looked at: if the change is still going on after the timeout, the
        // element is measured as it stands.
        platform::Dispatcher::RequireCurrent().RunUntil(
            [&] { return !midChange_() || Interrupted(); }, eventTimeout_);
    }
    window_.UpdateLayout();
    const auto element = Named(to_hstring(name));
    if (!element) {
        throw ScriptError("no element is named '" + std::string(name) + "'");
    }
    const auto origin = element->WindowOrigin();
    const auto size = element->RenderSize();
    return {origin.X, origin.Y, size.Width, size.Height};
}

void Session::Find(std::string_view name) {
    const ui::Rect box = BoundsOf(name, "usage: find NAME");
    out_ << "found " << name << " at " << box.X << ' ' << box.Y << ' ' << box.Width << ' '
         << box.Height << '\n'
         << std::flush;
}

// Waits for the element to appear and then prints its box as find does. An interruption ends the
// wait without output or error.
void Session::WaitFind(std::string_view name) {
    if (name.empty()) {
        throw ScriptError("usage: wait-find NAME");
    }
    const hstring wanted = to_hstring(name);
    const bool appeared = platform::Dispatcher::RequireCurrent().RunUntil(
        [&] {
            // A name found in the middle of a change doesn't count, as the element could still
            // move or go before the change is whole.
            return ((!midChange_ || !midChange_()) && Named(wanted) != nullptr) || Interrupted();
        },
        eventTimeout_);
    if (!appeared && !Interrupted()) {
        throw ScriptError("no element named '" + std::string(name) + "' appeared within " +
                          std::to_string(eventTimeout_.count()) + " ms");
    }
    if (!Interrupted()) {
        Find(name);
    }
}

void Session::Screenshot(std::string_view file) {
    if (file.empty()) {
        throw ScriptError("usage: screenshot FILE.png");
    }
    // What a person would see: the layout as it stands once pending work has run.
    RunUntilIdle();
    // Needed after the wait, since the work that has just run may have changed what the layout
    // depends on.
    window_.UpdateLayout();
    try {
        imaging::WritePng(compositor_.Render(window_), std::filesystem::path(file));
    } catch (hresult_error const& e) {
        // Only a failure to render or write is reworded here; a timeout in RunUntilIdle above
        // passes through with its own message.
        throw ScriptError("cannot write '" + std::string(file) + "': " + e.what());
    }
}

void Session::Pixel(std::string_view args) {
    const auto p = ParsePoint(args, "usage: pixel X Y");
    RunUntilIdle();
    window_.UpdateLayout();
    const auto frame = compositor_.Render(window_);
    // Fractions are cut off, so 10.9 means pixel 10.
    const auto x = int64_t(p.X);
    const auto y = int64_t(p.Y);
    // The frame's pixel at the top left of the window's.
    const double scale = window_.RasterizationScale();
    // Goes from window units to frame pixels, rounding down: at a scale of 1.5, x = 101 gives
    // column 151.
    const auto column = int64_t(double(x) * scale);
    const auto row = int64_t(double(y) * scale);
    // The upper bounds are tested in frame pixels, as the frame is what is indexed below.
    if (x < 0 || y < 0 || column >= int64_t(frame.Width) || row >= int64_t(frame.Height)) {
        throw ScriptError("pixel " + std::to_string(x) + " " + std::to_string(y) +
                          " lies outside the window");
    }
    // Rows are a stride apart and pixels four bytes, with blue first, hence the reversed order
    // when printing.
    uint8_t const* bgr = frame.Bytes.data() + size_t(row) * frame.Stride() + size_t(column) * 4;
    // Room for '#', six hex digits and the closing zero.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", bgr[2], bgr[1], bgr[0]);
    out_ << "pixel " << x << ' ' << y << ' ' << colour << '\n' << std::flush;
}

// Renders the same settled window `count` times into one buffer and prints the median, which a few
// slow frames hardly move.
void Session::FrameTime(std::string_view args) {
    int count = 0;
    if (!ParseWhole(args, count) || count < 1 || count > 100000) {
        throw ScriptError("usage: frame-time N (N from 1 to 100000)");
    }
    RunUntilIdle();
    window_.UpdateLayout();
    imaging::PixelBuffer frame;
    // The first frame decodes what it shows; the ones after it are what redrawing costs.
    compositor_.Render(window_, frame);
    std::vector<double> milliseconds;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        compositor_.Render(window_, frame);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // The count is at least 1, so there is a middle element; for an even count it is the upper of
    // the two, index 2 of 4.
    out_ << "frame-time median_ms " << milliseconds[milliseconds.size() / 2] << '\n' << std::flush;
}

// Turns the wheel at a fixed pace and measures how long after each notch was due its frame was
// ready.
void Session::WheelFrames(std::string_view args) {
    const auto [countText, rest] = SplitWord(args);
    const auto [deltaText, intervalText] = SplitWord(rest);
    int count = 0;
    int32_t delta = 0;
    int interval = 0;
    // `intervalText` holds all that follows the second word, so a fourth word makes ParseWhole
    // fail.
    if (!ParseWhole(countText, count) || !ParseWhole(deltaText, delta) ||
        !ParseWhole(intervalText, interval) || count < 1 || count > 100000 || interval < 1 ||
        interval > 10000) {
        throw ScriptError("usage: wheel-frames N DELTA INTERVAL_MS (N from 1 to 100000)");
    }
    RunUntilIdle();
    window_.UpdateLayout();
    auto& dispatcher = platform::Dispatcher::RequireCurrent();
    const auto size = window_.ClientSize();
    imaging::PixelBuffer frame;
    std::vector<double> milliseconds;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count && !Interrupted(); ++i) {
        // The notch is due at its time whatever the UI thread is doing then: work that
        // holds the thread past it (a batch from the script) counts against its frame.
        const auto due = start + std::chrono::milliseconds(interval) * i;
        // The cast drops part of a millisecond, so one is added: with 2.7 ms left the limit is 3,
        // where 2 would end the wait before the notch is due. For a notch already late the
        // condition holds at once.
        dispatcher.RunUntil([&] { return std::chrono::steady_clock::now() >= due; },
                            std::chrono::duration_cast<std::chrono::milliseconds>(
                                due - std::chrono::steady_clock::now()) +
                                std::chrono::milliseconds(1));
        window_.PointerWheelChanged({size.Width / 2, size.Height / 2}, delta,
                                    ui::VirtualKeyModifiers::None);
        // A window draws once what is queued has run.
        dispatcher.RunUntilIdle();
        window_.UpdateLayout();
        compositor_.Render(window_, frame);
        // Measured from the due time, not from when the notch was sent: at an interval of 16 the
        // third notch is due at 32 ms, and a frame ready at 50 counts as 18.
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - due)
                .count());
    }
    // An interruption before the first frame leaves nothing to report, and `at` and back() below
    // need at least one value.
    if (milliseconds.empty()) {
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // Picks from the sorted times by position: of 10 values, 0.5 takes index 5 and 0.95 takes
    // index 9. The cap keeps a fraction of 1 inside the list.
    const auto at = [&](double fraction) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     size_t(fraction * double(milliseconds.size())))];
    };
    out_ << "wheel-frames median_ms " << at(0.5) << " p95_ms " << at(0.95) << " max_ms "
         << milliseconds.back() << '\n'
         << std::flush;
}

// Runs the dispatcher dry and then, if a busy check is set, goes on until that reports done too.
// The deadline is fixed once for all the rounds, so work that keeps starting again can't extend
// it.
void Session::RunUntilIdle() {
    auto& dispatcher = platform::Dispatcher::RequireCurrent();
    const auto deadline = std::chrono::steady_clock::now() + eventTimeout_;
    dispatcher.RunUntilIdle();
    while (busy_ && busy_() && !Interrupted()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond left is cut to 0 and counts as timed out.
        if (left.count() <= 0) {
            throw ScriptError("the script was still busy after " +
                              std::to_string(eventTimeout_.count()) + " ms");
        }
        dispatcher.RunUntil([&] { return !busy_() || Interrupted(); }, left);
        // Runs what was queued as the busy state ended; that may make it busy again, so the loop
        // asks once more.
        dispatcher.RunUntilIdle();
    }
}

// An event that came before this command still matches, as long as no earlier wait-event has moved
// past it.
void Session::WaitEvent(std::string_view prefix) {
    WaitFor(prefix, messages_, eventsSeen_, "wait-event", "event");
}

// Keeps its own place in its own list, so waiting for script events doesn't use up viewer events.
void Session::WaitScript(std::string_view prefix) {
    WaitFor(prefix, scriptMessages_, scriptMessagesSeen_, "wait-script", "script event");
}

// Waits until a stored line starts with `prefix`. `lines` grows while the dispatcher runs, so the
// place in it is kept as an index, which stays good when the vector reallocates.
void Session::WaitFor(std::string_view prefix, std::vector<std::string> const& lines,
                      size_t& seenSoFar, const char* command, const char* what) {
    if (prefix.empty()) {
        throw ScriptError(std::string("usage: ") + command + " TEXT");
    }
    // Moves past each line it looks at, matching or not. With a, b, c stored, waiting for b leaves
    // the place at 2, and a later wait for a needs a new one to arrive. A repeated event is thus
    // matched once per arrival.
    auto seen = [&] {
        for (; seenSoFar < lines.size(); ++seenSoFar) {
            if (lines[seenSoFar].starts_with(prefix)) {
                ++seenSoFar;
                return true;
            }
        }
        return false;
    };
    const bool arrived = platform::Dispatcher::RequireCurrent().RunUntil(
        [&] { return seen() || Interrupted(); }, eventTimeout_);
    // Nothing matched in time. An interruption isn't an error here; Run ends the script when it
    // sees it.
    if (!arrived && !Interrupted()) {
        throw ScriptError(std::string("no ") + what + " starting with '" + std::string(prefix) +
                          "' within " + std::to_string(eventTimeout_.count()) + " ms");
    }
}

} // namespace automation
