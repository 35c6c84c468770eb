#pragma once
// The content a frame navigates to. An application page is composed over it.

#include "platform/ui/user_control.h"

#include <memory>

namespace platform::ui {

class Frame;

class Page : public UserControl {
public:
    // The frame that shows the page, or null.
    std::shared_ptr<ui::Frame> Frame() const { return frame_.lock(); }

private:
    friend class ui::Frame;
    std::weak_ptr<ui::Frame> frame_;
};

} // namespace platform::ui
