#pragma once
// The control library's resources ("Microsoft.UI.Xaml.Controls.XamlControlsResources"):
// a resource dictionary with the version of the control styles it provides.

#include "platform/ui/resource_dictionary.h"

#include <cstdint>

namespace platform::ui::controls {

// "Microsoft.UI.Xaml.Controls.ControlsResourcesVersion": an enumeration whose values
// may also be combined as flags when given as text.
enum class ControlsResourcesVersion : int32_t { Version1 = 1, Version2 = 2 };

class XamlControlsResources final : public ResourceDictionary {
public:
    ControlsResourcesVersion Version() const { return version_; }
    void Version(ControlsResourcesVersion value) { version_ = value; }

private:
    ControlsResourcesVersion version_ = ControlsResourcesVersion::Version1;
};

} // namespace platform::ui::controls
