// react-native-blob-util's fetch: a request whose body is text, base64 (a Content-Type with
// ";BASE64" or of application/octet-stream), a wrapped file, or a multipart form; whose
// response stays in memory (as text when it is text, else base64) or goes into a file (the
// config's path, or a file of its own in the cache folder with fileCache); telling the
// script of the response's head and of progress both ways, as often as it asked.

#include "BlobUtil.h"
#include "FileOps.h"
#include "platform/foundation/base64.h"
#include "platform/storage/application_data.h"

#include <algorithm>
#include <cctype>
#include <random>

using namespace platform;
using namespace platform::react;
using package::FileError;

namespace blob_util {

namespace {

// Marks a string that names a file to send instead of being the content itself. It is looked for
// at the very start of a form part's data and of a plain body, and PathOf then gets the whole
// string, prefix included.
constexpr std::string_view kWrapped = "ReactNativeBlobUtil-file://";

JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Looks for pieces of the type, so parameters and suffixes do not matter: "application/ld+json;
// charset=utf-8" is text because it holds "json", and "image/svg+xml" because it holds "xml".
bool IsText(std::string const& contentType) {
    const std::string type = Lower(contentType);
    return type.starts_with("text/") || type.find("json") != std::string::npos ||
           type.find("xml") != std::string::npos || type.find("javascript") != std::string::npos ||
           type.find("x-www-form-urlencoded") != std::string::npos;
}

// Walks from lead byte to lead byte. The top bits give the length: 0xC3 shifted by 5 is 6, so two
// bytes; 0xE2 shifted by 4 is 14, so three. A continuation byte in lead place, such as 0x80, gives
// 0 and fails, as does a character cut off at the end. Empty input passes.
bool IsUtf8(std::string const& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto c = uint8_t(bytes[i]);
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((uint8_t(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A form part's bytes: a wrapped file's, base64 decoded for a file part, else the text.
std::string PartBytes(JSValue const& part) {
    const std::string data = Member(part, "data").AsString();
    if (data.starts_with(kWrapped)) {
        return package::ReadAll(package::CheckedPath(PathOf(data), false));
    }
    // Base64 is tried only for a part with a filename, and data that does not decode is sent as
    // its own text. With a filename, "aGk=" goes out as the two bytes "hi"; without one, as its
    // four characters.
    if (Member(part, "filename").Type() == JSValueType::String) {
        if (auto bytes = Base64Decode(data)) {
            return std::move(*bytes);
        }
    }
    return data;
}

// Builds the whole form in memory, files included. A part is its boundary line, its headers, an
// empty line, its bytes and a line break. A form with no parts gives only the closing line, the
// boundary with two more dashes.
std::string Multipart(JSValue const& form, std::string const& boundary) {
    std::string body;
    for (auto const& part : form.AsArray()) {
        const std::string name = Member(part, "name").AsString();
        // The name stands between quotes in a header line, so any of these characters would end it
        // early. The whole form is refused rather than sent with a changed field name.
        if (name.find_first_of("\"\r\n") != std::string::npos) {
            throw FileError{"EINVAL", "EINVAL: a form part's name holds a quote or a line break"};
        }
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
        if (const auto filename = Member(part, "filename");
            filename.Type() == JSValueType::String) {
            std::string file = filename.AsString();
            // For the filename the same characters are dropped and the part is still sent.
            std::erase_if(file, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
            body += "; filename=\"" + file + "\"";
        }
        body += "\r\n";
        if (const auto type = Member(part, "type"); type.Type() == JSValueType::String) {
            std::string value = type.AsString();
            std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
            body += "Content-Type: " + value + "\r\n";
        }
        body += "\r\n" + PartBytes(part) + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

// "json" is asked for first, since IsText would say yes to it too. An empty content type gives
// "blob".
std::string RespType(std::string const& contentType) {
    const std::string type = Lower(contentType);
    return type.find("json") != std::string::npos ? "json" : IsText(type) ? "text" : "blob";
}

} // namespace

// Both fetch methods run Fetch and differ only in how it reads the sixth argument. Failure and
// success share one callback, whose first argument is a message or null.
void BlobUtil::RegisterFetch(IReactModuleBuilder& builder) {
    builder.AddMethod(u"fetchBlob", MethodReturnType::Callback,
                      [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                          Fetch(a, false, std::move(done));
                      });
    builder.AddMethod(u"fetchBlobForm", MethodReturnType::Callback,
                      [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                          Fetch(a, true, std::move(done));
                      });
    // Only asks the client to stop: the fetch's own callback gets "canceled" once the complete
    // handler sees the aborted outcome. This callback gets null whether or not the task was found.
    builder.AddMethod(u"cancelRequest", MethodReturnType::Callback,
                      [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                          const auto found =
                              tasks_.find(a.empty() ? std::string() : a[0].AsString());
                          if (found != tasks_.end() && client_) {
                              client_->Abort(found->second.request);
                          }
                          done({nullptr});
                      });
    // Adds the task's entry when the fetch has not started yet. Fetch then takes up the same entry
    // by its id, which is how the intervals reach the handlers.
    const auto enable = [this](JSValueArray const& a, bool upload) {
        if (a.size() < 3) {
            return;
        }
        // A negative interval means that the script did not ask for events, so a given one is
        // raised to at least 0, which sets no pause.
        auto& task = tasks_[a[0].AsString()];
        (upload ? task.uploadInterval : task.progressInterval) = std::max(0.0, a[1].AsDouble());
        if (!upload) {
            task.progressCount = a[2].AsInt64();
        }
    };
    builder.AddMethod(
        u"enableProgressReport", MethodReturnType::Void,
        [enable](JSValueArray a, MethodResultCallback, MethodResultCallback) { enable(a, false); });
    builder.AddMethod(
        u"enableUploadProgressReport", MethodReturnType::Void,
        [enable](JSValueArray a, MethodResultCallback, MethodResultCallback) { enable(a, true); });
}

// Fills a request from options, task id, method, URL, headers and body, in this order, and starts
// it with handlers that find the task again by its id. After an early return no request is
// started.
void BlobUtil::Fetch(JSValueArray const& a, bool form, MethodResultCallback done) {
    if (a.size() < 6) {
        return done({"fetch was called without its arguments"});
    }
    const JSValue& options = a[0];
    const std::string taskId = a[1].AsString();
    net::HttpRequest request;
    request.method = Lower(a[2].AsString());
    std::transform(request.method.begin(), request.method.end(), request.method.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    request.url = a[3].AsString();
    std::string contentType;
    for (auto const& [name, value] : a[4].AsObject()) {
        std::string text = value.Type() == JSValueType::Null ? "" : value.AsString();
        if (Lower(name) == "content-type") {
            // Kept with its marker, which is cut from the header below but still needed when the
            // body is read: "image/png;BASE64" is sent as "image/png", while contentType still
            // says to decode.
            contentType = text;
            // The marker that tells the body is base64 is ours, not the server's.
            if (const auto marker = Lower(text).find(";base64"); marker != std::string::npos) {
                text.erase(marker, 7);
            }
        }
        // A line break would start a further header, and a colon would end the name early. One
        // such header refuses the whole request.
        if (name.find_first_of(":\r\n") != std::string::npos ||
            text.find_first_of("\r\n") != std::string::npos) {
            return done({"the header '" + name + "' cannot be sent"});
        }
        request.headers.push_back({name, text});
    }
    if (const auto timeout = Member(options, "timeout").AsDouble(); timeout > 0) {
        request.timeout = std::chrono::milliseconds(int64_t(timeout));
    }
    request.followRedirects = Member(options, "followRedirect").Type() == JSValueType::Null ||
                              Member(options, "followRedirect").AsBoolean();
    // May find an entry that a progress call made. The reference survives changes to other tasks,
    // as std::map does not move its entries, but not the erase in the catch blocks, which
    // therefore return at once.
    Task& task = tasks_[taskId];
    try {
        if (form) {
            std::random_device random;
            const std::string boundary =
                "ReactNativeBlobUtil-" + std::to_string(random()) + std::to_string(random());
            request.body = Multipart(a[5], boundary);
            // The script's own Content-Type cannot name this boundary, so it is replaced, whatever
            // the case of its letters.
            std::erase_if(request.headers,
                          [](net::Header const& h) { return Lower(h.name) == "content-type"; });
            request.headers.push_back(
                {"Content-Type", "multipart/form-data; boundary=" + boundary});
        } else if (a[5].Type() == JSValueType::String) {
            const std::string body = a[5].AsString();
            const std::string type = Lower(contentType);
            if (body.starts_with(kWrapped)) {
                request.bodyFile = package::CheckedPath(PathOf(body), false);
            } else if (type.find(";base64") != std::string::npos ||
                       type.find("application/octet") != std::string::npos) {
                auto bytes = Base64Decode(body);
                if (!bytes) {
                    throw FileError{"EINVAL", "EINVAL: the body is not valid base64"};
                }
                request.body = std::move(*bytes);
            } else {
                request.body = body;
            }
        }
        // A given path wins over fileCache. With neither, saveTo stays empty and the answer is
        // made from the body gathered in memory.
        if (const auto path = Member(options, "path"); path.Type() == JSValueType::String) {
            request.saveTo = package::CheckedPath(PathOf(path), true);
        } else if (Member(options, "fileCache").AsBoolean()) {
            std::string extension = Member(options, "appendExt").AsString();
            // Only letters and digits: an extension cannot lead out of the cache folder.
            if (!std::all_of(extension.begin(), extension.end(),
                             [](unsigned char c) { return std::isalnum(c); })) {
                extension.clear();
            }
            // Task "7" with the extension "png" gives ReactNativeBlobUtilTmp_7.png. With "tar.gz"
            // the dot fails the test above, and the name ends after the 7.
            request.saveTo = storage::LocalCacheFolder() /
                             ("ReactNativeBlobUtilTmp_" + taskId +
                              (extension.empty() ? std::string() : "." + extension));
        }
        if (!client_) {
            client_ = net::SharedHttpClient();
        }
    } catch (FileError const& error) {
        tasks_.erase(taskId);
        return done({error.message});
    } catch (hresult_error const& error) {
        tasks_.erase(taskId);
        return done({to_string(error.message())});
    }
    if (request.saveTo) {
        task.savedTo = request.saveTo->string();
    }
    task.url = request.url;
    // The handlers hold the module weakly, so a running request does not keep it alive. Those that
    // report on the way look for the id first, since tasks_[taskId] would add an empty entry for a
    // task that is gone. tasks_ has no lock, so they must run on the thread of the module's
    // methods.
    const auto weak = get_weak<BlobUtil>();
    net::HttpHandlers handlers;
    handlers.response = [weak, taskId](net::HttpResponse const& response) {
        const auto self = weak.lock();
        if (!self || !self->tasks_.contains(taskId)) {
            return;
        }
        auto& task = self->tasks_[taskId];
        task.status = response.status;
        task.headers = response.headers;
        JSValueObject headers;
        for (auto const& header : response.headers) {
            headers[header.name] = header.value;
            if (Lower(header.name) == "content-type") {
                task.contentType = header.value;
            }
        }
        self->Emit(u"ReactNativeBlobUtilState",
                   {{"taskId", taskId},
                    {"state", "2"},
                    {"headers", std::move(headers)},
                    {"redirects", JSValueArray{task.url, response.url}},
                    {"status", response.status},
                    {"respType", RespType(task.contentType)},
                    {"timeout", false}});
    };
    handlers.data = [weak, taskId](std::string chunk) {
        if (auto self = weak.lock(); self && self->tasks_.contains(taskId)) {
            self->tasks_[taskId].body += chunk;
        }
    };
    handlers.progress = [weak, taskId](int64_t received, int64_t expected) {
        const auto self = weak.lock();
        if (!self || !self->tasks_.contains(taskId)) {
            return;
        }
        auto& task = self->tasks_[taskId];
        if (task.progressInterval < 0) {
            return;
        }
        // At most every `interval` milliseconds, and, with a count, at most that many
        // times over the whole body.
        const auto now = std::chrono::steady_clock::now();
        // The piece that completes the body passes this test and the next, so the script sees the
        // end however soon it follows the last event.
        if (received < expected &&
            now - task.lastProgress <
                std::chrono::duration<double, std::milli>(task.progressInterval)) {
            return;
        }
        if (task.progressCount > 0 && expected > 0) {
            // With a count of 10 and 1000 bytes expected, 250 received is step 2; 290 is step 2
            // again and stays silent, and 300 is step 3.
            const int64_t step = received * task.progressCount / expected;
            if (step == task.lastStep && received < expected) {
                return;
            }
            task.lastStep = step;
        }
        task.lastProgress = now;
        self->Emit(u"ReactNativeBlobUtilProgress",
                   {{"taskId", taskId}, {"written", received}, {"total", expected}});
    };
    handlers.sent = [weak, taskId](int64_t sent, int64_t total) {
        const auto self = weak.lock();
        if (!self || !self->tasks_.contains(taskId)) {
            return;
        }
        auto& task = self->tasks_[taskId];
        const auto now = std::chrono::steady_clock::now();
        // The last piece goes out even inside the interval, as for the download, but no count
        // limits the events here.
        if (task.uploadInterval < 0 ||
            (sent < total && now - task.lastUpload <
                                 std::chrono::duration<double, std::milli>(task.uploadInterval))) {
            return;
        }
        task.lastUpload = now;
        self->Emit(u"ReactNativeBlobUtilProgress-upload",
                   {{"taskId", taskId}, {"written", sent}, {"total", total}});
    };
    handlers.complete = [weak, taskId, done](net::HttpResult const& result) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // Taken out of the map before done is called, so the id is free again by then.
        Task task = std::move(self->tasks_[taskId]);
        self->tasks_.erase(taskId);
        if (result.outcome == net::HttpOutcome::Aborted) {
            return done({"canceled"});
        }
        if (result.outcome != net::HttpOutcome::Completed) {
            return done({result.outcome == net::HttpOutcome::TimedOut
                             ? "request timed out: " + task.url
                             : "the request failed: " + result.message});
        }
        JSValueObject headers;
        for (auto const& header : task.headers) {
            headers[header.name] = header.value;
        }
        const JSValue info = JSValueObject{{"taskId", taskId},
                                           {"state", "2"},
                                           {"headers", std::move(headers)},
                                           {"status", task.status},
                                           {"respType", RespType(task.contentType)},
                                           {"timeout", false}};
        if (task.savedTo) {
            return done({nullptr, "path", *task.savedTo, info});
        }
        // Without a content type the bytes decide: an empty body passes as UTF-8 and goes back as
        // "utf8", while one that holds 0xFF goes back as base64.
        if (IsText(task.contentType) || (task.contentType.empty() && IsUtf8(task.body))) {
            return done({nullptr, "utf8", std::move(task.body), info});
        }
        done({nullptr, "base64", Base64Encode(task.body), info});
    };
    // cancelRequest needs this number to tell the client which request to stop.
    task.request = client_->Start(std::move(request), std::move(handlers));
}

} // namespace blob_util
