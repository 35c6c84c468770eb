#include "document_core.h"

#include "engine.h"
#include "engine_failure.h"
#include "file_stream.h"
#include "outline_walk.h"
#include "page_links.h"
#include "page_text.h"
#include "platform/hresult.h"
#include "platform/hstring.h"
#include "platform/log.h"
#include "platform/storage/file_system_error.h"
#include "render_priority.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>
#include <unistd.h>

namespace platform::pdf::detail {

namespace {

// The whole page (its bounds, y down) onto the whole bitmap turned clockwise by quarter
// turns, each axis scaled on its own: a turn by one quarter takes the page's top-left
// corner to the bitmap's top-right.
fz_matrix PageOntoBitmap(fz_rect bounds, imaging::PixelSize size, uint32_t quarterTurns) {
    const float w = bounds.x1 - bounds.x0;
    const float h = bounds.y1 - bounds.y0;
    const bool across = quarterTurns % 2 == 1;
    const float sx = static_cast<float>(size.Width) / (across ? h : w);
    const float sy = static_cast<float>(size.Height) / (across ? w : h);
    switch (quarterTurns % 4) {
    case 1: // (x, y) to (h - y, x)
        return {0, sy, -sx, 0, sx * (h + bounds.y0), -sy * bounds.x0};
    case 2: // (x, y) to (w - x, h - y)
        return {-sx, 0, 0, -sy, sx * (w + bounds.x0), sy * (h + bounds.y0)};
    case 3: // (x, y) to (y, w - x)
        return {0, -sy, sx, 0, -sx * bounds.y0, sy * (w + bounds.x0)};
    default:
        return {sx, 0, 0, sy, -bounds.x0 * sx, -bounds.y0 * sy};
    }
}

// Drops the caller's reference to a display list however the render ends.
struct ListReference {
    fz_context* ctx;
    fz_display_list* list;
    ~ListReference() { fz_drop_display_list(ctx, list); }
};

// Drops a loaded page however its use ends.
struct PageReference {
    fz_context* ctx;
    fz_page* page;
    ~PageReference() { fz_drop_page(ctx, page); }
};

// What every opening's store of decoded resources (fonts, images, parsed objects) keeps
// together: a viewer's, not a batch renderer's. The engine's default of 256 MB fills as the
// preview pass goes through every page and keeps what the document's pages use long after
// they have been drawn, while a page being rendered again finds its own resources kept in
// far less.
constexpr size_t kStoreBytes = size_t{64} << 20;

size_t StoreBytes() {
    return kStoreBytes / DocumentCore::MostOpenings();
}

} // namespace

// Device and inode tell whether it is the same file; size and modification time, to the
// nanosecond, reveal one rewritten in place.
bool SameFile(struct stat const& a, struct stat const& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

struct DocumentCore::Opening {
    struct RecentPage {
        uint32_t index;
        // Null until the page is rendered a second time.
        fz_display_list* list;
    };

    explicit Opening(EngineContext engine) : ctx(std::move(engine)) {}
    // The body runs before the members are destroyed, so the context is still there to drop what
    // was made in it. `doc` is null if opening failed, which the engine accepts.
    ~Opening() {
        for (auto const& recent : recent) {
            fz_drop_display_list(ctx.get(), recent.list);
        }
        pdf_drop_document(ctx.get(), doc);
    }
    Opening(Opening const&) = delete;
    Opening& operator=(Opening const&) = delete;

    // Opens the file in this opening's context. False when the document needs a
    // password and `password` is not it. Raises the engine's error.
    bool OpenFile(std::string const& path, std::string const& password) {
        fz_context* c = ctx.get();
        // Called outside the fz_try, so a failure here goes straight to the caller's. The document
        // takes its own reference to the stream, so this one is dropped on success and failure
        // alike.
        fz_stream* file = OpenFileStream(c, path.c_str());
        fz_try(c) {
            doc = pdf_open_document_with_stream(c, file);
        }
        fz_always(c) {
            fz_drop_stream(c, file);
        }
        fz_catch(c) {
            fz_rethrow(c);
        }
        return !pdf_needs_password(c, doc) || pdf_authenticate_password(c, doc, password.c_str());
    }

    // The page of the table at `index`, loaded by the engine and checked to be that
    // page. Raises the engine's error.
    fz_page* LoadPage(PageTable const& table, uint32_t index, bool first) {
        fz_context* c = ctx.get();
        fz_page* page = fz_load_page(c, &doc->super, static_cast<int>(index));
        pdf_obj* loaded = pdf_resolve_indirect(c, pdf_page_from_fz_page(c, page)->obj);
        auto const& expected = table.pages[index];
        // The table's objects belong to the first opening's context, and not even their reference
        // counts may be touched from another. Later openings build a reference from the object
        // number instead. Both resolve to the document's cached object, so comparing pointers is
        // enough.
        pdf_obj* named =
            first ? pdf_keep_obj(c, expected.object) : pdf_new_indirect(c, doc, expected.number, 0);
        const bool same = loaded == pdf_resolve_indirect(c, named);
        pdf_drop_obj(c, named);
        if (!same) {
            fz_drop_page(c, page);
            fz_throw(c, FZ_ERROR_GENERIC, "the engine found another page at index %u", index);
        }
        return page;
    }

    // Notes a render of the page. Returns its display list with a reference for the
    // caller, recorded now when the page was rendered recently without one; or null when
    // the page was not rendered recently, to be drawn straight from its content.
    fz_display_list* NoteRender(PageTable const& table, uint32_t index, bool first) {
        fz_context* c = ctx.get();
        // Room for the one extra entry held between the insertion and the removal of the oldest:
        // with 16 pages remembered, a new one makes 17 until the last is popped.
        recent.reserve(kRecentPages + 1);
        auto found = std::find_if(recent.begin(), recent.end(),
                                  [index](RecentPage const& page) { return page.index == index; });
        if (found == recent.end()) {
            recent.insert(recent.begin(), RecentPage{index, nullptr});
            if (recent.size() > kRecentPages) {
                fz_drop_display_list(c, recent.back().list);
                recent.pop_back();
            }
            return nullptr;
        }
        // Moves the page to the front and shifts those before it: rendering 2 in 5, 8, 2, 9 gives
        // 2, 5, 8, 9. From here the entry is front(), no longer `found`.
        std::rotate(recent.begin(), found, found + 1);
        if (recent.front().list == nullptr) {
            fz_page* page = nullptr;
            fz_display_list* list = nullptr;
            // fz_try is built on setjmp; without fz_var, values assigned inside it could be lost
            // when the engine jumps out.
            fz_var(page);
            fz_var(list);
            fz_try(c) {
                page = LoadPage(table, index, first);
                list = fz_new_display_list_from_page(c, page);
            }
            fz_always(c) {
                fz_drop_page(c, page);
            }
            fz_catch(c) {
                // The entry stays in front with a null list, so the next render of this page tries
                // to record it again.
                throw EngineFailure(c, EngineStep::ReadPage);
            }
            recent.front().list = list;
        }
        // `recent` keeps its own reference, and ListReference in Render drops this one.
        return fz_keep_display_list(c, recent.front().list);
    }

    EngineContext ctx;
    pdf_document* doc = nullptr;
    bool busy = false;
    // Most recently rendered first.
    std::vector<RecentPage> recent;
    // The pages of `recent` with a record, as of the opening's last release: read by other
    // threads under the openings' mutex, which `recent` itself is not.
    std::vector<uint32_t> parsed;
};

std::unique_ptr<DocumentCore::Opening> DocumentCore::OpenFirst(std::string const& path,
                                                               std::string const& password,
                                                               struct stat& identity) {
    // The engine would only say that it cannot open the file; the file system says why.
    if (::access(path.c_str(), R_OK) != 0 || ::stat(path.c_str(), &identity) != 0) {
        throw storage::FileSystemError(errno, path);
    }
    auto opening = std::make_unique<Opening>(NewEngineContext(StoreBytes()));
    fz_context* ctx = opening->ctx.get();
    bool authenticated = false;
    fz_var(authenticated);
    fz_try(ctx) {
        authenticated = opening->OpenFile(path, password);
    }
    fz_catch(ctx) {
        throw EngineFailure(ctx, EngineStep::Open);
    }
    if (!authenticated) {
        throw hresult_error(hr::wrong_password);
    }
    return opening;
}

std::shared_ptr<DocumentCore> DocumentCore::Open(std::string const& path,
                                                 std::string const& password,
                                                 CancellationToken const& cancel) {
    struct stat identity {};
    auto opening = OpenFirst(path, password, identity);
    auto table = PageTable::Walk(opening->ctx.get(), opening->doc, cancel);
    return std::shared_ptr<DocumentCore>(
        new DocumentCore(path, password, identity, std::move(opening), std::move(table), true));
}

std::shared_ptr<DocumentCore> DocumentCore::OpenFirstPage(std::string const& path,
                                                          std::string const& password,
                                                          uint32_t& claimedPages) {
    struct stat identity {};
    auto opening = OpenFirst(path, password, identity);
    fz_context* ctx = opening->ctx.get();
    auto table = PageTable::FirstPage(ctx, opening->doc);
    if (table.pages.empty()) {
        return nullptr;
    }
    // The engine finds page 0 by the tree's counts, which the walk alone corrects: the
    // look holds only when those counts lead to the same page.
    int claimed = 0;
    bool same = false;
    fz_var(claimed);
    fz_var(same);
    fz_try(ctx) {
        claimed = pdf_count_pages(ctx, opening->doc);
        pdf_obj* found = pdf_lookup_page_obj(ctx, opening->doc, 0);
        same = pdf_resolve_indirect(ctx, found) == pdf_resolve_indirect(ctx, table.pages[0].object);
    }
    fz_catch(ctx) {
        same = false;
    }
    if (!same || claimed < 1 || std::isnan(table.pages[0].width)) {
        table.Drop(ctx);
        return nullptr;
    }
    claimedPages = static_cast<uint32_t>(claimed);
    return std::shared_ptr<DocumentCore>(
        new DocumentCore(path, password, identity, std::move(opening), std::move(table), false));
}

DocumentCore::DocumentCore(std::string path, std::string password, struct stat identity,
                           std::unique_ptr<Opening> first, PageTable table, bool walked)
    : path_(std::move(path)), password_(std::move(password)), identity_(identity),
      table_(std::move(table)) {
    mayOpenMore_ = walked && MostOpenings() > 1 && table_.AllNumbered() &&
                   !pdf_was_repaired(first->ctx.get(), first->doc);
    openings_.push_back(std::move(first));
}

DocumentCore::~DocumentCore() {
    // The table's objects live in the first opening's context, so they go before openings_ is
    // destroyed.
    table_.Drop(openings_.front()->ctx.get());
}

ui::Size DocumentCore::PageSize(uint32_t index) const {
    auto const& page = table_.pages[index];
    // NaN marks a size that could not be read. The table does not change after construction, so no
    // lock is taken; `index` must be below PageCount().
    if (std::isnan(page.width)) {
        throw hresult_error(hr::fail, u"The PDF page cannot be read: its size is unreadable");
    }
    return {page.width, page.height};
}

size_t DocumentCore::MostOpenings() {
    // hardware_concurrency may return 0 when the number is unknown, which becomes 1; 16 processors
    // give 4.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

bool DocumentCore::MayOpenAgain() {
    std::lock_guard lock(openingsMutex_);
    return mayOpenMore_ && openings_.size() < MostOpenings();
}

size_t DocumentCore::Openings() {
    std::lock_guard lock(openingsMutex_);
    return openings_.size();
}

DocumentCore::Lease DocumentCore::Acquire(std::optional<uint32_t> page) {
    std::unique_lock lock(openingsMutex_);
    for (size_t i = 0; page && i < openings_.size(); ++i) {
        Opening& at = *openings_[i];
        if (std::find(at.parsed.begin(), at.parsed.end(), *page) == at.parsed.end()) {
            continue;
        }
        freed_.wait_for(lock, kParsedPageWait, [&at] { return !at.busy; });
        if (!at.busy) {
            at.busy = true;
            return Lease(*this, at, i == 0);
        }
        break;
    }
    for (;;) {
        for (size_t i = 0; i < openings_.size(); ++i) {
            if (!openings_[i]->busy) {
                openings_[i]->busy = true;
                return Lease(*this, *openings_[i], i == 0);
            }
        }
        if (mayOpenMore_ && !opening_ && openings_.size() < MostOpenings()) {
            opening_ = true;
            lock.unlock();
            std::unique_ptr<Opening> another;
            try {
                another = OpenAgain();
            } catch (...) {
                // Out of memory: the document is drawn from what it has.
            }
            lock.lock();
            opening_ = false;
            if (another) {
                another->busy = true;
                openings_.push_back(std::move(another));
                return Lease(*this, *openings_.back(), false);
            }
            mayOpenMore_ = false;
            continue;
        }
        freed_.wait(lock);
    }
}

void DocumentCore::Release(Opening& opening) {
    std::vector<uint32_t> parsed;
    for (auto const& recent : opening.recent) {
        if (recent.list != nullptr) {
            parsed.push_back(recent.index);
        }
    }
    {
        std::lock_guard lock(openingsMutex_);
        opening.parsed = std::move(parsed);
        opening.busy = false;
    }
    // A render may wait for this opening in particular.
    freed_.notify_all();
}

std::unique_ptr<DocumentCore::Opening> DocumentCore::OpenAgain() {
    struct stat now {};
    if (::stat(path_.c_str(), &now) != 0 || !SameFile(now, identity_)) {
        log::Info("pdf: the file changed since it was opened; its pages are drawn one at a time");
        return nullptr;
    }
    // Declared outside the fz_try, so the engine's jumps do not skip its destructor, which drops
    // the document and context when null is returned.
    std::unique_ptr<Opening> opening;
    try {
        opening = std::make_unique<Opening>(NewEngineContext(StoreBytes()));
    } catch (hresult_error const&) {
        return nullptr;
    }
    fz_context* ctx = opening->ctx.get();
    fz_try(ctx) {
        if (!opening->OpenFile(path_, password_)) {
            fz_throw(ctx, FZ_ERROR_GENERIC, "the password no longer opens the file");
        }
        // A repair rebuilds the cross-reference table, so the walk's object numbers could no
        // longer be relied on.
        if (pdf_was_repaired(ctx, opening->doc)) {
            fz_throw(ctx, FZ_ERROR_GENERIC, "the file needed repairs this time");
        }
        for (auto const& node : table_.nodes) {
            pdf_obj* object = pdf_load_object(ctx, opening->doc, node.number);
            // The engine finds a page by skipping subtrees on their Count: for index 12 it passes
            // a node of 10 and looks for 2 in the rest. The change is made in the document's
            // cached object, so it outlasts the reference dropped next.
            pdf_dict_put_int(ctx, object, PDF_NAME(Count), node.count);
            pdf_drop_obj(ctx, object);
        }
    }
    fz_catch(ctx) {
        log::Info(std::string("pdf: the file could not be opened again: ") +
                  fz_caught_message(ctx));
        return nullptr;
    }
    return opening;
}

void DocumentCore::Render(uint32_t index, imaging::PixelSize size, imaging::PixelRect part,
                          uint32_t quarterTurns, uint8_t* bgr, fz_cookie* cookie) {
    const RenderInProgress rendering;
    const Lease lease = Acquire(index);
    Opening& at = *lease;
    fz_context* ctx = at.ctx.get();
    const ListReference kept{ctx, at.NoteRender(table_, index, lease.IsFirst())};
    fz_display_list* const list = kept.list;
    fz_page* page = nullptr;
    fz_pixmap* target = nullptr;
    fz_device* device = nullptr;
    EngineStep step = EngineStep::ReadPage;
    fz_var(page);
    fz_var(target);
    fz_var(device);
    fz_var(step);
    fz_try(ctx) {
        fz_rect bounds;
        if (list != nullptr) {
            bounds = fz_bound_display_list(ctx, list);
        } else {
            page = at.LoadPage(table_, index, lease.IsFirst());
            bounds = fz_bound_page(ctx, page);
        }
        step = EngineStep::Render;
        // The pixmap lies where the part lies in the whole: the engine draws it with the
        // whole page's transform, so its pixels are those of the whole.
        const fz_irect box{part.X, part.Y, part.Right(), part.Bottom()};
        target = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), box, nullptr, 0, bgr);
        const float width = bounds.x1 - bounds.x0;
        const float height = bounds.y1 - bounds.y0;
        if (width > 0 && height > 0) {
            const fz_matrix transform = PageOntoBitmap(bounds, size, quarterTurns);
            device = fz_new_draw_device(ctx, fz_identity, target);
            if (list != nullptr) {
                fz_run_display_list(ctx, list, device, transform, fz_rect_from_irect(box), cookie);
            } else {
                fz_run_page(ctx, page, device, transform, cookie);
            }
            fz_close_device(ctx, device);
        }
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, target);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        throw EngineFailure(ctx, step);
    }
}

std::string DocumentCore::Title() {
    const Lease lease = Acquire();
    fz_context* ctx = (*lease).ctx.get();
    // Filled by the engine, which writes no C++ object it could jump past.
    char title[4096] = {};
    fz_try(ctx) {
        fz_lookup_metadata(ctx, &(*lease).doc->super, FZ_META_INFO_TITLE, title, sizeof title);
    }
    fz_catch(ctx) {
        return {};
    }
    std::string text(title, strnlen(title, sizeof title - 1));
    // A title cut at the buffer's end ends on a whole character.
    if (text.size() == sizeof title - 1) {
        text.resize(whole_utf8_length(text));
    }
    return text;
}

std::vector<PdfOutlineItem> DocumentCore::Outline() {
    const Lease lease = Acquire();
    return WalkOutline((*lease).ctx.get(), (*lease).doc, table_);
}

std::vector<PdfLink> DocumentCore::Links(uint32_t index) {
    const Lease lease = Acquire();
    fz_context* ctx = (*lease).ctx.get();
    const PageReference page{ctx, LoadPage(*lease, index, lease.IsFirst())};
    return ReadLinks(ctx, (*lease).doc, page.page, table_);
}

PdfPageText DocumentCore::Text(uint32_t index, fz_cookie* cookie) {
    const Lease lease = Acquire();
    fz_context* ctx = (*lease).ctx.get();
    const PageReference page{ctx, LoadPage(*lease, index, lease.IsFirst())};
    return ExtractText(ctx, page.page, cookie);
}

fz_page* DocumentCore::LoadPage(Opening& at, uint32_t index, bool first) {
    fz_page* page = nullptr;
    fz_context* ctx = at.ctx.get();
    fz_var(page);
    fz_try(ctx) {
        page = at.LoadPage(table_, index, first);
    }
    fz_catch(ctx) {
        throw EngineFailure(ctx, EngineStep::ReadPage);
    }
    return page;
}

} // namespace platform::pdf::detail
