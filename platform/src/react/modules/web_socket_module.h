#pragma once
// "WebSocketModule": React Native's WebSocket over the platform's WebSocket client. Each
// socket the script opens is known by the id the script gives it; what happens to it
// reaches the script as RCTDeviceEventEmitter events ("websocketOpen", "websocketMessage"
// with text or base64 binary, "websocketClosed", "websocketFailed"). The script's end closes
// every socket it left open.

#include "platform/react/react_package_builder.h"

namespace platform::react::detail {

ReactModuleProvider WebSocketModule();

} // namespace platform::react::detail
