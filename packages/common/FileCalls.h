#pragma once
// A promise method of a file package: its work runs on the module's serial worker, and
// its value (or the FileError that stopped it) settles the script's promise on the UI
// thread, in the order the script called.

#include "FileOps.h"
#include "SerialWorker.h"
#include "platform/foundation/file_uri.h"
#include "platform/react/react_module_builder.h"

#include <functional>
#include <optional>
#include <utility>

namespace package {

struct FileResult {
    platform::react::JSValue value;
    std::optional<FileError> error;
};

template <typename Work>
void SettleOnWorker(SerialWorker& worker, Work work, platform::react::MethodResultCallback resolve,
                    platform::react::MethodResultCallback reject) {
    worker.Run(
        [work = std::move(work)]() mutable {
            try {
                return FileResult{work(), std::nullopt};
            } catch (FileError const& error) {
                return FileResult{nullptr, error};
            } catch (std::exception const& error) {
                return FileResult{nullptr, FileError{"EUNSPECIFIED", error.what()}};
            }
        },
        [resolve = std::move(resolve), reject = std::move(reject)](FileResult result) {
            if (result.error) {
                reject(platform::react::RejectWith(result.error->message, result.error->code));
            } else {
                platform::react::JSValueArray values;
                values.push_back(std::move(result.value));
                resolve(std::move(values));
            }
        });
}

// Adds the promise method `name`, whose `work` (given the call's arguments, the first of
// them a path) runs on `worker` as SettleOnWorker runs it; a call without arguments is
// refused with EINVAL. The worker must outlive the module's methods.
inline void
AddFileMethod(platform::react::IReactModuleBuilder& builder, SerialWorker& worker,
              char16_t const* name,
              std::function<platform::react::JSValue(platform::react::JSValueArray const&)> work) {
    using namespace platform::react;
    builder.AddMethod(
        name, MethodReturnType::Promise,
        [&worker, work](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
            SettleOnWorker(
                worker,
                [work, a] {
                    if (a.empty()) {
                        throw FileError{"EINVAL", "EINVAL: no path was given"};
                    }
                    return work(a);
                },
                std::move(done), std::move(failed));
        });
}

// The path the script gave, a file:// URI or a path.
inline std::string PathOf(platform::react::JSValue const& value) {
    const std::string given = value.AsString();
    if (const auto path = platform::foundation::FilePathOfUri(given)) {
        return path->string();
    }
    return given;
}

} // namespace package
