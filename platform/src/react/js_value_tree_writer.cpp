/*
 * Builds a JSValue from a sequence of write calls. Open containers wait on frames_; scalars and
 * closed containers all pass through Add, which puts them into the innermost open container or,
 * with none open, into root_.
 */
#include "platform/react/js_value_tree_writer.h"

#include "platform/hstring.h"

#include <utility>

namespace platform::react {

void JSValueTreeWriter::WriteNull() {
    Add(nullptr);
}

void JSValueTreeWriter::WriteBoolean(bool value) {
    Add(value);
}

void JSValueTreeWriter::WriteInt64(int64_t value) {
    Add(value);
}

void JSValueTreeWriter::WriteDouble(double value) {
    Add(value);
}

void JSValueTreeWriter::WriteString(hstring const& value) {
    Add(to_string(value));
}

void JSValueTreeWriter::WriteObjectBegin() {
    frames_.push_back(Frame{true, {}, {}, std::nullopt});
}

void JSValueTreeWriter::WritePropertyName(hstring const& name) {
    if (!frames_.empty() && frames_.back().isObject) {
        frames_.back().propertyName = to_string(name);
    }
}

void JSValueTreeWriter::WriteObjectEnd() {
    // An end that does not match the innermost container is ignored.
    if (!frames_.empty() && frames_.back().isObject) {
        CloseTop();
    }
}

void JSValueTreeWriter::WriteArrayBegin() {
    frames_.push_back(Frame{false, {}, {}, std::nullopt});
}

void JSValueTreeWriter::WriteArrayEnd() {
    if (!frames_.empty() && !frames_.back().isObject) {
        CloseTop();
    }
}

// Closes whatever is still open, innermost first, then hands out the root and leaves an empty
// value behind for the next use.
JSValue JSValueTreeWriter::TakeValue() {
    while (!frames_.empty()) {
        CloseTop();
    }
    return std::exchange(root_, JSValue());
}

void JSValueTreeWriter::Add(JSValue value) {
    if (frames_.empty()) {
        root_ = std::move(value);
        return;
    }
    Frame& top = frames_.back();
    if (!top.isObject) {
        top.array.push_back(std::move(value));
    } else if (top.propertyName) {
        top.object.insert_or_assign(std::move(*top.propertyName), std::move(value));
        // A name serves one value; a value written into an object without a name is dropped.
        top.propertyName.reset();
    }
}

void JSValueTreeWriter::CloseTop() {
    Frame frame = std::move(frames_.back());
    // The frame must be off the stack before Add runs, or the container would be added to itself
    // and not its parent.
    frames_.pop_back();
    if (frame.isObject) {
        Add(std::move(frame.object));
    } else {
        Add(std::move(frame.array));
    }
}

} // namespace platform::react
