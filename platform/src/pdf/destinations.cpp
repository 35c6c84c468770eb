/*
 * Turns a link URI into a page index and, where the destination gives them, a left and a top
 * coordinate. The page is settled and checked against the table first; the kind of destination
 * then decides which coordinates are filled.
 */
#include "destinations.h"

#include <cmath>

namespace platform::pdf::detail {

namespace {

std::optional<double> Coordinate(float value) {
    if (std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<PdfDestination> ResolveDestination(fz_context* ctx, pdf_document* doc,
                                                 char const* uri, PageTable const& table) {
    fz_link_dest dest = fz_make_link_dest_none();
    int page = -1;
    // fz_try is built on setjmp: without fz_var, a local changed inside the block may hold a stale
    // value after an error.
    fz_var(dest);
    fz_var(page);
    fz_try(ctx) {
        dest = fz_resolve_link_dest(ctx, &doc->super, uri);
        if (dest.loc.page >= 0) {
            page = fz_page_number_from_location(ctx, &doc->super, dest.loc);
        }
    }
    fz_catch(ctx) {
        page = -1;
    }
    // In a table of 3 pages, index 2 passes and 3 is refused, which also keeps the height lookup
    // below in range.
    if (page < 0 || static_cast<size_t>(page) >= table.pages.size()) {
        return std::nullopt;
    }
    PdfDestination result{static_cast<uint32_t>(page), std::nullopt, std::nullopt};
    switch (dest.type) {
    case FZ_LINK_DEST_XYZ:
        result.left = Coordinate(dest.x);
        result.top = Coordinate(dest.y);
        break;
    case FZ_LINK_DEST_FIT_R:
        // The engine gives this one rectangle as the file writes it, from the page's
        // bottom-left corner, where it turns every other point to the top-left.
        result.left = Coordinate(dest.x);
        // With a height of 792, y 100 and h 200, the top edge lies 300 above the bottom, so 492
        // below the top.
        result.top = Coordinate(table.pages[static_cast<size_t>(page)].height - dest.y - dest.h);
        break;
    case FZ_LINK_DEST_FIT_H:
    case FZ_LINK_DEST_FIT_BH:
        result.top = Coordinate(dest.y);
        break;
    case FZ_LINK_DEST_FIT_V:
    case FZ_LINK_DEST_FIT_BV:
        result.left = Coordinate(dest.x);
        break;
    case FZ_LINK_DEST_FIT:
    case FZ_LINK_DEST_FIT_B:
        break;
    }
    return result;
}

} // namespace platform::pdf::detail
