#pragma once
// Reads the layout properties of a React Native style object, named as React Native
// names them ("flexDirection", "marginHorizontal", "borderLeftWidth", ...). Lengths are
// numbers (points), "N%" strings (percent) or "auto"; null or an unreadable value leaves
// the default. Edge shorthands resolve as React Native resolves them, left to right:
// start/end before left/right, which come before horizontal/vertical, then the
// all-edges value. Properties that are not about layout are ignored.

#include "platform/react/js_value.h"
#include "platform/ui/flex/flex_style.h"

namespace platform::react {

ui::flex::FlexStyle FlexStyleFromJS(JSValue const& style);

} // namespace platform::react
