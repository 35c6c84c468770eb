// react-native-blob-util's streams: a file written a chunk at a time, and one read a chunk
// at a time, each chunk an event ("ReactNativeBlobUtilFilesystem") with a pause between them.
// A base64 chunk holds whole groups of three bytes, a utf8 one whole characters.

#include "BlobUtil.h"
#include "FileOps.h"
#include "platform/dispatcher.h"
#include "platform/foundation/base64.h"

#include <cerrno>
#include <cstring>

using namespace platform;
using namespace platform::react;
using package::CheckedPath;
using package::FileError;

namespace blob_util {

namespace {

// Each base64 chunk is decoded by itself, so the script must cut its text between groups of four
// characters. Text in other encodings is written as it is.
std::string Decoded(std::string const& data, std::string const& encoding) {
    if (encoding != "base64") {
        return data;
    }
    auto bytes = Base64Decode(data);
    if (!bytes) {
        throw FileError{"EINVAL", "EINVAL: the chunk is not valid base64"};
    }
    return std::move(*bytes);
}

// How many of the bytes end on a whole UTF-8 character; all of them when none does (a
// chunk too short to hold one is sent as it is).
size_t WholeCharacters(std::string const& bytes) {
    // For the bytes 61 C3, where C3 begins a character, this gives 1. A result of 0 would make
    // ReadChunk read the same offset again without end, so the whole chunk is used then.
    const size_t whole = whole_utf8_length(bytes);
    return whole == 0 ? bytes.size() : whole;
}

// What the worker hands back for one read. Once error is set, the other two are not looked at.
struct Chunk {
    std::string bytes;
    bool last = false;
    std::optional<FileError> error;
};

} // namespace

// writing_ is used only inside jobs of worker_, so it needs no lock, and a chunk or a close waits
// for what was asked before it. Reading keeps no entry there: a read stream lives in ReadChunk's
// arguments.
void BlobUtil::RegisterStreams(IReactModuleBuilder& builder) {
    builder.AddMethod(
        u"writeStream", MethodReturnType::Callback,
        [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
            // Counted here and not in the job, so lastStream_ stays on the calling thread. The
            // first stream is "writer-1", and a number is used up even when the file cannot be
            // opened.
            const std::string id = "writer-" + std::to_string(++lastStream_);
            worker_.Run(
                [this, a, id]() -> JSValueArray {
                    try {
                        const auto path = CheckedPath(PathOf(a.at(0)), true);
                        const bool append = a.size() > 2 && a[2].AsBoolean();
                        // "ab" keeps what the file holds and writes after it, while "wb" empties
                        // it at once. Both create a missing file, so ENOENT points to a missing
                        // folder on the way.
                        std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
                        if (!file) {
                            const std::string why = std::strerror(errno);
                            return {errno == ENOENT ? "ENOENT" : "EUNSPECIFIED",
                                    "cannot write '" + path.string() + "': " + why, nullptr};
                        }
                        writing_[id] = {std::unique_ptr<std::FILE, Closer>(file),
                                        a.size() > 1 ? a[1].AsString() : "utf8"};
                        return {nullptr, nullptr, id};
                    } catch (FileError const& error) {
                        return {error.code, error.message, nullptr};
                    } catch (std::exception const& error) {
                        return {"EINVAL", error.what(), nullptr};
                    }
                },
                [done](JSValueArray answer) { done(std::move(answer)); });
        });
    // Serves writeChunk and writeArrayChunk, which differ in how the second argument becomes
    // bytes. The script gets null or a message.
    const auto chunk = [this](JSValueArray a, MethodResultCallback done, bool numbers) {
        worker_.Run(
            [this, a, numbers]() -> JSValue {
                const auto found = writing_.find(a.empty() ? std::string() : a[0].AsString());
                if (found == writing_.end()) {
                    return "the stream is not open";
                }
                std::string bytes;
                try {
                    if (numbers) {
                        for (auto const& number : a.at(1).AsArray()) {
                            bytes.push_back(char(uint8_t(number.AsInt64())));
                        }
                    } else {
                        bytes = Decoded(a.at(1).AsString(), found->second.encoding);
                    }
                } catch (FileError const& error) {
                    return error.message;
                }
                // fwrite fills a buffer, so the bytes may reach the file only when closeStream
                // closes it. An empty chunk writes 0 of 0 bytes and counts as success.
                if (std::fwrite(bytes.data(), 1, bytes.size(), found->second.file.get()) !=
                    bytes.size()) {
                    return std::string("the stream could not be written: ") + std::strerror(errno);
                }
                return nullptr;
            },
            [done](JSValue error) { done({std::move(error)}); });
    };
    builder.AddMethod(u"writeChunk", MethodReturnType::Callback,
                      [chunk](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                          chunk(std::move(a), std::move(done), false);
                      });
    builder.AddMethod(u"writeArrayChunk", MethodReturnType::Callback,
                      [chunk](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                          chunk(std::move(a), std::move(done), true);
                      });
    builder.AddMethod(u"closeStream", MethodReturnType::Callback,
                      [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                          worker_.Run(
                              [this, id = a.empty() ? std::string() : a[0].AsString()] {
                                  // Erasing the entry closes the file through Closer, which writes
                                  // out its buffer. An unknown id erases nothing and still gets
                                  // its callback.
                                  writing_.erase(id);
                                  return 0;
                              },
                              [done](int) { done({}); });
                      });
    builder.AddMethod(u"readStream", MethodReturnType::Void,
                      [this](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                          // The arguments are path, encoding, chunk size, pause in milliseconds
                          // and stream id.
                          if (a.size() < 5) {
                              return;
                          }
                          const std::string encoding = a[1].AsString();
                          int64_t size = std::max<int64_t>(1, a[2].AsInt64());
                          // 4096 becomes 4095, and 2 becomes 3. Other lengths would put padding at
                          // the end of a piece, in the middle of the joined text.
                          if (encoding == "base64") {
                              // Whole groups of three bytes: the pieces' base64 joins up.
                              size = std::max<int64_t>(3, size - size % 3);
                          }
                          ReadChunk(a[4].AsString(), PathOf(a[0]), encoding, size, a[3].AsDouble(),
                                    0);
                      });
}

// Reads one chunk on the worker, tells the script, then asks for the next at a later offset. A
// stream has one read queued at a time, so other jobs get their turn between its chunks.
void BlobUtil::ReadChunk(std::string streamId, std::string path, std::string encoding, int64_t size,
                         double tick, int64_t offset) {
    worker_.Run(
        [path, size, offset] {
            Chunk chunk;
            try {
                const auto checked = CheckedPath(path, false);
                chunk.bytes = package::ReadRange(checked, offset, size);
                // The size is asked for anew each time, so a file that grows is read on. With 10
                // bytes and a chunk size of 4 the reads start at 0, 4 and 8, and the third is the
                // last, as 8 + 2 reaches 10.
                chunk.last = offset + int64_t(chunk.bytes.size()) >= package::Stat(checked).size ||
                             chunk.bytes.empty();
            } catch (FileError const& error) {
                chunk.error = error;
            }
            return chunk;
        },
        [this, weak = get_weak<BlobUtil>(), streamId, path, encoding, size, tick,
         offset](Chunk chunk) {
            // The lambda holds a bare this, so it asks first whether the module still exists.
            if (!weak.lock()) {
                return;
            }
            // An error ends the stream: no "end" event follows, and no further read is queued.
            if (chunk.error) {
                Emit(u"ReactNativeBlobUtilFilesystem", {{"streamId", streamId},
                                                        {"event", "error"},
                                                        {"detail", chunk.error->message},
                                                        {"code", chunk.error->code}});
                return;
            }
            // A utf8 chunk stops before a character cut in two; the next begins with it.
            size_t used = chunk.bytes.size();
            // With a size of 3, "abé" is first read as 61 62 C3: two bytes are sent, and the next
            // read starts at 2. The last chunk goes whole, as nothing follows to complete it.
            if (encoding == "utf8" && !chunk.last) {
                used = WholeCharacters(chunk.bytes);
                chunk.bytes.resize(used);
            }
            // An empty file sends no data event, only the end.
            if (!chunk.bytes.empty()) {
                JSValue detail = encoding == "base64" ? JSValue(Base64Encode(chunk.bytes))
                                                      : JSValue(chunk.bytes);
                if (encoding == "ascii") {
                    JSValueArray numbers;
                    for (unsigned char byte : chunk.bytes) {
                        numbers.emplace_back(int64_t(byte));
                    }
                    detail = std::move(numbers);
                }
                Emit(u"ReactNativeBlobUtilFilesystem",
                     {{"streamId", streamId}, {"event", "data"}, {"detail", std::move(detail)}});
            }
            if (chunk.last) {
                Emit(u"ReactNativeBlobUtilFilesystem",
                     {{"streamId", streamId}, {"event", "end"}, {"detail", ""}});
                return;
            }
            // Moves on by the bytes used, not by those read. The weak reference lets the module go
            // during a pause.
            const auto next = [weak, streamId, path, encoding, size, tick, offset, used] {
                if (auto self = weak.lock()) {
                    self->ReadChunk(streamId, path, encoding, size, tick, offset + int64_t(used));
                }
            };
            if (tick > 0) {
                Dispatcher::RequireCurrent().PostAt(
                    Dispatcher::Clock::now() + std::chrono::milliseconds(int64_t(tick)), next);
            } else {
                // The calls do not nest deeper with each chunk, as ReadChunk only queues a job for
                // the worker.
                next();
            }
        });
}

} // namespace blob_util
