#pragma once
// "Microsoft.UI.Xaml.Controls.IconSource": the description of an icon, drawn in its
// foreground brush. Only its kinds are made, never an IconSource itself.

#include "platform/ui/brush.h"

#include <memory>

namespace platform::ui::controls {

class IconSource : public Object {
public:
    std::shared_ptr<Brush> Foreground() const { return foreground_; }
    void Foreground(std::shared_ptr<Brush> value) { foreground_ = std::move(value); }

protected:
    IconSource() = default;

private:
    std::shared_ptr<Brush> foreground_;
};

} // namespace platform::ui::controls
