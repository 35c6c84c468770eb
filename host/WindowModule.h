#pragma once
// The native module "QuilletWindow": the application's window, for its script.
// - setTitle(text): the window's title.
// - setFullScreen(on), and isFullScreen(), a promise of whether it is: a window that covers
//   the whole screen; the script's layout hears the new size as it hears any resize.
// - close(): ends the application with status 0, as closing the window does.
// - "quilletFileDropped", an event through RCTDeviceEventEmitter, with {path} for each file
//   dropped on the window: its path as the file system names it, a byte that is not part of
//   valid UTF-8 as the character U+EF00 + byte (as QuilletLaunch's arguments have it).
// A title that is no string, or a state that is no boolean, is refused with a warning on the
// log. Headless, the title and the state are kept and change nothing else.

#include "platform/react/react_package_builder.h"

namespace Quillet {

platform::react::ReactModuleProvider WindowModule();

} // namespace Quillet
