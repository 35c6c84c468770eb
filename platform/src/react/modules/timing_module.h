#pragma once
// "Timing": the timers of React Native's JSTimers (setTimeout, setInterval,
// requestAnimationFrame, requestIdleCallback) on the UI thread's dispatcher. A timer that
// comes due within a frame, as every animation frame does, fires on the next frame of a
// 60 Hz clock, so that the script draws in step with the frames; longer ones fire when due,
// counted from when the script set them. Timers that come due together reach the script in
// one call. Idle callbacks are offered once a frame while the script wants them. Nothing
// runs while no timer is set.

#include "platform/react/react_package_builder.h"

namespace platform::react::detail {

ReactModuleProvider TimingModule();

} // namespace platform::react::detail
