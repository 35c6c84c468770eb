// "RNFSManager": react-native-fs's native side. Its folders are the application's own
// (documents in its data folder, caches, temporary files) and the user's (downloads,
// pictures); files are read and written whole or in ranges, with their contents as base64
// (the package's JavaScript encodes and decodes every encoding); folders are made, listed
// and removed; files moved, copied, hashed and touched; downloads go through the
// platform's HTTP client straight into their file, telling the script as they begin and
// progress. File work runs on the module's own thread in the order the script asked.

#include "FileCalls.h"
#include "PackageLibrary.h"
#include "platform/app/package.h"
#include "platform/foundation/base64.h"
#include "platform/net/http_client.h"
#include "platform/react/react_module_builder.h"
#include "platform/storage/application_data.h"

#include <chrono>
#include <map>

using namespace platform;
using namespace platform::react;
using package::CheckedPath;
using package::FileError;
using package::PathOf;

namespace {

// An absent name gives a default JSValue instead of the exception at() would throw. The value is
// returned as a copy, so it does not depend on the object it came from.
JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

// Throws while the arguments of the write are still being evaluated, so contents that are not
// base64 leave the file as it was.
std::string Decoded(JSValue const& base64) {
    auto bytes = Base64Decode(base64.AsString());
    if (!bytes) {
        throw FileError{"EINVAL", "EINVAL: the contents are not valid base64"};
    }
    return std::move(*bytes);
}

// Shapes one entry of readDir's answer. The stat method builds its own object, with the mode and
// with the path under another name, so a member added here does not appear there.
JSValue ItemOf(package::FileInfo const& file) {
    return JSValueObject{{"name", file.name},     {"path", file.path.string()},
                         {"size", file.size},     {"type", file.directory ? "directory" : "file"},
                         {"ctime", file.changed}, {"mtime", file.modified}};
}

class FileSystem final : public Object, package::LibraryObject {
public:
    // The methods registered through File follow one pattern: arguments are taken by position,
    // each path goes through PathOf and CheckedPath, and the result of the file function becomes a
    // JSValue. The flag given to CheckedPath is true where the call changes what lies at the path
    // and false where it only reads; a new method has to choose accordingly. A missing argument
    // makes at() throw.
    void Register(IReactModuleBuilder& builder) {
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        builder.AddConstantProvider([](IJSValueWriter& writer) {
            const JSValue constants = JSValueObject{
                {"RNFSMainBundlePath", app::PackageFolder().string()},
                {"RNFSCachesDirectoryPath", storage::LocalCacheFolder().string()},
                {"RNFSDocumentDirectoryPath", storage::LocalFolder().string()},
                {"RNFSTemporaryDirectoryPath", storage::TemporaryFolder().string()},
                {"RNFSDownloadDirectoryPath",
                 storage::UserFolderPath(storage::UserFolder::Downloads).string()},
                {"RNFSPicturesDirectoryPath",
                 storage::UserFolderPath(storage::UserFolder::Pictures).string()},
                {"RNFSFileTypeRegular", "file"},
                {"RNFSFileTypeDirectory", "directory"},
            };
            for (auto const& [name, value] : constants.AsObject()) {
                writer.WritePropertyName(to_hstring(name));
                value.WriteTo(writer);
            }
        });
        File(builder, u"mkdir", [](JSValueArray const& a) {
            package::MakeFolders(CheckedPath(PathOf(a.at(0)), true));
            return JSValue();
        });
        // Both paths are flagged true because a move takes the source away as well as making the
        // destination. copyFile leaves its source in place and flags it false.
        File(builder, u"moveFile", [](JSValueArray const& a) {
            package::Move(CheckedPath(PathOf(a.at(0)), true), CheckedPath(PathOf(a.at(1)), true));
            return JSValue();
        });
        File(builder, u"copyFile", [](JSValueArray const& a) {
            package::Copy(CheckedPath(PathOf(a.at(0)), false), CheckedPath(PathOf(a.at(1)), true));
            return JSValue();
        });
        File(builder, u"unlink", [](JSValueArray const& a) {
            package::Remove(CheckedPath(PathOf(a.at(0)), true));
            return JSValue();
        });
        File(builder, u"exists", [](JSValueArray const& a) {
            return JSValue(package::Exists(CheckedPath(PathOf(a.at(0)), false)));
        });
        File(builder, u"readDir", [](JSValueArray const& a) {
            JSValueArray items;
            for (auto const& file : package::List(CheckedPath(PathOf(a.at(0)), false))) {
                items.push_back(ItemOf(file));
            }
            return JSValue(std::move(items));
        });
        File(builder, u"stat", [](JSValueArray const& a) {
            const auto file = package::Stat(CheckedPath(PathOf(a.at(0)), false));
            return JSValue(JSValueObject{{"ctime", file.changed},
                                         {"mtime", file.modified},
                                         {"size", file.size},
                                         {"mode", int64_t(file.mode)},
                                         {"originalFilepath", file.path.string()},
                                         {"type", file.directory ? "directory" : "file"}});
        });
        File(builder, u"readFile", [](JSValueArray const& a) {
            // The contents are held in memory whole and then again as base64, which uses 4
            // characters for every 3 bytes: 3000000 bytes become 4000000 characters.
            return JSValue(Base64Encode(package::ReadAll(CheckedPath(PathOf(a.at(0)), false))));
        });
        File(builder, u"read", [](JSValueArray const& a) {
            // The script sends the length second and the position third, while ReadRange is given
            // them the other way round, so the two indexes are not in counting order.
            return JSValue(Base64Encode(package::ReadRange(CheckedPath(PathOf(a.at(0)), false),
                                                           a.at(2).AsInt64(), a.at(1).AsInt64())));
        });
        File(builder, u"hash", [](JSValueArray const& a) {
            return JSValue(package::Hash(CheckedPath(PathOf(a.at(0)), false), a.at(1).AsString()));
        });
        File(builder, u"writeFile", [](JSValueArray const& a) {
            package::WriteAll(CheckedPath(PathOf(a.at(0)), true), Decoded(a.at(1)));
            return JSValue();
        });
        File(builder, u"appendFile", [](JSValueArray const& a) {
            package::Append(CheckedPath(PathOf(a.at(0)), true), Decoded(a.at(1)));
            return JSValue();
        });
        // The position is optional. Without a third argument -1 is passed, a value that no real
        // offset in a file can have.
        File(builder, u"write", [](JSValueArray const& a) {
            package::WriteAt(CheckedPath(PathOf(a.at(0)), true), Decoded(a.at(1)),
                             a.size() > 2 ? a[2].AsInt64() : -1);
            return JSValue();
        });
        File(builder, u"touch", [](JSValueArray const& a) {
            // The path is checked before the time is looked at, so a path that CheckedPath refuses
            // fails the call even when the time is null and nothing would be touched.
            const auto path = CheckedPath(PathOf(a.at(0)), true);
            if (a.at(1).Type() != JSValueType::Null) {
                package::Touch(path, a.at(1).AsDouble());
            }
            return JSValue();
        });
        File(builder, u"getFSInfo", [](JSValueArray const&) {
            // Measures the file system that holds the application's data folder; other disks are
            // not counted.
            const auto space = package::SpaceOf(storage::LocalFolder());
            return JSValue(JSValueObject{{"totalSpace", space.total}, {"freeSpace", space.free}});
        });
        // Registered directly and not through File because the promise is settled later, by the
        // complete handler in Download. A long download therefore does not hold up the file calls
        // queued on worker_.
        builder.AddMethod(
            u"downloadFile", MethodReturnType::Promise,
            [this](JSValueArray a, MethodResultCallback done, MethodResultCallback failed) {
                Download(a.empty() ? JSValue() : a[0], std::move(done), std::move(failed));
            });
        Void(builder, u"stopDownload", [this](JSValueArray const& a) {
            // An unknown or finished job is ignored. The entry is not erased here: the complete
            // handler removes it and rejects the promise, so that a job is cleared away in one
            // place.
            if (const auto found = downloads_.find(a.empty() ? 0 : a[0].AsInt64());
                found != downloads_.end() && client_) {
                client_->Abort(found->second.request);
            }
        });
        // React Native's NativeEventEmitter calls these two on a module. No count is needed,
        // because the options of each download decide whether its events are sent.
        Void(builder, u"addListener", [](JSValueArray const&) {});
        Void(builder, u"removeListeners", [](JSValueArray const&) {});
    }

private:
    // What is remembered of one download while it runs, stored under the script's jobId. The
    // client has its own number for it, request, which Abort needs. The status comes with the
    // response and is kept here for the final answer.
    struct Job {
        uint64_t request = 0;
        int status = 0;
        int64_t contentLength = -1;
        int64_t written = 0;
        // The starting values let the first progress step through: the clock's epoch normally lies
        // further back than the interval asked for, and -1 differs from the result of any received
        // count of 0 or more.
        std::chrono::steady_clock::time_point lastProgress{};
        int64_t lastPercent = -1;
    };

    // Drops both callbacks, since the script waits for no answer from a Void method.
    static void Void(IReactModuleBuilder& builder, char16_t const* name,
                     std::function<void(JSValueArray const&)> method) {
        builder.AddMethod(
            name, MethodReturnType::Void,
            [method](JSValueArray a, MethodResultCallback, MethodResultCallback) { method(a); });
    }

    // A promise method whose work is a file's, on the module's thread.
    void File(IReactModuleBuilder& builder, char16_t const* name,
              std::function<JSValue(JSValueArray const&)> work) {
        package::AddFileMethod(builder, worker_, name, std::move(work));
    }

    void Emit(char16_t const* name, JSValueObject payload) {
        // The payload is a parameter captured by reference, so the writer has to run before Emit
        // returns.
        context_.EmitJSEvent(u"RCTDeviceEventEmitter", name, [&payload](IJSValueWriter& writer) {
            JSValue(payload).WriteTo(writer);
        });
    }

    // Reads the options, builds the request and three handlers, enters the job and starts it. The
    // response handler records the status, the progress handler reports as often as asked, and the
    // complete handler removes the job and settles the promise. The script's jobId ties the events
    // to the call.
    void Download(JSValue const& options, MethodResultCallback done, MethodResultCallback failed) {
        const int64_t job = Member(options, "jobId").AsInt64();
        net::HttpRequest request;
        request.url = Member(options, "fromUrl").AsString();
        // A failure here rejects the promise before the job is entered in downloads_, so there is
        // nothing to undo. The file error carries a code for the script; the platform's error
        // passes on only its message.
        try {
            request.saveTo = CheckedPath(PathOf(Member(options, "toFile")), true);
            // The client is fetched at the first download and kept for later ones, which is why
            // stopDownload tests it for null.
            if (!client_) {
                client_ = net::SharedHttpClient();
            }
        } catch (FileError const& error) {
            return failed(RejectWith(error.message, error.code));
        } catch (hresult_error const& error) {
            return failed(RejectWith(to_string(error.message())));
        }
        for (auto const& [name, value] : Member(options, "headers").AsObject()) {
            request.headers.push_back({name, value.AsString()});
        }
        const bool begin = Member(options, "hasBeginCallback").AsBoolean();
        const bool progress = Member(options, "hasProgressCallback").AsBoolean();
        const double interval = Member(options, "progressInterval").AsDouble();
        const double divider = Member(options, "progressDivider").AsDouble();
        // The handlers go to the client and may run after the module is gone, so they hold it
        // weakly and lock it before use. A strong reference would keep the module alive for as
        // long as the client keeps the handlers.
        const auto weak = get_weak<FileSystem>();
        net::HttpHandlers handlers;
        handlers.response = [weak, job, begin](net::HttpResponse const& response) {
            const auto self = weak.lock();
            // The job is looked for with contains because operator[] would create an entry for one
            // that has already ended.
            if (!self || !self->downloads_.contains(job)) {
                return;
            }
            auto& download = self->downloads_[job];
            download.status = response.status;
            download.contentLength = response.contentLength;
            if (begin) {
                JSValueObject headers;
                for (auto const& header : response.headers) {
                    headers[header.name] = header.value;
                }
                self->Emit(u"DownloadBegin", {{"jobId", job},
                                              {"statusCode", response.status},
                                              {"contentLength", response.contentLength},
                                              {"headers", std::move(headers)}});
            }
        };
        handlers.progress = [weak, job, progress, interval, divider](int64_t received,
                                                                     int64_t expected) {
            const auto self = weak.lock();
            if (!self || !self->downloads_.contains(job)) {
                return;
            }
            auto& download = self->downloads_[job];
            download.written = received;
            download.contentLength = expected;
            if (!progress) {
                return;
            }
            // As often as the script asked: every so many milliseconds, or every so many
            // percent of the whole, else at every step.
            const auto now = std::chrono::steady_clock::now();
            // When both limits are given a step has to pass both, the interval first. A step held
            // back by the interval leaves lastPercent alone, so its percentage can still be
            // reported by a later step.
            if (interval > 0 &&
                now - download.lastProgress < std::chrono::duration<double, std::milli>(interval)) {
                return;
            }
            if (divider > 0 && expected > 0) {
                // Cuts the percentage into bands as wide as the divider. With a divider of 10 and
                // 1000 bytes expected, 250 bytes fall in band 2, 290 are still in band 2 and are
                // held back, and 300 reach band 3 and are told. Reaching the expected size passes
                // this test even within the same band. Without a known size the divider is not
                // applied.
                const auto percent = int64_t(double(received) * 100 / double(expected) / divider);
                if (percent == download.lastPercent && received < expected) {
                    return;
                }
                download.lastPercent = percent;
            }
            // Reached only when the event is sent, so steps held back do not put off the next one.
            download.lastProgress = now;
            self->Emit(u"DownloadProgress",
                       {{"jobId", job}, {"contentLength", expected}, {"bytesWritten", received}});
        };
        handlers.complete = [weak, job, done, failed](net::HttpResult const& result) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // Copied, not referenced, because the erase below destroys the entry while its status
            // is still needed. Erasing before the promise is settled also means the job is gone by
            // the time the script hears of the end.
            const auto download = self->downloads_[job];
            self->downloads_.erase(job);
            // The client's outcome alone decides between resolving and rejecting. The HTTP status
            // is not judged here but passed on as statusCode, for the script to look at; it stays
            // 0 if no response was recorded.
            if (result.outcome == net::HttpOutcome::Completed) {
                done({JSValueObject{{"jobId", job},
                                    {"statusCode", download.status},
                                    {"bytesWritten", result.received}}});
            } else if (result.outcome == net::HttpOutcome::Aborted) {
                failed(RejectWith("Download has been aborted", "ECANCELED"));
            } else {
                failed(RejectWith("The download failed: " + result.message, "EDOWNLOAD"));
            }
        };
        // The entry has to exist before the request starts, since the response and progress
        // handlers ignore a job they cannot find. Assigning an empty Job also clears whatever an
        // earlier use of the same id left behind. The request number is known only once Start
        // returns.
        downloads_[job] = {};
        downloads_[job].request = client_->Start(std::move(request), std::move(handlers));
    }

    ReactContext context_;
    std::shared_ptr<net::HttpClient> client_;
    // Used by the script's calls and by the client's handlers without a lock, which relies on both
    // running on the same thread. Work given to File must not touch it, as that runs on the
    // worker's thread.
    std::map<int64_t, Job> downloads_;
    package::SerialWorker worker_;
};

} // namespace

void package::RegisterPackage(IReactPackageBuilder& builder) {
    builder.AddModule(u"RNFSManager", [](IReactModuleBuilder& moduleBuilder) {
        // Made as a shared object because Download takes weak references to it.
        auto module = platform::MakeLiveShared<package::Library, FileSystem>();
        module->Register(moduleBuilder);
        return module;
    });
}
