/*
 * Presents a JSValue held in memory through the pull-style reader interface. Advance moves
 * current_ from value to value, and frames_ stacks the containers being read, each with its next
 * position. Both point into root_, which therefore must not change while reading.
 */
#include "platform/react/js_value_tree_reader.h"

#include "platform/hstring.h"

namespace platform::react {

JSValueTreeReader::JSValueTreeReader(JSValue value) : root_(std::move(value)), current_(&root_) {}

JSValueType JSValueTreeReader::ValueType() {
    return current_->Type();
}

bool JSValueTreeReader::GetNextObjectProperty(hstring& propertyName) {
    return Advance(JSValueType::Object, &propertyName);
}

bool JSValueTreeReader::GetNextArrayItem() {
    return Advance(JSValueType::Array, nullptr);
}

hstring JSValueTreeReader::GetString() {
    return to_hstring(current_->AsString());
}

bool JSValueTreeReader::GetBoolean() {
    return current_->AsBoolean();
}

int64_t JSValueTreeReader::GetInt64() {
    return current_->AsInt64();
}

double JSValueTreeReader::GetDouble() {
    return current_->AsDouble();
}

// fresh_ means current_ has just been reached and not entered. A fresh container of the requested
// kind is entered first, so a caller must read a nested object to its end before asking for the
// outer object's next property.
bool JSValueTreeReader::Advance(JSValueType type, hstring* propertyName) {
    if (fresh_ && current_->Type() == type) {
        if (frames_.size() >= kMaxNesting) {
            NestingTooDeep();
        }
        frames_.push_back(Frame{current_, current_->AsObject().begin(), 0});
        fresh_ = false;
    }
    // A call for the other kind of container than the one being read changes nothing.
    if (frames_.empty() || frames_.back().container->Type() != type) {
        return false;
    }
    Frame& frame = frames_.back();
    if (type == JSValueType::Object) {
        if (frame.nextMember != frame.container->AsObject().end()) {
            *propertyName = to_hstring(frame.nextMember->first);
            current_ = &frame.nextMember->second;
            ++frame.nextMember;
            fresh_ = true;
            return true;
        }
    } else if (frame.nextItem < frame.container->AsArray().size()) {
        current_ = &frame.container->AsArray()[frame.nextItem++];
        fresh_ = true;
        return true;
    }
    // Past the last member: the reader is back on the finished container.
    current_ = frame.container;
    frames_.pop_back();
    // Keeps the next call from entering the finished container again; it goes on with the parent
    // instead.
    fresh_ = false;
    return false;
}

} // namespace platform::react
