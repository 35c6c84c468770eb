#pragma once
// The document named when the program started, looked at on the worker pool before anyone
// asks for it: its file opened and its first page found (DocumentCore::OpenFirstPage), so
// that the first load of that file, which comes once the script has started, shows that
// page without opening the file first. Only the next load decides: one of the same file
// without a password keeps the warm look for itself, any other lets it go, as Drop does.
//
// The page tree is not walked ahead: a walk beside the script's start slows that start
// (the two share the process's allocator) more than it saves.

#include "document_core.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace platform::pdf::detail {

class WarmDocument {
public:
    // Starts the look at the first page, a job on the worker pool.
    static void Begin(std::string path);
    // The warm document if it is of the file at `path` and `password` is empty, kept
    // for that load's look; else null. Either way no document waits for a load any more.
    static std::shared_ptr<WarmDocument> Take(std::string const& path, std::string const& password);
    // The warm document a load of `path` has just taken, for its look, if the look was not
    // asked for before; else null.
    static std::shared_ptr<WarmDocument> TakeLook(std::string const& path,
                                                  std::string const& password);
    // The load that took `warm` has its walked document: the look is not kept for it.
    static void Walked(WarmDocument const& warm);
    // Lets go of the warm document, if there is one, once its job is done.
    static void Drop();
    // Whether a document is warm, waiting for a load to take it or its look.
    static bool Waiting();

    // Waits for the look's job (blocking): the opened first page, or null where there is
    // none (OpenFirstPage), with the count the tree claims.
    std::shared_ptr<DocumentCore> Look(uint32_t& claimedPages);

private:
    struct Result {
        bool done = false;
        std::shared_ptr<DocumentCore> document;
        uint32_t claimed = 0;
    };

    std::string path_;
    struct stat identity_ {};
    std::mutex mutex_;
    std::condition_variable done_;
    Result look_;
};

} // namespace platform::pdf::detail
