/*
 * Plays the source's side of a drag and drop in one blocking call. A Source sends its target the
 * enter and position messages, waits for a status, then sends either a leave or a drop and waits
 * for the finish. During that last wait the same event loop serves the URIs through the
 * XdndSelection. One deadline, set at construction, covers both waits. The outcome is filled in
 * step by step, so an early return leaves the later fields at their defaults.
 */
#include "XdndSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <functional>
#include <poll.h>
#include <stdexcept>

namespace host_test {

namespace {

constexpr long kVersion = 5;

class Source {
public:
    Source(std::string const& name, unsigned long target, std::chrono::milliseconds patience)
        : display_(XOpenDisplay(name.c_str())), target_(target),
          deadline_(std::chrono::steady_clock::now() + patience) {
        if (!display_) {
            throw std::runtime_error("cannot open display " + name);
        }
        // Not mapped, so it does not appear on the screen. It exists to own the selection and to
        // be the address for the target's replies.
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    }
    ~Source() {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    Source(Source const&) = delete;
    Source& operator=(Source const&) = delete;

    DropOutcome Drop(std::string const& uris) {
        DropOutcome outcome;
        outcome.version = TargetVersion();
        if (outcome.version == 0) {
            return outcome;
        }
        // The lower version is spoken: a target at 3 is addressed with 3, one at 7 with 5, while
        // the outcome keeps the target's own number. It travels in the top byte of the enter
        // message, so 5 becomes 0x05000000.
        const long version = std::min(outcome.version, kVersion);
        const Atom uriList = Named("text/uri-list");
        const Atom selection = Named("XdndSelection");
        // Taken before the target hears of the drag, so that the selection already has its owner
        // when the target asks for the list.
        XSetSelectionOwner(display_, selection, window_, CurrentTime);

        // Entering with at most three types, named in the message itself.
        Send("XdndEnter", version << 24, long(uriList), None, None);
        Send("XdndPosition", 0, Middle(), CurrentTime, long(Named("XdndActionCopy")));
        if (!Await([&](XEvent const& event) {
                if (!IsFromTarget(event, "XdndStatus")) {
                    return false;
                }
                // Bit 0 of the second value is the target's yes or no, and the last value is the
                // atom of the action it chose.
                outcome.accepted = (event.xclient.data.l[1] & 1) != 0;
                outcome.action = NameOf(Atom(event.xclient.data.l[4]));
                return true;
            })) {
            return outcome;
        }
        // A refusal ends the drag with a leave instead of a drop, so `requested` stays empty and
        // `finished` false.
        if (!outcome.accepted) {
            Send("XdndLeave", 0, 0, 0, 0);
            return outcome;
        }
        Send("XdndDrop", 0, CurrentTime, 0, 0);
        // The target asks for the list as one of the types offered, then says it is done.
        Await([&](XEvent const& event) {
            if (event.type == SelectionRequest && event.xselectionrequest.selection == selection) {
                // Refused types are recorded as well. Returning false keeps the wait going, since
                // the target may ask more than once before it finishes.
                outcome.requested.push_back(NameOf(event.xselectionrequest.target));
                Answer(event.xselectionrequest, uriList, uris);
                return false;
            }
            if (!IsFromTarget(event, "XdndFinished")) {
                return false;
            }
            outcome.finished = true;
            // The success bit came with version 5; below that, the arrival of the message counts
            // as success.
            outcome.succeeded = version < 5 || (event.xclient.data.l[1] & 1) != 0;
            return true;
        });
        return outcome;
    }

private:
    // Hands the list to the window that asked for it, as the type it asked for when that is
    // the list's; any other type is refused.
    void Answer(XSelectionRequestEvent const& request, Atom uriList, std::string const& uris) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that it was refused. It is replaced below once the data is
        // stored.
        reply.xselection.property = None;
        if (request.target == uriList) {
            // The property has to be in place before the notification goes out, because the
            // requestor reads it on receiving that.
            XChangeProperty(display_, request.requestor, request.property, uriList, 8,
                            PropModeReplace, reinterpret_cast<unsigned char const*>(uris.data()),
                            int(uris.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Atom Named(char const* name) const { return XInternAtom(display_, name, False); }

    std::string NameOf(Atom atom) const {
        // None has no name; asking the server for it would raise an X error, which by default ends
        // the program.
        if (atom == None) {
            return {};
        }
        char* name = XGetAtomName(display_, atom);
        std::string copy = name;
        XFree(name);
        return copy;
    }

    // The version the target's XdndAware names, 0 without one.
    long TargetVersion() const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long version = 0;
        // Asks for a single 32-bit item of type ATOM. A property of another type returns its real
        // type and no items, and so counts as no version.
        if (XGetWindowProperty(display_, target_, Named("XdndAware"), 0, 1, False, XA_ATOM, &type,
                               &format, &count, &after, &data) == Success &&
            type == XA_ATOM && format == 32 && count == 1) {
            // Xlib hands out 32-bit items as longs, even where a long has 64 bits.
            version = long(*reinterpret_cast<unsigned long const*>(data));
        }
        if (data) {
            XFree(data);
        }
        return version;
    }

    // Sends the target an XDND message, the source's window first among its values.
    void Send(char const* message, long l1, long l2, long l3, long l4) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target_;
        event.xclient.message_type = Named(message);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(window_);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Handles the events that come until `done` takes one; false when the time is up first.
    bool Await(std::function<bool(XEvent const&)> const& done) {
        for (;;) {
            // The queue is emptied before polling, because Xlib may already have read events off
            // the socket and poll would not report those.
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (done(event)) {
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline_ - std::chrono::steady_clock::now());
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            // Less than a millisecond left rounds to 0 and counts as time up. The test also keeps
            // a negative number from poll, which would take it as waiting without limit.
            if (left.count() <= 0 || poll(&connection, 1, int(left.count())) <= 0) {
                return false;
            }
        }
    }

    // A ClientMessage of `message` from the target.
    bool IsFromTarget(XEvent const& event, char const* message) const {
        // Both the status and the finish carry the target's own window as their first value.
        return event.type == ClientMessage && event.xclient.message_type == Named(message) &&
               (unsigned long)(event.xclient.data.l[0]) == target_;
    }

    // The middle of the target, in the screen's coordinates.
    long Middle() const {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, target_, &attributes);
        int x = 0;
        int y = 0;
        ::Window child = None;
        XTranslateCoordinates(display_, target_, DefaultRootWindow(display_), attributes.width / 2,
                              attributes.height / 2, &x, &y, &child);
        // The high 16 bits hold x and the low 16 bits y, so both should lie between 0 and 65535. A
        // 300 by 200 window at (10, 20) has its middle at (160, 120), which packs to 10485880.
        return (long(x) << 16) | long(y);
    }

    ::Display* display_;
    unsigned long target_;
    ::Window window_ = None;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace

DropOutcome DropUris(std::string const& display, unsigned long window, std::string const& uris,
                     std::chrono::milliseconds patience) {
    // The temporary lives until Drop has returned; destroying its window then also ends its
    // ownership of the selection.
    return Source(display, window, patience).Drop(uris);
}

} // namespace host_test
