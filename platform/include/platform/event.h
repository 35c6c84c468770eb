#pragma once
// Multicast events with handler tokens. Raising calls a snapshot of the handlers,
// so a handler may add or remove handlers while it runs.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct event_token {
    int64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

template <class... Args>
class event {
public:
    using handler = std::function<void(Args...)>;

    event_token add(handler h) {
        const event_token token{++last_};
        handlers_.emplace_back(token.value, std::move(h));
        return token;
    }

    void remove(event_token token) {
        std::erase_if(handlers_, [&](auto const& entry) { return entry.first == token.value; });
    }

    bool empty() const { return handlers_.empty(); }

    void operator()(Args... args) const {
        const auto snapshot = handlers_;
        for (auto const& entry : snapshot) {
            entry.second(args...);
        }
    }

private:
    int64_t last_ = 0;
    std::vector<std::pair<int64_t, handler>> handlers_;
};

} // namespace platform
