#pragma once
// Multicast events with handler tokens. While an event is raised, a handler may add or
// remove handlers, or destroy the event's owner: the raise calls the handlers that were
// there when it began, each unless it was removed before its turn. A handler that
// throws is written to the log, and the handlers after it still run.

#include "platform/log.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

struct event_token {
    int64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

template <class... Args>
class event {
public:
    using handler = std::function<void(Args...)>;

    event() = default;
    // Copies would share one list of handlers.
    event(event const&) = delete;
    event& operator=(event const&) = delete;

    event_token add(handler h) {
        if (!list_) {
            list_ = std::make_shared<List>();
        }
        const event_token token{++list_->last};
        list_->entries.push_back({token.value, std::move(h)});
        return token;
    }

    void remove(event_token token) {
        if (!list_ || !token) {
            return;
        }
        auto& entries = list_->entries;
        const auto it = std::find_if(entries.begin(), entries.end(), [&](Entry const& entry) {
            return entry.token == token.value;
        });
        if (it == entries.end()) {
            return;
        }
        if (list_->raising > 0) {
            // The handler may be the one running: it is erased once no raise is under way.
            it->token = 0;
            list_->removedWhileRaising = true;
        } else {
            entries.erase(it);
        }
    }

    bool empty() const {
        return !list_ || std::none_of(list_->entries.begin(), list_->entries.end(),
                                      [](Entry const& entry) { return entry.token != 0; });
    }

    void operator()(Args... args) const {
        if (!list_) {
            return;
        }
        // Held by the raise, so that a handler that destroys this event leaves the
        // running handler and those still to come alive. Handlers added meanwhile go at
        // the end, where this raise does not reach, and a deque does not move the others.
        const auto list = list_;
        const size_t count = list->entries.size();
        ++list->raising;
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = list->entries[i];
            if (entry.token == 0) {
                continue;
            }
            try {
                entry.call(args...);
            } catch (std::exception const& error) {
                log::Warn(std::string("an event handler failed: ") + error.what());
            } catch (...) {
                log::Warn("an event handler failed.");
            }
        }
        if (--list->raising == 0 && list->removedWhileRaising) {
            list->removedWhileRaising = false;
            std::erase_if(list->entries, [](Entry const& entry) { return entry.token == 0; });
        }
    }

private:
    struct Entry {
        int64_t token;
        handler call;
    };
    struct List {
        int64_t last = 0;
        int raising = 0;
        bool removedWhileRaising = false;
        std::deque<Entry> entries;
    };
    std::shared_ptr<List> list_;
};

} // namespace platform
