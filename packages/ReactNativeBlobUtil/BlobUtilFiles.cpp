// The file system of react-native-blob-util: whole files in its encodings ("utf8" text,
// "base64", "ascii" as byte numbers, "uri" for the contents of another file), folders,
// what a path is, copies, moves, removal, slices and digests.

#include "BlobUtil.h"
#include "FileCalls.h"
#include "platform/foundation/base64.h"
#include "platform/storage/application_data.h"

using namespace platform;
using namespace platform::react;
using package::CheckedPath;
using package::FileError;

namespace blob_util {

namespace {

// The bytes `data` stands for in `encoding`.
std::string BytesOf(JSValue const& data, std::string const& encoding) {
    if (encoding == "base64") {
        auto bytes = Base64Decode(data.AsString());
        if (!bytes) {
            throw FileError{"EINVAL", "EINVAL: the data is not valid base64"};
        }
        return std::move(*bytes);
    }
    // An array is read as byte numbers under every encoding but base64, which is tested above.
    if (encoding == "ascii" || data.Type() == JSValueType::Array) {
        std::string bytes;
        for (auto const& number : data.AsArray()) {
            // Keeps the low eight bits: 65 is the letter A, 256 becomes 0 and -1 becomes 255.
            bytes.push_back(char(uint8_t(number.AsInt64())));
        }
        return bytes;
    }
    // Here the data is itself a path, and that file is read whole into memory.
    if (encoding == "uri") {
        return package::ReadAll(CheckedPath(PathOf(data), false));
    }
    return data.AsString();
}

// The way back from BytesOf, for readFile. Any encoding but these two, "uri" included, gives the
// bytes as text.
JSValue InEncoding(std::string const& bytes, std::string const& encoding) {
    if (encoding == "base64") {
        return Base64Encode(bytes);
    }
    if (encoding == "ascii") {
        JSValueArray numbers;
        numbers.reserve(bytes.size());
        // unsigned char keeps the numbers in 0 to 255; where plain char is signed, 0xE9 would come
        // out as -23.
        for (unsigned char byte : bytes) {
            numbers.emplace_back(int64_t(byte));
        }
        return numbers;
    }
    return bytes;
}

// Shared by stat and lstat. The time is multiplied by 1000 before it is cut to a whole number, so
// 12.5 gives 12500.
JSValue StatOf(package::FileInfo const& file) {
    return JSValueObject{{"filename", file.name},
                         {"path", file.path.string()},
                         {"size", file.size},
                         {"type", file.directory ? "directory" : "file"},
                         {"lastModified", int64_t(file.modified * 1000)}};
}

// Carries the callback's arguments from the worker to the code that calls done, be they results or
// a single message.
struct Answer {
    JSValueArray arguments;
};

} // namespace

// Each path from the script goes through PathOf and then CheckedPath before the file system sees
// it, with true where the call will change what is there and false where it only reads. Needed
// arguments are taken with at(), which throws when one is missing, optional ones after a test of
// size().
void BlobUtil::RegisterFiles(IReactModuleBuilder& builder) {
    // A promise method on the module's thread.
    const auto promise = [this, &builder](char16_t const* name,
                                          std::function<JSValue(JSValueArray const&)> work) {
        package::AddFileMethod(builder, worker_, name, std::move(work));
    };
    // A callback method on the module's thread: `work` gives the callback's arguments; a
    // failure calls it with its message first.
    const auto callback = [this, &builder](char16_t const* name,
                                           std::function<JSValueArray(JSValueArray const&)> work) {
        builder.AddMethod(
            name, MethodReturnType::Callback,
            [this, work](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                worker_.Run(
                    [work, a] {
                        // Failures become an answer here, because the script can only learn of
                        // them through done.
                        try {
                            return Answer{work(a)};
                        } catch (FileError const& error) {
                            return Answer{{error.message}};
                        } catch (std::exception const& error) {
                            return Answer{{std::string("the call lacks its "
                                                       "arguments: ") +
                                           error.what()}};
                        }
                    },
                    [done](Answer answer) { done(std::move(answer.arguments)); });
            });
    };

    promise(u"createFile", [](JSValueArray const& a) {
        const auto path = CheckedPath(PathOf(a.at(0)), true);
        // An existing file is never replaced. The worker runs the module's file calls one after
        // another, so none of them can create the file between this test and the write.
        if (package::Exists(path)) {
            throw FileError{"EEXIST", "EEXIST: the file '" + path.string() + "' exists already"};
        }
        package::WriteAll(path, BytesOf(a.at(1), a.size() > 2 ? a[2].AsString() : "utf8"));
        return JSValue(path.string());
    });
    promise(u"createFileASCII", [](JSValueArray const& a) {
        const auto path = CheckedPath(PathOf(a.at(0)), true);
        if (package::Exists(path)) {
            throw FileError{"EEXIST", "EEXIST: the file '" + path.string() + "' exists already"};
        }
        package::WriteAll(path, BytesOf(a.at(1), "ascii"));
        return JSValue(path.string());
    });
    promise(u"writeFile", [](JSValueArray const& a) {
        const auto path = CheckedPath(PathOf(a.at(0)), true);
        // Decoded before the file is touched, so bad base64 leaves the old contents in place. The
        // arguments are path, encoding, data and, at index 4, whether to append; index 3 is not
        // read.
        const std::string bytes = BytesOf(a.at(2), a.at(1).AsString());
        if (a.size() > 4 && a[4].AsBoolean()) {
            package::Append(path, bytes);
        } else {
            package::WriteAll(path, bytes);
        }
        // Counts bytes, not characters: "é" as utf8 gives 2, and "aGk=" as base64 gives 2 as well.
        return JSValue(int64_t(bytes.size()));
    });
    promise(u"writeFileArray", [](JSValueArray const& a) {
        const auto path = CheckedPath(PathOf(a.at(0)), true);
        const std::string bytes = BytesOf(a.at(1), "ascii");
        // With no encoding argument, the append flag is at index 2 here.
        if (a.size() > 2 && a[2].AsBoolean()) {
            package::Append(path, bytes);
        } else {
            package::WriteAll(path, bytes);
        }
        return JSValue(int64_t(bytes.size()));
    });
    promise(u"readFile", [](JSValueArray const& a) {
        return InEncoding(package::ReadAll(CheckedPath(PathOf(a.at(0)), false)),
                          a.size() > 1 ? a[1].AsString() : "utf8");
    });
    promise(u"mkdir", [](JSValueArray const& a) {
        const auto path = CheckedPath(PathOf(a.at(0)), true);
        if (package::Exists(path)) {
            throw FileError{"EEXIST", "EEXIST: '" + path.string() + "' exists already"};
        }
        package::MakeFolders(path);
        return JSValue();
    });
    promise(u"ls", [](JSValueArray const& a) {
        JSValueArray names;
        for (auto const& file : package::List(CheckedPath(PathOf(a.at(0)), false))) {
            names.push_back(file.name);
        }
        return JSValue(std::move(names));
    });
    promise(u"hash", [](JSValueArray const& a) {
        return JSValue(package::Hash(CheckedPath(PathOf(a.at(0)), false), a.at(1).AsString()));
    });
    promise(u"slice", [](JSValueArray const& a) {
        const auto source = CheckedPath(PathOf(a.at(0)), false);
        const auto destination = CheckedPath(PathOf(a.at(1)), true);
        // start counts from 0 and end is not included: 2 and 5 give the three bytes 2, 3 and 4. A
        // start of -4 counts as 0, and an end at or before start asks for 0 bytes. The slice is in
        // memory before WriteAll begins, so a failed read leaves the destination as it was.
        const int64_t start = std::max<int64_t>(0, a.at(2).AsInt64());
        const int64_t end = a.at(3).AsInt64();
        package::WriteAll(destination,
                          package::ReadRange(source, start, end > start ? end - start : 0));
        return JSValue(destination.string());
    });

    callback(u"stat", [](JSValueArray const& a) {
        return JSValueArray{nullptr, StatOf(package::Stat(CheckedPath(PathOf(a.at(0)), false)))};
    });
    callback(u"lstat", [](JSValueArray const& a) {
        const auto path = CheckedPath(PathOf(a.at(0)), false);
        JSValueArray stats;
        // A folder gives the stats of what List finds in it, a file a list with itself alone.
        if (package::Stat(path).directory) {
            for (auto const& file : package::List(path)) {
                stats.push_back(StatOf(file));
            }
        } else {
            stats.push_back(StatOf(package::Stat(path)));
        }
        return JSValueArray{nullptr, std::move(stats)};
    });
    callback(u"cp", [](JSValueArray const& a) {
        package::Copy(CheckedPath(PathOf(a.at(0)), false), CheckedPath(PathOf(a.at(1)), true));
        return JSValueArray{nullptr, true};
    });
    // The source is checked with true as well, since a move takes it away.
    callback(u"mv", [](JSValueArray const& a) {
        package::Move(CheckedPath(PathOf(a.at(0)), true), CheckedPath(PathOf(a.at(1)), true));
        return JSValueArray{nullptr, true};
    });
    callback(u"unlink", [](JSValueArray const& a) {
        package::Remove(CheckedPath(PathOf(a.at(0)), true));
        return JSValueArray{nullptr};
    });
    callback(u"exists", [](JSValueArray const& a) {
        // Its callback takes no error: what cannot be a path does not exist.
        bool directory = false;
        try {
            const bool exists = package::Exists(CheckedPath(PathOf(a.at(0)), false), &directory);
            return JSValueArray{exists, directory};
        } catch (FileError const&) {
            return JSValueArray{false, false};
        }
    });
    callback(u"df", [](JSValueArray const&) {
        // Measured at the application's local folder, whatever the script passes.
        const auto space = package::SpaceOf(storage::LocalFolder());
        return JSValueArray{nullptr, JSValueObject{{"free", space.free}, {"total", space.total}}};
    });
    callback(u"removeSession", [](JSValueArray const& a) {
        // Paths already gone are skipped, so a list that was partly removed can be given again. A
        // path that CheckedPath refuses ends the loop with an error, after those before it were
        // removed.
        for (auto const& path : a.at(0).AsArray()) {
            const auto checked = CheckedPath(PathOf(path), true);
            if (package::Exists(checked)) {
                package::Remove(checked);
            }
        }
        return JSValueArray{nullptr};
    });
}

} // namespace blob_util
