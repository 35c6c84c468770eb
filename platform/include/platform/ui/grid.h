#pragma once
// A panel whose children all fill it, one over the other in order.

#include "platform/ui/panel.h"

namespace platform::ui {

class Grid : public Panel {};

} // namespace platform::ui
