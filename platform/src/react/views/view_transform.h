#pragma once
// The drawing transform of a view's "transform" style, as React Native's script gives it
// (a list of one-key steps, { rotate: '45deg' }, { translateX: 10 }, { scale: 2 }, a
// matrix, and the rest), about its "transformOrigin" (the centre unless set).
//
// The steps apply as in CSS: the last listed moves a point first. The view draws flat, so
// the steps that turn it in depth are seen face on: rotateX and rotateY shorten it by the
// cosine of their angle, a 4×4 matrix keeps its flat part, and perspective is dropped.

#include "platform/react/js_value.h"
#include "platform/ui/geometry.h"

namespace platform::react::detail {

// The transform of a view of `size`, about its top-left corner; the identity when there is
// none or it cannot be read. `transform` and `origin` may be null (not set).
ui::Matrix TransformOf(JSValue const* transform, JSValue const* origin, ui::Size size);

} // namespace platform::react::detail
