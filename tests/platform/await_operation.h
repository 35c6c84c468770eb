#pragma once
// Runs the UI thread's dispatcher until an operation has ended, for tests of
// platform services that finish on the worker pool.

#include "platform/async.h"
#include "platform/dispatcher.h"

#include <gtest/gtest.h>

namespace testing_support {

// The result of an operation that must succeed.
template <class T>
T Await(platform::Dispatcher& ui, platform::IAsyncOperation<T> operation) {
    ui.RunUntilIdle();
    return operation.GetResults();
}

// The failure of an operation that must fail.
template <class T>
platform::hresult_error AwaitFailure(platform::Dispatcher& ui,
                                     platform::IAsyncOperation<T> operation) {
    ui.RunUntilIdle();
    try {
        operation.GetResults();
    } catch (platform::hresult_error const& error) {
        return error;
    }
    ADD_FAILURE() << "the operation succeeded";
    return platform::hresult_error(platform::hr::ok);
}

} // namespace testing_support
