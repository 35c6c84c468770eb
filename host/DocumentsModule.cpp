/*
 * Serves the script's print, watch and unwatch calls on a document's file. Each call first gets
 * its path through one shared check, which rejects the promise itself, so a caller that gets no
 * path just returns. Printing is handed on together with its callbacks. Watching goes through one
 * FileWatch per module, whose reports become device events sent through the context saved at
 * initialization.
 */
#include "DocumentsModule.h"

#include "FileError.h"
#include "FileWatch.h"
#include "LiveObject.h"
#include "PrintJob.h"
#include "platform/foundation/file_uri.h"
#include "platform/react/react_module_builder.h"
#include "platform/storage/file_system_name.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace Quillet {

using namespace platform;
using namespace platform::react;

namespace {

// The file the call's first argument names; nothing, once the call is rejected, when it
// names none.
std::optional<std::filesystem::path> FileNamed(JSValueArray const& a,
                                               MethodResultCallback const& failed) {
    if (a.empty() || a[0].Type() != JSValueType::String || a[0].AsString().empty()) {
        failed(RejectWith("EINVAL: no path was given", "EINVAL"));
        return std::nullopt;
    }
    const auto given = a[0].AsString();
    // The text is tried as a URI first; when that yields nothing, it is read as a path.
    if (auto file = foundation::FilePathOfUri(given)) {
        return file;
    }
    std::filesystem::path file = storage::ToFileSystemName(to_hstring(given));
    // A relative path such as 'docs/a.pdf' would depend on the process's working directory.
    if (!file.is_absolute()) {
        failed(RejectWith("EINVAL: the path '" + given + "' is not absolute", "EINVAL"));
        return std::nullopt;
    }
    return file;
}

// The handlers capture `this`, so the object must live as long as the host may call them; the
// provider returns it to the host.
class Documents final : public Object, LiveObject {
public:
    explicit Documents(DocumentsOptions options) : options_(options) {}

    void Register(IReactModuleBuilder& builder) {
        // Kept as a member for Tell, which runs after the initializer has returned.
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        builder.AddMethod(u"print", MethodReturnType::Promise,
                          [this](JSValueArray a, MethodResultCallback done,
                                 MethodResultCallback failed) { Print(a, done, failed); });
        builder.AddMethod(u"watch", MethodReturnType::Promise,
                          [this](JSValueArray a, MethodResultCallback done,
                                 MethodResultCallback failed) { Watch(a, done, failed); });
        builder.AddMethod(
            u"unwatch", MethodReturnType::Promise,
            [this](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
                if (const auto file = FileNamed(a, failed)) {
                    // With no watch made yet there is nothing to undo, and the call still
                    // resolves.
                    if (watch_) {
                        watch_->Unwatch(*file);
                    }
                    done({nullptr});
                }
            });
        // React Native's NativeEventEmitter counts its listeners with the module it is made
        // with; the events go out whoever listens.
        for (auto const* name : {u"addListener", u"removeListeners"}) {
            builder.AddMethod(name, MethodReturnType::Void,
                              [](JSValueArray, MethodResultCallback, MethodResultCallback) {});
        }
    }

private:
    // The promise stays open until the print's outcome comes: an empty code resolves with the
    // text, any other rejects with both.
    void Print(JSValueArray const& a, MethodResultCallback done, MethodResultCallback failed) {
        const auto file = FileNamed(a, failed);
        if (!file) {
            return;
        }
        // A title that is missing, not a string or empty becomes the file's name: '/a/b.pdf' is
        // titled 'b.pdf'.
        auto title = a.size() > 1 && a[1].Type() == JSValueType::String ? a[1].AsString() : "";
        if (title.empty()) {
            title = file->filename().string();
        }
        // The qualifier is needed because the member of the same name hides the free function.
        Quillet::Print(*file, title, options_.printLimit,
                       [done = std::move(done), failed = std::move(failed)](PrintOutcome const& o) {
                           if (o.code.empty()) {
                               done({o.text});
                           } else {
                               failed(RejectWith(o.text, o.code));
                           }
                       });
    }

    // Resolves once the watch is in place, without waiting for a change. Asking again for a file
    // already watched resolves too and adds nothing.
    void Watch(JSValueArray const& a, MethodResultCallback done, MethodResultCallback failed) {
        const auto file = FileNamed(a, failed);
        if (!file) {
            return;
        }
        try {
            // The thread starts with the first watch: most runs watch nothing.
            if (!watch_) {
                // Must run on a thread with a dispatcher, since FileWatch posts its reports to the
                // one current here. If the constructor throws, watch_ stays empty and the next
                // call tries again.
                watch_ = std::make_unique<FileWatch>(
                    options_.quiet,
                    [this](std::filesystem::path const& changed) { Tell(changed); });
            }
            watch_->Watch(*file);
        } catch (std::system_error const& error) {
            // FileWatch throws errno values, so the code can be named: a missing folder gives
            // ENOENT.
            const auto failure = FileErrorOf(error.code().value(), "watch", *file);
            failed(RejectWith(failure.message, failure.code));
            return;
        }
        done({nullptr});
    }

    // Runs on the dispatcher FileWatch was made under, not on its reading thread.
    void Tell(std::filesystem::path const& file) {
        const JSValue payload =
            JSValueObject{{"path", to_string(storage::FromFileSystemName(file.native()))}};
        context_.EmitJSEvent(u"RCTDeviceEventEmitter", u"quilletDocumentChanged",
                             [&payload](IJSValueWriter& writer) { payload.WriteTo(writer); });
    }

    const DocumentsOptions options_;
    ReactContext context_;
    // Declared last, so destroyed first: its thread has ended before context_ goes.
    std::unique_ptr<FileWatch> watch_;
};

} // namespace

// Each call of the provider makes a new module with its own copy of the options and no watches
// yet.
ReactModuleProvider DocumentsModule(DocumentsOptions options) {
    return [options](IReactModuleBuilder& builder) {
        auto module = MakeShared<Documents>(options);
        module->Register(builder);
        return module;
    };
}

} // namespace Quillet
