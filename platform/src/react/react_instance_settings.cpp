/*
 * Starts the settings with an empty list of package providers, not a null one.
 */
#include "platform/react/react_instance_settings.h"

namespace platform::react {

ReactInstanceSettings::ReactInstanceSettings()
    : packageProviders_(std::make_shared<Vector<std::shared_ptr<IReactPackageProvider>>>()) {}

} // namespace platform::react
