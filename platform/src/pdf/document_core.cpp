#include "document_core.h"

#include "engine.h"
#include "engine_failure.h"
#include "platform/hresult.h"
#include "platform/storage/file_system_error.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace platform::pdf::detail {

namespace {

// Drops the caller's reference to a display list however the render ends.
struct ListReference {
    fz_context* ctx;
    fz_display_list* list;
    ~ListReference() { fz_drop_display_list(ctx, list); }
};

} // namespace

std::shared_ptr<DocumentCore> DocumentCore::Open(std::string const& path,
                                                 std::string const& password) {
    // The engine would only say that it cannot open the file; the file system says why.
    if (::access(path.c_str(), R_OK) != 0) {
        throw storage::FileSystemError(errno, path);
    }
    fz_context* ctx = ThreadContext();
    pdf_document* doc = nullptr;
    int authenticated = 1;
    int pageCount = 0;
    fz_var(doc);
    fz_var(authenticated);
    fz_var(pageCount);
    fz_try(ctx) {
        doc = pdf_open_document(ctx, path.c_str());
        if (pdf_needs_password(ctx, doc)) {
            authenticated = pdf_authenticate_password(ctx, doc, password.c_str());
        }
        if (authenticated) {
            // Walking the whole page tree now finds a broken one at once, and makes
            // every later page lookup a table look-up.
            pdf_load_page_tree(ctx, doc);
            pageCount = pdf_count_pages(ctx, doc);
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
    return std::shared_ptr<DocumentCore>(new DocumentCore(doc, static_cast<uint32_t>(pageCount)));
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
    pdf_drop_page_tree(ctx, doc_);
    pdf_drop_document(ctx, doc_);
}

ui::Size DocumentCore::PageSize(uint32_t index) {
    fz_context* ctx = ThreadContext();
    std::lock_guard lock(mutex_);
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc_, static_cast<int>(index));
        fz_rect media;
        fz_matrix transform;
        pdf_page_obj_transform(ctx, page, &media, &transform);
        bounds = fz_transform_rect(media, transform);
    }
    fz_catch(ctx) {
        throw EngineFailure(ctx, EngineStep::ReadPage);
    }
    return {bounds.x1 - bounds.x0, bounds.y1 - bounds.y0};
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
            page = fz_load_page(ctx, &doc_->super, static_cast<int>(index));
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

void DocumentCore::Render(uint32_t index, imaging::PixelSize size, uint8_t* bgr) {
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
            page = fz_load_page(ctx, &doc_->super, static_cast<int>(index));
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
                fz_run_display_list(ctx, list, device, transform, fz_rect_from_irect(box), nullptr);
            } else {
                fz_run_page(ctx, page, device, transform, nullptr);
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
