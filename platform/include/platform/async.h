#pragma once
// Asynchronous actions and operations. Coroutines returning them start eagerly: they
// run synchronously up to their first wait, then return. Everything completes on the
// UI thread (work on the worker pool posts its completion back), so an awaiting
// coroutine always resumes on the UI thread it came from.
//
// A failure inside a coroutine is stored in its operation. An operation is never
// dropped silently: the type is [[nodiscard]], and a task that nobody awaits is handed
// to FireAndForget, which writes a failure that escapes it to the log.

#include "platform/dispatcher.h"
#include "platform/hresult.h"
#include "platform/log.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

enum class AsyncStatus { Started, Completed, Error };

namespace detail {

template <class T>
struct AsyncResult {
    std::optional<T> value;
    template <class U>
    void set(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() { return std::move(*value); }
};

template <>
struct AsyncResult<void> {
    void set() {}
    void take() {}
};

template <class T>
struct AsyncState {
    AsyncStatus status = AsyncStatus::Started;
    AsyncResult<T> result;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    // Marks the operation finished and hands back whoever waits for it.
    std::coroutine_handle<> Finish() { return std::exchange(continuation, {}); }
    void Resume() {
        if (auto next = Finish()) {
            next.resume();
        }
    }
};

} // namespace detail

template <class T>
class [[nodiscard]] IAsyncOperation {
public:
    using State = detail::AsyncState<T>;

    IAsyncOperation() = default;
    explicit IAsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    explicit operator bool() const { return state_ != nullptr; }
    AsyncStatus Status() const { return state_->status; }
    // The failure's code when the status is Error, else S_OK.
    hresult ErrorCode() const { return to_hresult(state_->error); }

    // The result of a completed operation; rethrows the failure of a failed one.
    T GetResults() {
        if (state_->status == AsyncStatus::Started) {
            throw hresult_error(hr::illegal_method_call);
        }
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        return state_->result.take();
    }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->status != AsyncStatus::Started; }
            void await_suspend(std::coroutine_handle<> h) {
                if (state->continuation) {
                    throw hresult_error(hr::illegal_method_call,
                                        u"An asynchronous operation is awaited only once.");
                }
                state->continuation = h;
            }
            T await_resume() {
                if (state->error) {
                    std::rethrow_exception(state->error);
                }
                return state->result.take();
            }
        };
        return Awaiter{state_};
    }

    struct promise_type;

private:
    std::shared_ptr<State> state_;
};

using IAsyncAction = IAsyncOperation<void>;

namespace detail {

template <class T, class Promise>
struct PromiseBase {
    std::shared_ptr<AsyncState<T>> state = std::make_shared<AsyncState<T>>();

    IAsyncOperation<T> get_return_object() { return IAsyncOperation<T>(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            auto keep = h.promise().state;
            keep->status = keep->error ? AsyncStatus::Error : AsyncStatus::Completed;
            auto next = keep->Finish();
            h.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

} // namespace detail

template <class T>
struct IAsyncOperation<T>::promise_type
    : detail::PromiseBase<T, typename IAsyncOperation<T>::promise_type> {
    template <class U>
    void return_value(U&& v) {
        this->state->result.set(std::forward<U>(v));
    }
};

template <>
struct IAsyncOperation<void>::promise_type
    : detail::PromiseBase<void, IAsyncOperation<void>::promise_type> {
    void return_void() {}
};

// The producing side of an operation: platform services and test fakes complete it
// on the UI thread when their work is done.
template <class T>
class AsyncCompletion {
public:
    AsyncCompletion() : state_(std::make_shared<detail::AsyncState<T>>()) {}

    IAsyncOperation<T> Operation() const { return IAsyncOperation<T>(state_); }
    bool Done() const { return state_->status != AsyncStatus::Started; }

    template <class... U>
    void Complete(U&&... value) {
        if (Done()) {
            return;
        }
        state_->result.set(std::forward<U>(value)...);
        state_->status = AsyncStatus::Completed;
        state_->Resume();
    }

    void Fail(std::exception_ptr error) {
        if (Done()) {
            return;
        }
        state_->error = std::move(error);
        state_->status = AsyncStatus::Error;
        state_->Resume();
    }
    void Fail(hresult_error const& error) { Fail(std::make_exception_ptr(error)); }

private:
    std::shared_ptr<detail::AsyncState<T>> state_;
};

namespace detail {

// A coroutine nobody holds: it runs eagerly and frees its frame when it ends.
struct Detached {
    struct promise_type {
        Detached get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
};

template <class T>
Detached AwaitAndLog(IAsyncOperation<T> operation, std::string what) {
    try {
        co_await operation;
    } catch (hresult_error const& error) {
        // Work the application's end left undone did not fail: nobody waits for it.
        if (error.code() == hr::abort) {
            log::Debug(what + " was left undone: " + error.what());
        } else {
            log::Warn(what + " failed: " + error.what());
        }
    } catch (std::exception const& error) {
        log::Warn(what + " failed: " + error.what());
    } catch (...) {
        log::Warn(what + " failed.");
    }
}

} // namespace detail

// Lets a task run on with nobody awaiting it. A failure that escapes it is written to
// the log as a warning, "<what> failed: <why>", where nobody would hear of it otherwise;
// work the application's end cut short (E_ABORT) is only a debug line.
template <class T>
void FireAndForget(IAsyncOperation<T> operation, std::string what) {
    if (operation) {
        detail::AwaitAndLog(std::move(operation), std::move(what));
    }
}

// Completes on the calling UI thread once what is queued there now has run (a layout pass
// a change has scheduled, say).
inline IAsyncAction NextTurn() {
    AsyncCompletion<void> turn;
    Dispatcher::RequireCurrent().Post([turn]() mutable { turn.Complete(); });
    return turn.Operation();
}

// Runs blocking `work` on the worker pool and completes on the calling UI thread.
template <class T>
IAsyncOperation<T> RunOnWorker(std::function<T()> work) {
    AsyncCompletion<T> completion;
    auto result = std::make_shared<detail::AsyncResult<T>>();
    // Work skipped at shutdown leaves this failure in place.
    auto error = std::make_shared<std::exception_ptr>(
        std::make_exception_ptr(hresult_error(hr::abort, u"The application is shutting down.")));
    Dispatcher::RequireCurrent().RunInBackground(
        [work = std::move(work), result, error]() mutable {
            *error = nullptr;
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                } else {
                    result->set(work());
                }
            } catch (...) {
                *error = std::current_exception();
            }
        },
        [completion, result, error]() mutable {
            if (*error) {
                // Taken out of the box rather than copied, so that the failure is released
                // on this thread, which read it, and not by the worker when it drops its
                // reference to the box afterwards: the count inside an exception_ptr is
                // not one the thread sanitizer sees, so a release there would look racy.
                completion.Fail(std::exchange(*error, nullptr));
            } else if constexpr (std::is_void_v<T>) {
                completion.Complete();
            } else {
                completion.Complete(result->take());
            }
        });
    return completion.Operation();
}

} // namespace platform
