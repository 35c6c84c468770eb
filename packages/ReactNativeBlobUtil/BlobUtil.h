#pragma once
// "ReactNativeBlobUtil": react-native-blob-util's native side. Its file system works on the
// module's own thread in the order the script asks (BlobUtilFiles.cpp), its streams read
// and write files in pieces (BlobUtilStreams.cpp), and its fetch sends a body from text,
// base64, a file or a multipart form and keeps the response in memory or in a file, with
// progress both ways (BlobUtilFetch.cpp). What only a phone has (media collections, Android
// intents) is refused with a message saying so.

#include "PackageLibrary.h"
#include "SerialWorker.h"
#include "platform/net/http_client.h"
#include "platform/react/react_module_builder.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace blob_util {

// A path as the package's JavaScript passes it: a path, a file:// URI, a file wrapped as
// "ReactNativeBlobUtil-file://PATH", or "bundle-assets://NAME" in the application's folder.
std::string PathOf(platform::react::JSValue const& value);

class BlobUtil final : public platform::Object, package::LibraryObject {
public:
    void Register(platform::react::IReactModuleBuilder& builder);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct WriteStream {
        // Closed with the stream, or with the module (after its worker has stopped).
        std::unique_ptr<std::FILE, Closer> file;
        std::string encoding;
    };
    struct Task {
        uint64_t request = 0;
        double progressInterval = -1;
        int64_t progressCount = -1;
        double uploadInterval = -1;
        std::chrono::steady_clock::time_point lastProgress{};
        std::chrono::steady_clock::time_point lastUpload{};
        int64_t lastStep = -1;
        int status = 0;
        std::vector<platform::net::Header> headers;
        std::string url;
        std::string contentType;
        std::optional<std::string> savedTo;
        std::string body;
    };

    void RegisterFiles(platform::react::IReactModuleBuilder& builder);
    void RegisterStreams(platform::react::IReactModuleBuilder& builder);
    void RegisterFetch(platform::react::IReactModuleBuilder& builder);

    void Fetch(platform::react::JSValueArray const& a, bool form,
               platform::react::MethodResultCallback done);
    void ReadChunk(std::string streamId, std::string path, std::string encoding, int64_t size,
                   double tick, int64_t offset);
    void Emit(char16_t const* name, platform::react::JSValueObject payload);

    platform::react::ReactContext context_;
    std::shared_ptr<platform::net::HttpClient> client_;
    std::map<std::string, Task> tasks_;
    std::map<std::string, WriteStream> writing_;
    int64_t lastStream_ = 0;
    package::SerialWorker worker_;
};

} // namespace blob_util
