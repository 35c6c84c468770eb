#pragma once
// The document named when the program started, opened on the worker pool before anyone
// asks for it, so that the first load of that file, which comes once the script has
// started, takes over what is open already. Only the next load decides: one of the same
// file without a password takes the warm document, any other drops it, as Drop does. The
// load that took it may then have its look at the first page too, until its walk ends.

#include "document_core.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform::pdf::detail {

class WarmDocument {
public:
    // Starts the look at the first page and the walk, each a job on the worker pool.
    static void Begin(std::string path);
    // The warm document if it is of the file at `path` and `password` is empty; else
    // null. Either way no document is warm any more.
    static std::shared_ptr<WarmDocument> Take(std::string const& path, std::string const& password);
    // The look of the warm document a load of `path` has just taken, if it was not asked
    // for before; else null.
    static std::shared_ptr<WarmDocument> TakeLook(std::string const& path,
                                                  std::string const& password);
    // The load that took `warm` has its walked document: the look is not kept for it.
    static void Walked(WarmDocument const& warm);
    // Lets go of the warm document, if there is one, once its jobs are done.
    static void Drop();
    // Whether a document is warm, waiting for a load to take it or its look.
    static bool Waiting();

    // Wait for their job (blocking): the look (null when there is none), and the walked
    // document, which fails as DocumentCore::Open does.
    std::shared_ptr<DocumentCore> Look(uint32_t& claimedPages);
    std::shared_ptr<DocumentCore> Walked();

private:
    struct Result {
        bool done = false;
        std::shared_ptr<DocumentCore> document;
        uint32_t claimed = 0;
        std::exception_ptr failure;
    };
    Result& Wait(Result& result);

    std::string path_;
    struct stat identity_ {};
    std::mutex mutex_;
    std::condition_variable done_;
    Result look_;
    Result walk_;
};

} // namespace platform::pdf::detail
