#pragma once
// Where the script's images come from and stay: an image named by its address (file://,
// a bare absolute path, data:, http:// or https://) is read or downloaded, decoded on the
// worker pool, and its pixels kept, the least recently used going first once the decoded
// pixels pass the memory budget. Two views asking for the same address at once share one
// load. A view holds the pixels it shows for as long as it shows them, as an image view
// holds its bitmap: the budget bounds what is kept for later. Used on the UI thread, one
// store a thread.

#include "platform/imaging/pixel_buffer.h"
#include "platform/net/http_client.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::react::detail {

struct ImageRequest {
    std::string uri;
    // For http and https.
    std::string method = "GET";
    std::vector<net::Header> headers = {};
    std::string body = {};
};

class ImageStore : public std::enable_shared_from_this<ImageStore> {
public:
    static constexpr size_t kDefaultBudgetBytes = size_t{64} << 20;

    using Pixels = std::shared_ptr<const imaging::PixelBuffer>;
    // The pixels, or null with the reason.
    using Done = std::function<void(Pixels pixels, std::string const& error)>;
    using Progress = std::function<void(int64_t loaded, int64_t total)>;

    explicit ImageStore(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // The calling UI thread's store.
    static std::shared_ptr<ImageStore> ForThisThread();

    // Loads the image, or finds it kept. `done` runs once, on this thread: at once for a
    // kept image, later for one to load; `progress` as a download goes. The number stops
    // both (Forget).
    uint64_t Load(ImageRequest request, Done done, Progress progress = {});
    // The load's callbacks are not called; the load itself goes on for whoever else waits.
    void Forget(uint64_t load);

    // Whether the address's pixels are kept.
    bool Has(std::string const& uri) const { return index_.contains(uri); }
    // The kept pixels of the address, now the most recently used; null when not kept.
    Pixels Find(std::string const& uri);
    size_t UsedBytes() const { return used_; }
    size_t BudgetBytes() const { return budget_; }

private:
    struct Waiter {
        uint64_t id;
        Done done;
        Progress progress;
    };
    struct Kept {
        std::string uri;
        Pixels pixels;
    };

    void Start(ImageRequest const& request);
    // The bytes of the address, read or downloaded: decoded, kept, and handed to whoever
    // waits.
    void Decode(std::string const& uri, std::shared_ptr<std::string> bytes);
    void Finish(std::string const& uri, Pixels pixels, std::string const& error);
    void Keep(std::string const& uri, Pixels const& pixels);

    size_t budget_;
    size_t used_ = 0;
    uint64_t lastId_ = 0;
    std::list<Kept> kept_; // most recently used first
    std::unordered_map<std::string, std::list<Kept>::iterator> index_;
    std::unordered_map<std::string, std::vector<Waiter>> loading_;
};

} // namespace platform::react::detail
