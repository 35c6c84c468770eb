#pragma once
// A transport that plays the script: it keeps what the bridge sends, and the test hands the
// bridge the script's lines (as the transport's thread would) through Script().

#include "react/bridge/script_transport.h"

#include <memory>
#include <string>
#include <vector>

namespace react_test {

class FakeTransport final : public platform::react::detail::ScriptTransport {
public:
    explicit FakeTransport(platform::react::detail::ScriptReceiver receiver)
        : receiver_(std::move(receiver)) {}

    void Send(std::string line, Delivery) override { sent->push_back(std::move(line)); }
    void Stop() override { *stopped = true; }
    void Kill() override { *stopped = true; }

    // Lines the bridge sent, and whether it stopped the script; shared with the test, which
    // outlives the transport.
    std::shared_ptr<std::vector<std::string>> sent = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<bool> stopped = std::make_shared<bool>(false);

    platform::react::detail::ScriptReceiver receiver_;
};

} // namespace react_test
