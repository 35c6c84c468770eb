#pragma once
// The automation language against a window and the view its "props" and "command"
// lines go to: one command a line, each event a view sends to the script printed as
// "event <message>". The session runs on the window's UI thread and drives its
// dispatcher.

#include "ViewTarget.h"
#include "platform/react/js_value.h"
#include "platform/ui/compositor.h"
#include "platform/ui/window.h"

#include <chrono>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace automation {

// A script line that cannot be carried out; its text says why.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command language, for a program's --help.
inline constexpr const char* commandHelp =
    "Commands, one a line ('#' starts a comment line):\n"
    "  size W H              set the window's size\n"
    "  props {json}          one property update, e.g. props {\"path\": \"/tmp/a.pdf\"}\n"
    "  command NAME [json]   a view command with its argument array, e.g. command setPage [3]\n"
    "  wait-idle             run until nothing is queued or in flight, the script has\n"
    "                        handled everything sent to it and its animations have ended\n"
    "  wait-event TEXT       run until an event whose message starts with TEXT was sent\n"
    "  wait-script TEXT      run until the script handed an event to a handler, printed as\n"
    "                        'script <handler> <json>', whose '<handler> <json>' starts with TEXT\n"
    "  scroll H V            a user scroll of the pages to those offsets\n"
    "  tap X Y               a tap at window position (X, Y)\n"
    "  doubletap X Y         a double tap at window position (X, Y)\n"
    "  press NAME            a tap at the centre of the element with that accessible name\n"
    "  wheel DELTA [ctrl]    a wheel turn at the window's centre (120 a notch), with Control\n"
    "  key NAME [MODS]       a key press: Enter, Backspace, Delete, Escape, Tab, Left, Right,\n"
    "                        Up, Down, PageUp, PageDown, Home, End, Plus, Minus, a to z or\n"
    "                        F1 to F12; MODS ctrl, shift or ctrl+shift\n"
    "  type TEXT             text typed on the keyboard, to the focused text field\n"
    "  drop PATH             the file at PATH dropped on the window, as the desktop drops one\n"
    "  find NAME             print the window bounds of the element with that accessible name\n"
    "  wait-find NAME        run until an element has that accessible name, then find it\n"
    "  screenshot FILE.png   draw the window as a person would see it into a PNG file\n"
    "  pixel X Y             print the colour a person would see at (X, Y) as #rrggbb\n"
    "  frame-time N          draw the window N times; print the median time of a frame\n"
    "  wheel-frames N DELTA INTERVAL_MS\n"
    "                        N wheel turns at the window's centre, one each INTERVAL_MS; print\n"
    "                        the times from each turn to the frame after it (median, 95th\n"
    "                        percentile, longest)\n"
    "  quit                  stop here\n";

class Session {
public:
    Session(std::ostream& out, std::chrono::milliseconds eventTimeout, platform::ui::Window& window,
            ViewTarget& target);

    // Carries out one line of a script. Blank lines and lines starting with "#" do
    // nothing. Fails with ScriptError.
    void Execute(std::string_view line);
    bool QuitRequested() const { return quit_; }

    // Carries out every line of `script` until its end, "quit" or an interruption. A
    // line that fails is reported on `errors` as "<program>: line N: <why>" and ends
    // the run with 1; otherwise the result is 0.
    int Run(std::unique_ptr<std::istream> script, std::ostream& errors, std::string_view program);

    // The script at `path`, or standard input for "-". Null when it cannot be read as a
    // script, with the reason in `why`: only a regular file is (a folder, a device or a
    // FIFO would fail or never end).
    static std::unique_ptr<std::istream> OpenScript(std::string const& path, std::string& why);

    // A view sent an event to the script: its payload's "message" (or the payload as
    // JSON) is printed and kept.
    void NoteEvent(platform::react::JSValue const& payload);
    // The script handled an event: printed as "script <handler> <json>".
    void NoteScriptEvent(std::string const& handler, platform::react::JSValue const& event);

    // Whether work the dispatcher does not see is still going on (a script answering):
    // waiting until idle waits for it too.
    void SetBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Whether the window holds a state that is only half made (a batch of the script's
    // changes applied in part): elements are looked for only once it is whole.
    void SetMidChange(std::function<bool()> midChange) { midChange_ = std::move(midChange); }

    // Checked between lines and while waiting: when it holds, the run stops where it is.
    void SetInterrupt(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }
    bool Interrupted() const { return interrupted_ && interrupted_(); }

    // Every message sent so far, in order.
    std::vector<std::string> const& Messages() const { return messages_; }

private:
    void Size(std::string_view args);
    void Props(std::string_view args);
    void Command(std::string_view args);
    // Runs the dispatcher until it is idle and nothing else is busy; fails after the
    // event timeout.
    void RunUntilIdle();
    void WaitEvent(std::string_view prefix);
    void WaitScript(std::string_view prefix);
    // Runs until a line of `lines` after the first `seenSoFar` starts with `prefix`.
    void WaitFor(std::string_view prefix, std::vector<std::string> const& lines, size_t& seenSoFar,
                 const char* command, const char* what);
    void Scroll(std::string_view args);
    void Pointer(std::string_view verb, std::string_view args);
    void Wheel(std::string_view args);
    void Key(std::string_view args);
    void Find(std::string_view name);
    void Press(std::string_view name);
    // A click (press and release where it is) and then a tap or double tap there.
    void Click(std::string_view verb, platform::ui::Point p);
    void WaitFind(std::string_view name);
    // The first element of the window's tree with that accessible name, or null.
    std::shared_ptr<platform::ui::UIElement> Named(platform::hstring const& name) const;
    // The window bounds of the element named `name` (`usage` when none is given), with the
    // layout that is pending done.
    platform::ui::Rect BoundsOf(std::string_view name, char const* usage);
    void Screenshot(std::string_view file);
    void FrameTime(std::string_view args);
    void WheelFrames(std::string_view args);
    void Pixel(std::string_view args);
    platform::ui::Point ParsePoint(std::string_view args, const char* usage) const;

    platform::ui::Window& window_;
    ViewTarget& target_;
    platform::ui::Compositor compositor_;
    std::vector<std::string> messages_;
    std::function<bool()> interrupted_;
    std::function<bool()> busy_;
    std::function<bool()> midChange_;
    std::ostream& out_;
    std::chrono::milliseconds eventTimeout_;
    size_t eventsSeen_ = 0;
    std::vector<std::string> scriptMessages_;
    size_t scriptMessagesSeen_ = 0;
    bool quit_ = false;
};

} // namespace automation
