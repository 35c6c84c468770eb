#pragma once
// The size changes one layout pass has made, raised as SizeChanged once the pass is
// over, so that handlers see a finished layout.

#include "platform/ui/framework_element.h"

#include <memory>
#include <vector>

namespace platform::ui::detail {

struct SizeChange {
    std::weak_ptr<FrameworkElement> element;
    SizeChangedEventArgs args;
};

// Records a change when a pass is running on this thread.
void NoteSizeChange(FrameworkElement& element, Size previous, Size current);

class LayoutPass {
public:
    LayoutPass();
    ~LayoutPass();
    LayoutPass(LayoutPass const&) = delete;
    LayoutPass& operator=(LayoutPass const&) = delete;

    std::vector<SizeChange> TakeChanges() { return std::move(changes_); }

private:
    friend void NoteSizeChange(FrameworkElement&, Size, Size);
    std::vector<SizeChange> changes_;
    LayoutPass* outer_;
};

} // namespace platform::ui::detail
