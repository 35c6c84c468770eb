/*
 * Hands a document opened ahead on a worker to the load that asks for it, by way of two
 * process-wide slots under slotMutex. Begin fills the first; Take empties it and, for a matching
 * file, moves the document to the second, from which TakeLook gives it out once. Look then blocks
 * on the document's own mutex until the worker's result is in.
 */
#include "warm_start.h"

#include "../worker_pool.h"
#include "platform/log.h"

#include <utility>

namespace platform::pdf::detail {

namespace {

std::mutex slotMutex;
// Waiting for a load.
std::shared_ptr<WarmDocument> slot;
// Taken by a load, its look not yet asked for.
std::shared_ptr<WarmDocument> lookSlot;

} // namespace

void WarmDocument::Begin(std::string path) {
    auto warm = std::make_shared<WarmDocument>();
    if (::stat(path.c_str(), &warm->identity_) != 0 || !S_ISREG(warm->identity_.st_mode)) {
        return; // the load says why it cannot open it
    }
    warm->path_ = std::move(path);
    {
        std::lock_guard lock(slotMutex);
        slot = warm;
    }
    // The job holds its own reference, so emptying the slots neither stops it nor frees the
    // document under it.
    platform::detail::WorkerPool::Instance().Submit([warm] {
        Result result;
        try {
            result.document = DocumentCore::OpenFirstPage(warm->path_, "", result.claimed);
        } catch (...) {
            // The load's own walk fails too, and reports it.
        }
        // Set after a failed open too, or Look would wait forever.
        result.done = true;
        {
            std::lock_guard lock(warm->mutex_);
            warm->look_ = std::move(result);
        }
        warm->done_.notify_all();
    });
}

std::shared_ptr<WarmDocument> WarmDocument::Take(std::string const& path,
                                                 std::string const& password) {
    std::shared_ptr<WarmDocument> warm;
    {
        std::lock_guard lock(slotMutex);
        // Emptied before the file is compared: a load of another file uses the slot up as well.
        warm = std::exchange(slot, nullptr);
        lookSlot.reset();
    }
    if (!warm) {
        return nullptr;
    }
    // The file is looked up with slotMutex released, so a slow disk holds up no other user of the
    // slots.
    struct stat asked {};
    if (!password.empty() || ::stat(path.c_str(), &asked) != 0 ||
        !SameFile(asked, warm->identity_)) {
        log::Info("pdf: the document opened at start is let go of: another was asked for");
        return nullptr;
    }
    log::Info("pdf: the load takes over the document opened at start");
    std::lock_guard lock(slotMutex);
    lookSlot = warm;
    return warm;
}

std::shared_ptr<WarmDocument> WarmDocument::TakeLook(std::string const& path,
                                                     std::string const& password) {
    std::lock_guard lock(slotMutex);
    if (!lookSlot || lookSlot->path_ != path || !password.empty()) {
        return nullptr;
    }
    log::Info("pdf: the look at the first page opened at start is the load's");
    return std::exchange(lookSlot, nullptr);
}

void WarmDocument::Walked(WarmDocument const& warm) {
    std::lock_guard lock(slotMutex);
    // Compared by address, as a later load may have put its own document here, which must stay.
    if (lookSlot.get() == &warm) {
        lookSlot.reset();
    }
}

void WarmDocument::Drop() {
    std::lock_guard lock(slotMutex);
    if (slot) {
        log::Info("pdf: the document opened at start is let go of: no viewer asked for it");
    }
    slot.reset();
    lookSlot.reset();
}

bool WarmDocument::Waiting() {
    std::lock_guard lock(slotMutex);
    return slot != nullptr || lookSlot != nullptr;
}

std::shared_ptr<DocumentCore> WarmDocument::Look(uint32_t& claimedPages) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return look_.done; });
    claimedPages = look_.claimed;
    // Moved out, so a second call gets null, though still the claimed count.
    return std::exchange(look_.document, nullptr);
}

} // namespace platform::pdf::detail
