/*
 * Shares one cancelled flag and a set of callbacks between a source, its tokens and their
 * registrations. Cancel sets the flag once and runs the callbacks under the state's mutex; a
 * Registration removes its callback when it ends, and so waits for a run in progress on another
 * thread.
 */
#include "platform/cancellation.h"

namespace platform {

CancellationToken::Registration&
CancellationToken::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        End();
        state_ = std::move(other.state_);
        id_ = other.id_;
    }
    return *this;
}

CancellationToken::Registration::~Registration() {
    End();
}

void CancellationToken::Registration::End() {
    if (auto state = std::move(state_)) {
        // Taking the lock waits for a callback that is running right now.
        std::lock_guard lock(state->mutex);
        state->callbacks.erase(id_);
    }
}

bool CancellationToken::IsCancelled() const {
    // A token without state can never be cancelled.
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

CancellationToken::Registration CancellationToken::Subscribe(std::function<void()> onCancel) const {
    if (!state_) {
        return {};
    }
    std::lock_guard lock(state_->mutex);
    // Checked under the same lock that Cancel takes, so a callback is either run here at once or
    // registered in time for Cancel, not missed between the two.
    if (state_->cancelled) {
        onCancel();
        return {};
    }
    const uint64_t id = state_->nextId++;
    state_->callbacks.emplace(id, std::move(onCancel));
    return Registration(state_, id);
}

CancellationSource::CancellationSource() : state_(std::make_shared<CancellationToken::State>()) {}

void CancellationSource::Cancel() const {
    std::lock_guard lock(state_->mutex);
    if (state_->cancelled) {
        return;
    }
    state_->cancelled = true;
    for (auto& [id, callback] : state_->callbacks) {
        callback();
    }
    state_->callbacks.clear();
}

bool CancellationSource::IsCancelled() const {
    return CancellationToken(state_).IsCancelled();
}

} // namespace platform
