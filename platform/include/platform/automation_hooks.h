#pragma once
// The hooks through which automation (quillet --automation, the tests) drives and
// watches a running application. An application never needs them: they are kept here,
// in one place, out of the types an application uses.

#include "platform/hstring.h"
#include "platform/object.h"

#include <functional>
#include <memory>

namespace platform::react {
class ReactNativeHost;
}

namespace platform::hooks {

// Runs on the UI thread once the application is launched, in place of the window and its
// loop; its result is the exit status. Set before Application::Start; without one, the
// window runs.
void SetMainLoop(std::function<int()> loop);
std::function<int()> MainLoop();

// The first view the host's script made through that view manager and still has, or null.
std::shared_ptr<IInspectable> ScriptViewOf(react::ReactNativeHost const& host,
                                           hstring const& viewManagerName);
// Whether the host's script has calls to answer or has asked for work not yet done.
bool ScriptBusy(react::ReactNativeHost const& host);
// Whether one of the script's batches of calls is applied in part, so that what the
// window holds is neither the state before the batch nor the one after it.
bool ScriptMidBatch(react::ReactNativeHost const& host);
// Whether the script has shown its first screen: asked to show a root view's component,
// it has answered and applied what it asked for.
bool ScriptScreenShown(react::ReactNativeHost const& host);

} // namespace platform::hooks
