#pragma once
// The bar @react-native-community/progress-view shows ("RNCProgressViewWindows"): a track
// across its box, filled from the left as far as the progress goes (0 to 1), in the
// platform's accent colour unless the script gives its own colours; rounded ends for the
// default style, square for "bar". Indeterminate, a stretch of fill sweeps along the
// track, moving only while the bar is drawn.

#include "PackageLibrary.h"
#include "platform/ui/drawable.h"
#include "platform/ui/framework_element.h"

#include <optional>

namespace progress_view {

class ProgressBar final : public platform::ui::FrameworkElement,
                          public platform::ui::IDrawable,
                          package::LibraryObject {
public:
    ~ProgressBar() override;

    double Progress = 0;
    bool Indeterminate = false;
    bool Square = false;
    std::optional<platform::ui::Color> FillColor;
    std::optional<platform::ui::Color> TrackColor;

    void Paint(platform::imaging::PixelBuffer& frame, platform::imaging::PixelRect bounds,
               platform::imaging::PixelRect clip, double scale) const override;

private:
    // Where the sweep stands, 0 to 1, while indeterminate.
    double phase_ = 0;
    mutable uint64_t timer_ = 0;
};

} // namespace progress_view
