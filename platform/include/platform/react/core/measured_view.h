#pragma once
// A view that measures its own content for the flexbox pass, such as a text or a text
// input: the pass asks it for its size instead of laying out children, and tells it where
// its content sits within its frame (its padding and border).

#include "platform/object.h"
#include "platform/ui/flex/flex_node.h"
#include "platform/ui/geometry.h"

#include <functional>

namespace platform::react::core {

struct IMeasuredView : virtual IInspectable {
    // The content's size within the given width and height, as their modes say.
    virtual ui::flex::FlexSize MeasureContent(double width, ui::flex::MeasureMode widthMode,
                                              double height, ui::flex::MeasureMode heightMode) = 0;
    // The padding and border around the content, as laid out.
    virtual void SetContentInsets(ui::Thickness) {}
    // Whom to tell when the content changes by itself (a person's typing) rather than by
    // the script: what lays it out measures it again then.
    virtual void WhenContentChanges(std::function<void()>) {}
};

} // namespace platform::react::core
