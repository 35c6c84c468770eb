/*
 * Runs HTTP requests through libcurl's multi interface on one network thread and hands what
 * arrives back to the dispatcher of the thread that started each request. Start queues a Transfer
 * under the client's mutex and wakes the network thread, whose loop takes in new requests and
 * aborts, lets libcurl move data, and ends finished transfers in Done. libcurl's callbacks write
 * into the transfer's Delivery, which merges the changes and posts a Flush that calls the
 * handlers. Each transfer ends through Finish, whatever its outcome. The multi and share handles
 * belong to the network thread, apart from their creation, the wakeups, and the teardown after the
 * thread is joined.
 */
#include "curl_http_client.h"

#include "curl_setup.h"
#include "platform/dispatcher.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace platform::net::detail {

namespace {

// What the network thread has for the UI thread and has not handed over yet.
struct Pending {
    std::optional<HttpResponse> response;
    // Grows until the next flush, so several chunks can reach the data handler as one string.
    std::string data;
    // Received and expected bytes; a newer pair replaces one not yet handed over, so handlers may
    // skip intermediate values.
    std::optional<std::pair<int64_t, int64_t>> progress;
    std::optional<std::pair<int64_t, int64_t>> sent;
    std::optional<HttpResult> result;
    // True from the post of a flush until that flush takes the contents; it keeps at most one
    // flush on its way for each request.
    bool flushQueued = false;
};

// A request's two ends: the network thread fills `pending`, the UI thread empties it
// into the handlers, which only the UI thread touches.
class Delivery : public std::enable_shared_from_this<Delivery> {
public:
    Delivery(Dispatcher::Poster ui, HttpHandlers handlers)
        : ui_(std::move(ui)), handlers_(std::move(handlers)) {}

    // On the network thread: changes `pending` and makes sure a flush is on its way.
    template <typename Change>
    void Update(Change change) {
        // `change` runs at once under the lock, so callers may capture locals by reference; it
        // must not call Update again, as the mutex is not recursive. Of three changes made before
        // the UI thread gets to run, only the first finds flushQueued false and posts; the one
        // flush carries all three.
        bool post = false;
        {
            std::lock_guard lock(mutex_);
            change(pending_);
            post = !std::exchange(pending_.flushQueued, true);
        }
        if (post) {
            // The posted task holds a reference to the delivery, so the last results still arrive
            // after the network thread has destroyed the transfer.
            ui_.Post([self = shared_from_this()] { self->Flush(); });
        }
    }

private:
    void Flush() {
        Pending taken;
        {
            std::lock_guard lock(mutex_);
            taken = std::move(pending_);
            // A moved-from optional still counts as set and the flag keeps its value, so without
            // this reset old news would be delivered again and no further flush would be posted.
            pending_ = {};
        }
        // The handlers run outside the lock, so a slow one does not hold up the network thread.
        // The order matters: the response head comes before its data, and the result comes last
        // even when all of them arrived in one batch.
        if (taken.response && handlers_.response) {
            handlers_.response(*taken.response);
        }
        if (!taken.data.empty() && handlers_.data) {
            handlers_.data(std::move(taken.data));
        }
        if (taken.progress && handlers_.progress) {
            handlers_.progress(taken.progress->first, taken.progress->second);
        }
        if (taken.sent && handlers_.sent) {
            handlers_.sent(taken.sent->first, taken.sent->second);
        }
        if (taken.result) {
            // Whatever the handlers hold goes with the request.
            auto complete = std::move(handlers_.complete);
            // Cleared before `complete` runs, and also when there is no `complete`, so that
            // captured objects do not live as long as the delivery.
            handlers_ = {};
            if (complete) {
                complete(*taken.result);
            }
        }
    }

    Dispatcher::Poster ui_;
    HttpHandlers handlers_;
    // Guards pending_ only.
    std::mutex mutex_;
    Pending pending_;
};

// One request on the network thread.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    std::shared_ptr<Delivery> delivery;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // libcurl writes its error text here for as long as the handle lives, so a Transfer must keep
    // its address; it is held by unique_ptr throughout.
    char error[CURL_ERROR_SIZE] = {};
    // The header block of the response being read; a later block (after a redirect or an
    // interim 1xx) replaces it.
    std::vector<Header> headers;
    bool headDelivered = false;
    int64_t received = 0;
    // Starts at -1 so that a first report of 0 bytes sent counts as a change.
    int64_t lastSent = -1;
    std::FILE* upload = nullptr;
    std::FILE* saved = nullptr;
    // Set when writing the saved file fails; Done uses it to tell that case from other write
    // errors.
    std::string savedError;

    ~Transfer() {
        // The handle goes first because libcurl does not copy the header list, the upload file or
        // the request body; the body is a member and outlives this destructor's own statements.
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
        if (upload) {
            std::fclose(upload);
        }
        CloseSaved();
    }

    void CloseSaved() {
        if (saved) {
            std::fclose(saved);
            // Finish closes the file and the destructor calls this again, so the null keeps it
            // from being closed twice.
            saved = nullptr;
        }
    }

    // Runs at the first body bytes, or from Finish when there were none. By then redirects have
    // been followed, so status, URL and headers are those of the final response. It reads from
    // `easy`, which must still exist.
    void DeliverHead() {
        if (headDelivered) {
            return;
        }
        headDelivered = true;
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = int(status);
        char* url = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
            response.url = url;
        }
        // Stays -1 when the server gave no length.
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        response.contentLength = length;
        response.headers = std::move(headers);
        delivery->Update([&](Pending& p) { p.response = std::move(response); });
    }

    static size_t OnHeader(char* buffer, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        // libcurl passes one header line at a time, not null-terminated. "Content-Type:
        // text/html\r\n" becomes the name "Content-Type" and the value "text/html"; the blank line
        // that ends a block has no colon and is skipped.
        std::string_view line(buffer, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with("HTTP/")) {
            transfer.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            transfer.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
        }
        // Any other count would make libcurl fail the transfer.
        return size * count;
    }

    static size_t OnData(char* buffer, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        transfer.DeliverHead();
        transfer.received += int64_t(bytes);
        if (transfer.saved) {
            if (std::fwrite(buffer, 1, bytes, transfer.saved) != bytes) {
                transfer.savedError = std::strerror(errno);
                // A count short of `bytes` makes libcurl end the transfer with CURLE_WRITE_ERROR,
                // which Done turns into a message with savedError.
                return 0;
            }
            transfer.delivery->Update([&](Pending& p) {
                p.progress = {transfer.received, transfer.Expected()};
            });
            return bytes;
        }
        transfer.delivery->Update([&](Pending& p) {
            // With chunks of 1000 and 500 bytes out of 4000 before a flush, the handlers get 1500
            // bytes of data and the progress 1500 of 4000.
            p.data.append(buffer, bytes);
            p.progress = {transfer.received, transfer.Expected()};
        });
        return bytes;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal,
                          curl_off_t uploaded) {
        auto& transfer = *static_cast<Transfer*>(self);
        // libcurl calls this often, also when nothing moved, and gives a total of 0 when there is
        // no upload or its size is unknown; only real steps are passed on.
        if (uploadTotal > 0 && uploaded != transfer.lastSent) {
            transfer.lastSent = uploaded;
            transfer.delivery->Update([&](Pending& p) { p.sent = {uploaded, uploadTotal}; });
        }
        // Anything but 0 could abort the transfer.
        return 0;
    }

    int64_t Expected() const {
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length;
    }

    // Sets the handle up; false (with the reason in `error`) when the request cannot be made.
    bool Prepare(CURLSH* share) {
        easy = curl_easy_init();
        if (!easy) {
            std::snprintf(error, sizeof error, "the network client cannot make a request");
            return false;
        }
        SetCommonOptions(easy, error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
        // An empty file name turns the cookie engine on without reading any file.
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        // A longer chain of redirects fails the request.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 20L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // The limit covers the whole transfer, not just the connection; libcurl takes 0 as no
        // limit.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        for (auto const& header : request.headers) {
            // curl_slist_append copies the string, so the temporary may go.
            headerList = curl_slist_append(headerList, (header.name + ": " + header.value).c_str());
        }
        // No wait for a "100 Continue" before a body is sent.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        const std::string& method = request.method;
        // The first matching case wins: HEAD sends no body, a body file goes before an in-memory
        // body, and a GET's in-memory body is not sent.
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.bodyFile) {
            upload = std::fopen(request.bodyFile->c_str(), "rb");
            if (!upload) {
                std::snprintf(error, sizeof error, "cannot read %s: %s", request.bodyFile->c_str(),
                              std::strerror(errno));
                return false;
            }
            std::error_code failed;
            const auto size = std::filesystem::file_size(*request.bodyFile, failed);
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READDATA, upload);
            // When the size cannot be read, -1 tells libcurl it is unknown; it survives the detour
            // through the unsigned type of `size`.
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(failed ? -1 : size));
            // CURLOPT_UPLOAD alone would send PUT; this puts the request's own method in its
            // place.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        } else if (!request.body.empty() && method != "GET") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            // libcurl keeps this pointer rather than a copy, so request.body must not change while
            // the handle lives. The explicit size lets the body hold zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        } else if (method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
        } else if (method != "GET") {
            // A method such as DELETE without a body goes out like a GET under another name.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        // Opening with "wb" empties an existing file, so this waits until the body file is known
        // to open.
        if (request.saveTo) {
            saved = std::fopen(request.saveTo->c_str(), "wb");
            if (!saved) {
                std::snprintf(error, sizeof error, "cannot write %s: %s", request.saveTo->c_str(),
                              std::strerror(errno));
                return false;
            }
        }
        return true;
    }

    // The transfer is over: the result goes to the UI thread, a failed download's file goes.
    void Finish(HttpOutcome outcome, std::string message) {
        // A response without a body has its head delivered now; a request that got no
        // response has none.
        if (outcome == HttpOutcome::Completed) {
            DeliverHead();
        }
        // Closed before the result is posted, so that buffered bytes are written out by the time
        // the handler looks at the file, and before a failed download is removed.
        CloseSaved();
        if (outcome != HttpOutcome::Completed && request.saveTo) {
            std::error_code ignored;
            // The error_code form does not throw when the file was never created.
            std::filesystem::remove(*request.saveTo, ignored);
        }
        HttpResult result{outcome, std::move(message), received};
        delivery->Update([&](Pending& p) { p.result = std::move(result); });
    }
};

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() {
        EnsureCurlInitialised();
        multi_ = curl_multi_init();
        share_ = curl_share_init();
        // The share makes all requests use one cookie store and one DNS cache. It has no lock
        // callbacks, so handles attached to it must not be used on two threads at once.
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        // Started last, since Run uses both handles at once.
        thread_ = std::thread([this] { Run(); });
    }

    ~CurlHttpClient() override {
        stop_ = true;
        curl_multi_wakeup(multi_);
        // After the join this thread alone holds the transfers, so running_ can be touched here.
        // Easy handles must leave the multi handle before they are destroyed, and both must be
        // gone before the share they use is cleaned up.
        thread_.join();
        for (auto& [id, transfer] : running_) {
            curl_multi_remove_handle(multi_, transfer->easy);
            transfer->Finish(HttpOutcome::Aborted, "The request was aborted.");
        }
        running_.clear();
        for (auto& transfer : queued_) {
            transfer->Finish(HttpOutcome::Aborted, "The request was aborted.");
        }
        queued_.clear();
        curl_multi_cleanup(multi_);
        curl_share_cleanup(share_);
    }

    uint64_t Start(HttpRequest request, HttpHandlers handlers) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        // The handlers will run on the dispatcher of the thread that calls Start, so that thread
        // needs one.
        transfer->delivery = std::make_shared<Delivery>(Dispatcher::RequireCurrent().MakePoster(),
                                                        std::move(handlers));
        uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            // The id is copied before the push, because the network thread may own the transfer as
            // soon as the lock is released. The first id is 1.
            id = transfer->id = ++lastId_;
            queued_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
        return id;
    }

    void Abort(uint64_t request) override {
        {
            std::lock_guard lock(mutex_);
            // Only a note for the network thread: events may still arrive until it is read, and a
            // request that finished first keeps its own result. Ids that match nothing are dropped
            // in TakeNewWork.
            aborted_.insert(request);
        }
        curl_multi_wakeup(multi_);
    }

    void ClearCookies() override {
        clearCookies_ = true;
        curl_multi_wakeup(multi_);
    }

private:
    void Run() {
        while (!stop_) {
            TakeNewWork();
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    // Done removes the handle from the multi handle, which invalidates `message`;
                    // its fields are therefore passed on by value and not read afterwards.
                    Done(message->easy_handle, message->data.result);
                }
            }
            // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
            // before this call is not lost: it makes the next poll return at once.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void TakeNewWork() {
        std::deque<std::unique_ptr<Transfer>> arrived;
        std::set<uint64_t> aborted;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short, so Start and Abort do not wait while requests are set
            // up.
            arrived.swap(queued_);
            aborted.swap(aborted_);
        }
        for (auto& transfer : arrived) {
            // A request aborted before it was taken in never reaches the network; erasing its id
            // leaves only those that may be running.
            if (aborted.erase(transfer->id) != 0) {
                transfer->Finish(HttpOutcome::Aborted, "The request was aborted.");
            } else if (!transfer->Prepare(share_)) {
                transfer->Finish(HttpOutcome::Failed, transfer->error);
            } else {
                curl_multi_add_handle(multi_, transfer->easy);
                // std::move is only a cast here, so transfer->easy is still readable as the key;
                // the pointer is moved by the assignment itself.
                running_[transfer->easy] = std::move(transfer);
            }
        }
        for (auto id : aborted) {
            // The map is keyed by handle, so an id needs a search. Leaving the loop right after
            // the erase matters, as `it` is then invalid.
            for (auto it = running_.begin(); it != running_.end(); ++it) {
                if (it->second->id == id) {
                    curl_multi_remove_handle(multi_, it->first);
                    it->second->Finish(HttpOutcome::Aborted, "The request was aborted.");
                    running_.erase(it);
                    break;
                }
            }
        }
        // Runs before the next curl_multi_perform, so requests taken in during this same pass also
        // start without the old cookies. The short-lived handle serves only to reach the shared
        // store.
        if (clearCookies_.exchange(false)) {
            if (CURL* easy = curl_easy_init()) {
                curl_easy_setopt(easy, CURLOPT_SHARE, share_);
                curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
                curl_easy_cleanup(easy);
            }
        }
    }

    void Done(CURL* easy, CURLcode code) {
        const auto found = running_.find(easy);
        if (found == running_.end()) {
            return;
        }
        // Ownership moves to this local, so the transfer outlives its map entry and is destroyed
        // on return, after its handle has left the multi handle.
        auto transfer = std::move(found->second);
        running_.erase(found);
        curl_multi_remove_handle(multi_, easy);
        // The result comes from libcurl's code alone; the HTTP status plays no part here and
        // reaches the UI through the response.
        if (code == CURLE_OK) {
            transfer->Finish(HttpOutcome::Completed, {});
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            transfer->Finish(HttpOutcome::TimedOut, "The request timed out.");
        } else if (code == CURLE_WRITE_ERROR && !transfer->savedError.empty()) {
            transfer->Finish(HttpOutcome::Failed, "cannot write " +
                                                      transfer->request.saveTo->string() + ": " +
                                                      transfer->savedError);
        } else {
            transfer->Finish(HttpOutcome::Failed,
                             transfer->error[0] ? transfer->error : curl_easy_strerror(code));
        }
    }

    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> clearCookies_ = false;
    // Guards lastId_, queued_ and aborted_, which the calling threads share with the network
    // thread.
    std::mutex mutex_;
    uint64_t lastId_ = 0;
    std::deque<std::unique_ptr<Transfer>> queued_;
    std::set<uint64_t> aborted_;
    // Only the network thread touches these.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running_;
    std::thread thread_;
};

} // namespace

std::shared_ptr<HttpClient> MakeCurlHttpClient() {
    return std::make_shared<CurlHttpClient>();
}

} // namespace platform::net::detail
