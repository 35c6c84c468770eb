/*
 * Turns an image address into decoded pixels for any number of waiting callers, with a
 * memory-bounded set of recent results in front. Load answers from the kept pixels or adds a
 * waiter to the address, and the first waiter starts a download, an in-memory decode or a file
 * read. While the store lives, these routes end in Finish, which keeps the pixels and calls the
 * waiters. Background work reaches the store only through a weak pointer, so it may outlive it.
 */
#include "image_store.h"

#include "platform/dispatcher.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/file_uri.h"
#include "platform/hresult.h"
#include "platform/imaging/decode_image.h"

#include <cctype>
#include <fstream>

namespace platform::react::detail {

namespace {

// The bytes of a "data:" address: "data:[type][;base64],data".
std::optional<std::string> DataUriBytes(std::string const& uri) {
    // The caller has already matched the scheme, so the comma cannot come before index 5. For
    // data:image/png;base64,AAAA the comma is at 21, the head is the 16 characters
    // image/png;base64, and the data starts at 22.
    const size_t comma = uri.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view head = std::string_view(uri).substr(5, comma - 5);
    const std::string_view data = std::string_view(uri).substr(comma + 1);
    if (head.ends_with(";base64")) {
        return Base64Decode(data);
    }
    return foundation::PercentDecode(data);
}

bool HasScheme(std::string const& uri, std::string_view scheme) {
    // The length test comes first so that the character after the scheme exists. The colon keeps
    // http from matching an https address. Only the address is lowered below, so the scheme must
    // be passed in lower case.
    if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') {
        return false;
    }
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) {
            return false;
        }
    }
    return true;
}

// The pixels of an image file's bytes, or the reason there are none.
std::pair<ImageStore::Pixels, std::string> DecodeBytes(std::string const& bytes) {
    try {
        return {std::make_shared<const imaging::PixelBuffer>(imaging::DecodeImage(
                    {reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size()})),
                {}};
    } catch (hresult_error const& e) {
        return {nullptr, to_string(e.message())};
    }
}

} // namespace

std::shared_ptr<ImageStore> ImageStore::ForThisThread() {
    // Shared ownership is required: weak_from_this yields an empty pointer for a store that no
    // shared_ptr owns, and background results would then be dropped.
    thread_local std::shared_ptr<ImageStore> store = std::make_shared<ImageStore>();
    return store;
}

uint64_t ImageStore::Load(ImageRequest request, Done done, Progress progress) {
    const uint64_t id = ++lastId_;
    if (auto kept = Find(request.uri)) {
        done(kept, {});
        return id;
    }
    // Waiters are grouped by address alone, so a request that joins a running load gets that
    // load's result, and its own method, headers and body go unused.
    auto& waiters = loading_[request.uri];
    waiters.push_back({id, std::move(done), std::move(progress)});
    // Start can fail at once and have Finish erase this entry, so the waiters reference must not
    // be used after the call.
    if (waiters.size() == 1) {
        Start(request);
    }
    return id;
}

ImageStore::Pixels ImageStore::Find(std::string const& uri) {
    const auto found = index_.find(uri);
    if (found == index_.end()) {
        return nullptr;
    }
    // Splicing relinks the node without invalidating iterators, so the one in index_ still points
    // at it.
    kept_.splice(kept_.begin(), kept_, found->second);
    return found->second->pixels;
}

void ImageStore::Forget(uint64_t load) {
    for (auto& [uri, waiters] : loading_) {
        // The entry stays even when its last waiter goes, so Finish still finds it and keeps the
        // pixels for later.
        std::erase_if(waiters, [&](Waiter const& w) { return w.id == load; });
    }
}

void ImageStore::Start(ImageRequest const& request) {
    const std::string uri = request.uri;
    const auto weak = weak_from_this();
    if (HasScheme(uri, "http") || HasScheme(uri, "https")) {
        std::shared_ptr<net::HttpClient> client;
        try {
            client = net::SharedHttpClient();
        } catch (hresult_error const& e) {
            return Finish(uri, nullptr, to_string(e.message()));
        }
        net::HttpRequest http;
        http.url = uri;
        http.method = request.method;
        http.headers = request.headers;
        http.body = request.body;
        // The handlers share these two: the body gathers chunk by chunk, and a status still 0 at
        // completion falls outside 200 to 299 and counts as a failure.
        auto bytes = std::make_shared<std::string>();
        auto status = std::make_shared<int>(0);
        net::HttpHandlers handlers;
        handlers.response = [status](net::HttpResponse const& response) {
            *status = response.status;
        };
        handlers.data = [bytes](std::string chunk) { *bytes += chunk; };
        handlers.progress = [weak, uri](int64_t loaded, int64_t total) {
            if (auto self = weak.lock(); self && self->loading_.contains(uri)) {
                for (auto const& waiter : self->loading_[uri]) {
                    if (waiter.progress) {
                        waiter.progress(loaded, total);
                    }
                }
            }
        };
        handlers.complete = [weak, uri, bytes, status](net::HttpResult const& result) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (result.outcome != net::HttpOutcome::Completed) {
                self->Finish(uri, nullptr, "the image could not be downloaded: " + result.message);
            } else if (*status < 200 || *status >= 300) {
                self->Finish(uri, nullptr,
                             "the image could not be downloaded: the server answered " +
                                 std::to_string(*status));
            } else {
                self->Decode(uri, bytes);
            }
        };
        client->Start(std::move(http), std::move(handlers));
        return;
    }
    if (HasScheme(uri, "data")) {
        auto bytes = DataUriBytes(uri);
        if (!bytes) {
            return Finish(uri, nullptr, "the image's data: address is malformed");
        }
        return Decode(uri, std::make_shared<std::string>(std::move(*bytes)));
    }
    std::optional<std::filesystem::path> path = foundation::FilePathOfUri(uri);
    if (!path && uri.starts_with('/')) {
        path = uri;
    }
    if (!path) {
        return Finish(uri, nullptr, "'" + uri + "' is no address an image can be loaded from");
    }
    // Read and decoded away from the UI thread.
    auto result = std::make_shared<std::pair<Pixels, std::string>>();
    Dispatcher::RequireCurrent().RunInBackground(
        [file = *path, result] {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                result->second = "cannot read the image file " + file.string();
                return;
            }
            *result = DecodeBytes(std::string(std::istreambuf_iterator<char>(in), {}));
            if (!result->first) {
                result->second += " (" + file.string() + ")";
            }
        },
        [weak, uri, result] {
            if (auto self = weak.lock()) {
                self->Finish(uri, result->first, result->second);
            }
        });
}

void ImageStore::Decode(std::string const& uri, std::shared_ptr<std::string> bytes) {
    auto result = std::make_shared<std::pair<Pixels, std::string>>();
    const auto weak = weak_from_this();
    Dispatcher::RequireCurrent().RunInBackground([bytes, result] { *result = DecodeBytes(*bytes); },
                                                 [weak, uri, result] {
                                                     if (auto self = weak.lock()) {
                                                         self->Finish(uri, result->first,
                                                                      result->second);
                                                     }
                                                 });
}

void ImageStore::Finish(std::string const& uri, Pixels pixels, std::string const& error) {
    const auto found = loading_.find(uri);
    if (found == loading_.end()) {
        return;
    }
    // The waiters are taken out and the pixels kept before a callback runs, so a callback may call
    // Load for this address again: it finds the kept pixels or begins a new load.
    auto waiters = std::move(found->second);
    loading_.erase(found);
    if (pixels) {
        Keep(uri, pixels);
    }
    for (auto& waiter : waiters) {
        waiter.done(pixels, pixels ? std::string() : error);
    }
}

void ImageStore::Keep(std::string const& uri, Pixels const& pixels) {
    const size_t bytes = pixels->Bytes.size();
    // An image larger than the whole budget goes to its waiters but is not kept, since making room
    // would push out everything else and then the image itself.
    if (bytes > budget_) {
        return;
    }
    kept_.push_front({uri, pixels});
    index_[uri] = kept_.begin();
    used_ += bytes;
    // The new image sits at the front and fits the budget alone, so the loop stops before reaching
    // it. With a budget of 64, 60 used and 10 added, dropping an 8 from the back leaves 62.
    while (used_ > budget_ && !kept_.empty()) {
        used_ -= kept_.back().pixels->Bytes.size();
        index_.erase(kept_.back().uri);
        kept_.pop_back();
    }
}

} // namespace platform::react::detail
