#pragma once
// A view manager as React Native's renderer sees it: the view configuration the UIManager
// module hands out for a class name (the properties the script may send, with the type that
// tells the script how to prepare each value; the events with the handlers they call; the
// commands by number), and the event types every view has.

#include "platform/react/js_value.h"
#include "platform/react/view_manager.h"

#include <string>

namespace platform::react::detail {

// The class every view's configuration builds on.
inline constexpr char kBaseViewClass[] = "RCTView";

// An event type whose only name is {registrationName} becomes a bubbling event with that
// name for its bubbling phase and the name + "Capture" for its capturing one, the form
// React Native's bubbling events take.
JSValue ViewConfigOf(IViewManager& manager);

// {bubblingEventTypes, directEventTypes} of every view: touches, focus and the rest of what
// the platform's input sends any view, and its layout.
JSValue DefaultEventTypes();

// The handler an event type calls ("topChange" → "onChange"), as the configuration of
// `manager` names it, or the default event types do; empty for none.
std::string HandlerOf(IViewManager* manager, std::string const& eventType);

} // namespace platform::react::detail
