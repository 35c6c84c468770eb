/*
 * Runs a page through the engine's structured text device, then flattens the blocks, lines and
 * characters it gives into one string and a list of boxes. The two grow together, so index i in
 * one belongs to index i in the other, line breaks included.
 */
#include "page_text.h"

#include "engine_failure.h"

namespace platform::pdf::detail {

namespace {

struct TextPage {
    fz_context* ctx;
    fz_stext_page* page;
    ~TextPage() { fz_drop_stext_page(ctx, page); }
};

ui::Rect Box(fz_rect r) {
    return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

} // namespace

PdfPageText ExtractText(fz_context* ctx, fz_page* page, fz_cookie* cookie) {
    fz_stext_page* extracted = nullptr;
    fz_device* device = nullptr;
    fz_var(extracted);
    fz_var(device);
    fz_try(ctx) {
        extracted = fz_new_stext_page(ctx, fz_bound_page(ctx, page));
        const fz_stext_options options{};
        device = fz_new_stext_device(ctx, extracted, &options);
        fz_run_page(ctx, page, device, fz_identity, cookie);
        // Lets the device flush what it still holds, so it comes before the drop.
        fz_close_device(ctx, device);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
    }
    fz_catch(ctx) {
        fz_drop_stext_page(ctx, extracted);
        throw EngineFailure(ctx, EngineStep::ReadPage);
    }
    const TextPage held{ctx, extracted};
    PdfPageText text;
    for (fz_stext_block* block = extracted->first_block; block != nullptr; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) {
            continue;
        }
        for (fz_stext_line* line = block->u.t.first_line; line != nullptr; line = line->next) {
            // Skipped because boxes.back() below must find a box of this line.
            if (line->first_char == nullptr) {
                continue;
            }
            for (fz_stext_char* c = line->first_char; c != nullptr; c = c->next) {
                text.text.push_back(static_cast<char32_t>(c->c));
                text.boxes.push_back(Box(fz_rect_from_quad(c->quad)));
            }
            ui::Rect const& last = text.boxes.back();
            text.text.push_back(U'\n');
            // The line break gets an empty box at the right edge of the last character: after one
            // at x 50 that is 6 wide, it lies at x 56.
            text.boxes.push_back({last.X + last.Width, last.Y, 0, 0});
        }
    }
    return text;
}

} // namespace platform::pdf::detail
