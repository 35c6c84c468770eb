/*
 * Describes the paint for backgrounds and icons; a solid brush's colour has no setter.
 */
#pragma once

#include "platform/object.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

class Brush : public Object {};

class SolidColorBrush : public Brush {
public:
    // `ui::` is needed because the Color() method hides the type's name here.
    explicit SolidColorBrush(ui::Color color) : color_(color) {}
    ui::Color Color() const { return color_; }

private:
    ui::Color color_;
};

} // namespace platform::ui
