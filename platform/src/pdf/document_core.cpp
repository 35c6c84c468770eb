#include "document_core.h"

#include "engine.h"
#include "engine_failure.h"
#include "platform/hresult.h"
#include "platform/storage/file_system_error.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace platform::pdf::detail {

namespace {

// Drops the caller's reference to a display list however the render ends.
struct ListReference {
    fz_context* ctx;
    fz_display_list* list;
    ~ListReference() { fz_drop_display_list(ctx, list); }
};

constexpr int kMaxTreeDepth = 64;
constexpr size_t kMaxPages = 10'000'000;

// Whether a kid of a page tree node is a node itself, by the rule the engine's own page
// lookup follows, so that the two agree on where every page lies.
bool IsTreeNode(fz_context* ctx, pdf_obj* kid) {
    pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (type != nullptr) {
        return pdf_name_eq(ctx, type, PDF_NAME(Pages));
    }
    return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) != nullptr &&
           pdf_dict_get(ctx, kid, PDF_NAME(MediaBox)) == nullptr;
}

// The engine keeps every object it reads until the document goes. A million page
// dictionaries come to about 300 MB, so the walk lets go of those it has read every so
// many pages: it needs a page's dictionary only while it reads the page's size.
constexpr size_t kPagesBetweenReleases = 16'384;

// Walks a page tree into a page table.
class PageTreeWalk {
public:
    PageTreeWalk(fz_context* ctx, pdf_document* doc, PageTable& table)
        : ctx_(ctx), doc_(doc), table_(table) {
        // What the engine holds so far (the trailer, the catalog) stays.
        pdf_mark_xref(ctx_, doc_);
    }

    // Appends the pages below the tree node `node`, in order, and sets the node's /Count
    // to the number found. Returns why the tree is no proper tree, or null when it is
    // one. Raises the engine's error for an object that cannot be read.
    const char* Collect(pdf_obj* node, int depth) {
        if (depth > kMaxTreeDepth) {
            return "page tree too deep";
        }
        node = pdf_resolve_indirect(ctx_, node);
        table_.nodes.push_back(pdf_keep_obj(ctx_, node));
        // Kept while its kids are read: an array of its own would be let go of with the
        // pages' dictionaries.
        pdf_obj* kids = pdf_keep_obj(
            ctx_, pdf_resolve_indirect(ctx_, pdf_dict_get(ctx_, node, PDF_NAME(Kids))));
        const char* broken = nullptr;
        fz_var(broken);
        fz_try(ctx_) {
            broken = CollectKids(node, kids, depth);
        }
        fz_always(ctx_) {
            pdf_drop_obj(ctx_, kids);
        }
        fz_catch(ctx_) {
            fz_rethrow(ctx_);
        }
        return broken;
    }

private:
    const char* CollectKids(pdf_obj* node, pdf_obj* kids, int depth) {
        if (!pdf_is_array(ctx_, kids)) {
            return "page tree node without pages";
        }
        if (pdf_mark_obj(ctx_, node)) {
            return "cycle in page tree";
        }
        const size_t first = table_.pages.size();
        const char* broken = nullptr;
        const int n = pdf_array_len(ctx_, kids);
        for (int i = 0; i < n && broken == nullptr; ++i) {
            pdf_obj* kid = pdf_array_get(ctx_, kids, i);
            if (!pdf_is_dict(ctx_, kid)) {
                broken = "non-page object in page tree";
            } else if (IsTreeNode(ctx_, kid)) {
                broken = Collect(kid, depth + 1);
            } else if (table_.pages.size() >= kMaxPages) {
                broken = "too many pages";
            } else {
                AddPage(kid);
            }
        }
        pdf_unmark_obj(ctx_, node);
        // The engine finds a page by index through the nodes' counts; with counts that
        // match the tree, its page for an index is the one found here (a page loaded for
        // rendering is checked against the table all the same).
        const auto found = static_cast<int>(table_.pages.size() - first);
        if (broken == nullptr && pdf_dict_get_int(ctx_, node, PDF_NAME(Count)) != found) {
            pdf_dict_put_int(ctx_, node, PDF_NAME(Count), found);
        }
        return broken;
    }

    void AddPage(pdf_obj* kid) {
        float width = NAN;
        float height = NAN;
        fz_var(width);
        fz_var(height);
        fz_try(ctx_) {
            fz_rect media;
            fz_matrix transform;
            pdf_page_obj_transform(ctx_, kid, &media, &transform);
            const fz_rect bounds = fz_transform_rect(media, transform);
            width = bounds.x1 - bounds.x0;
            height = bounds.y1 - bounds.y0;
        }
        fz_catch(ctx_) {
            if (fz_caught(ctx_) == FZ_ERROR_MEMORY) {
                fz_rethrow(ctx_);
            }
            fz_warn(ctx_, "cannot read the size of page %zu", table_.pages.size() + 1);
        }
        table_.pages.push_back({pdf_keep_obj(ctx_, kid), width, height});
        if (table_.pages.size() % kPagesBetweenReleases == 0) {
            pdf_clear_xref_to_mark(ctx_, doc_);
        }
    }

    fz_context* ctx_;
    pdf_document* doc_;
    PageTable& table_;
};

} // namespace

void PageTable::Drop(fz_context* ctx) {
    for (auto const& page : pages) {
        pdf_drop_obj(ctx, page.object);
    }
    for (pdf_obj* node : nodes) {
        pdf_drop_obj(ctx, node);
    }
}

std::shared_ptr<DocumentCore> DocumentCore::Open(std::string const& path,
                                                 std::string const& password) {
    // The engine would only say that it cannot open the file; the file system says why.
    if (::access(path.c_str(), R_OK) != 0) {
        throw storage::FileSystemError(errno, path);
    }
    fz_context* ctx = ThreadContext();
    pdf_document* doc = nullptr;
    int authenticated = 1;
    fz_var(doc);
    fz_var(authenticated);
    fz_try(ctx) {
        doc = pdf_open_document(ctx, path.c_str());
        if (pdf_needs_password(ctx, doc)) {
            authenticated = pdf_authenticate_password(ctx, doc, password.c_str());
        }
    }
    fz_catch(ctx) {
        auto failure = EngineFailure(ctx, EngineStep::Open);
        pdf_drop_document(ctx, doc);
        throw failure;
    }
    if (!authenticated) {
        pdf_drop_document(ctx, doc);
        throw hresult_error(hr::wrong_password);
    }

    // The pages are what a walk of the whole page tree finds, whatever its /Count
    // entries say; a tree that cannot be walked to its end (a missing catalog or page
    // tree, a missing or non-page kid, a cycle) makes the file no readable PDF, so a
    // damaged file is never taken for an empty or shorter one. The walk keeps every
    // page's object and size, so a later page lookup is a table look-up. MuPDF's own
    // cached page map is not used: in this version, pages looked up through it are
    // never released when the document is dropped.
    PageTable table;
    const char* broken = nullptr;
    fz_var(broken);
    fz_try(ctx) {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* tree = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        if (!pdf_is_dict(ctx, catalog)) {
            broken = "no document catalog";
        } else if (!pdf_is_dict(ctx, tree)) {
            broken = "no page tree";
        } else {
            broken = PageTreeWalk(ctx, doc, table).Collect(tree, 0);
        }
    }
    fz_catch(ctx) {
        auto failure = EngineFailure(ctx, EngineStep::Open);
        table.Drop(ctx);
        pdf_drop_document(ctx, doc);
        throw failure;
    }
    if (broken != nullptr) {
        table.Drop(ctx);
        pdf_drop_document(ctx, doc);
        throw UnreadableDocument(to_hstring(broken));
    }
    return std::shared_ptr<DocumentCore>(new DocumentCore(doc, std::move(table)));
}

DocumentCore::~DocumentCore() {
    fz_context* ctx = nullptr;
    try {
        ctx = ThreadContext();
    } catch (...) {
        return; // without a context nothing can be released
    }
    for (auto const& recent : recent_) {
        fz_drop_display_list(ctx, recent.list);
    }
    table_.Drop(ctx);
    pdf_drop_document(ctx, doc_);
}

ui::Size DocumentCore::PageSize(uint32_t index) const {
    auto const& page = table_.pages[index];
    if (std::isnan(page.width)) {
        throw hresult_error(hr::fail, u"The PDF page cannot be read: its size is unreadable");
    }
    return {page.width, page.height};
}

fz_page* DocumentCore::LoadPage(fz_context* ctx, uint32_t index) {
    fz_page* page = fz_load_page(ctx, &doc_->super, static_cast<int>(index));
    pdf_obj* loaded = pdf_page_from_fz_page(ctx, page)->obj;
    if (pdf_resolve_indirect(ctx, loaded) !=
        pdf_resolve_indirect(ctx, table_.pages[index].object)) {
        fz_drop_page(ctx, page);
        fz_throw(ctx, FZ_ERROR_GENERIC, "the engine found another page at index %u", index);
    }
    return page;
}

fz_display_list* DocumentCore::NoteRender(fz_context* ctx, uint32_t index) {
    recent_.reserve(kRecentPages + 1);
    auto found = std::find_if(recent_.begin(), recent_.end(),
                              [index](RecentPage const& recent) { return recent.index == index; });
    if (found == recent_.end()) {
        recent_.insert(recent_.begin(), RecentPage{index, nullptr});
        if (recent_.size() > kRecentPages) {
            fz_drop_display_list(ctx, recent_.back().list);
            recent_.pop_back();
        }
        return nullptr;
    }
    std::rotate(recent_.begin(), found, found + 1);
    if (recent_.front().list == nullptr) {
        fz_page* page = nullptr;
        fz_display_list* list = nullptr;
        fz_var(page);
        fz_var(list);
        fz_try(ctx) {
            page = LoadPage(ctx, index);
            list = fz_new_display_list_from_page(ctx, page);
        }
        fz_always(ctx) {
            fz_drop_page(ctx, page);
        }
        fz_catch(ctx) {
            throw EngineFailure(ctx, EngineStep::ReadPage);
        }
        recent_.front().list = list;
    }
    return fz_keep_display_list(ctx, recent_.front().list);
}

void DocumentCore::Render(uint32_t index, imaging::PixelSize size, uint8_t* bgr,
                          fz_cookie* cookie) {
    fz_context* ctx = ThreadContext();
    std::unique_lock lock(mutex_);
    const ListReference kept{ctx, NoteRender(ctx, index)};
    if (kept.list != nullptr) {
        lock.unlock();
    }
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
            page = LoadPage(ctx, index);
            bounds = fz_bound_page(ctx, page);
        }
        step = EngineStep::Render;
        const fz_irect box{0, 0, static_cast<int>(size.Width), static_cast<int>(size.Height)};
        target = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), box, nullptr, 0, bgr);
        const float width = bounds.x1 - bounds.x0;
        const float height = bounds.y1 - bounds.y0;
        if (width > 0 && height > 0) {
            // The whole page onto the whole bitmap, each axis scaled on its own.
            const float sx = static_cast<float>(size.Width) / width;
            const float sy = static_cast<float>(size.Height) / height;
            const fz_matrix transform{sx, 0, 0, sy, -bounds.x0 * sx, -bounds.y0 * sy};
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

} // namespace platform::pdf::detail
