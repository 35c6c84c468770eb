/*
 * Wraps MuPDF's C calls so that each failure inside fz_try reaches the caller as a
 * std::runtime_error. The instances share one context, while each owns the document it opens and
 * drops it when destroyed. Pages, pixmaps and extracted text live only within a single call, so
 * just plain values are returned.
 */
#include "mupdf_reference.h"

#include <stdexcept>
#include <string>

namespace bench {

namespace {

// Call this only from fz_catch: the message is the context's last caught error, and MuPDF's try
// frame is already popped there, so a C++ throw may leave the block.
[[noreturn]] void Fail(fz_context* ctx, const char* step) {
    throw std::runtime_error(std::string("MuPDF could not ") + step + ": " +
                             fz_caught_message(ctx));
}

} // namespace

// One context for the process, as a client keeps one: making a context costs far more
// than opening a document, and no viewer pays it per document either.
fz_context* MupdfReference::Context() {
    // Built on the first call and never dropped; if building it throws, the next call tries again.
    static fz_context* ctx = [] {
        fz_context* made = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (made == nullptr) {
            throw std::runtime_error("MuPDF could not create a context");
        }
        return made;
    }();
    return ctx;
}

MupdfReference::MupdfReference(std::filesystem::path const& path) : ctx_(Context()) {
    fz_try(ctx_) {
        doc_ = pdf_open_document(ctx_, path.c_str());
    }
    fz_catch(ctx_) {
        throw std::runtime_error("MuPDF could not open " + path.string());
    }
}

MupdfReference::~MupdfReference() {
    pdf_drop_document(ctx_, doc_);
}

int MupdfReference::LoadPageTree() {
    int count = 0;
    // fz_try rests on setjmp, so without fz_var a local changed inside it could hold a stale value
    // after an error.
    fz_var(count);
    fz_try(ctx_) {
        pdf_load_page_tree(ctx_, doc_);
        count = pdf_count_pages(ctx_, doc_);
    }
    fz_catch(ctx_) {
        Fail(ctx_, "load the page tree");
    }
    return count;
}

fz_irect MupdfReference::Raster(int index, float scale) {
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_irect box{};
    fz_var(page);
    fz_var(pixmap);
    fz_var(box);
    fz_try(ctx_) {
        page = fz_load_page(ctx_, &doc_->super, index);
        pixmap =
            fz_new_pixmap_from_page(ctx_, page, fz_scale(scale, scale), fz_device_rgb(ctx_), 0);
        box = fz_pixmap_bbox(ctx_, pixmap);
    }
    // Runs on success and failure alike; whatever was not yet made is still null, which the drop
    // calls accept.
    fz_always(ctx_) {
        fz_drop_pixmap(ctx_, pixmap);
        fz_drop_page(ctx_, page);
    }
    fz_catch(ctx_) {
        Fail(ctx_, "rasterise a page");
    }
    return box;
}

size_t MupdfReference::ExtractText(int index) {
    fz_page* page = nullptr;
    fz_stext_page* text = nullptr;
    size_t characters = 0;
    fz_var(page);
    fz_var(text);
    fz_var(characters);
    fz_try(ctx_) {
        page = fz_load_page(ctx_, &doc_->super, index);
        const fz_stext_options options{};
        text = fz_new_stext_page_from_page(ctx_, page, &options);
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            // Only text blocks use the `u.t` member of the union read below.
            if (block->type != FZ_STEXT_BLOCK_TEXT) {
                continue;
            }
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                for (fz_stext_char* c = line->first_char; c; c = c->next) {
                    ++characters;
                }
            }
        }
    }
    fz_always(ctx_) {
        fz_drop_stext_page(ctx_, text);
        fz_drop_page(ctx_, page);
    }
    fz_catch(ctx_) {
        Fail(ctx_, "extract a page's text");
    }
    return characters;
}

} // namespace bench
