/*
 * Turns the engine's linked list of a page's links into PdfLink values. Engine failures are caught
 * around the load and leave as exceptions. After that each link gets either an outside address or
 * a place in the document, and one without an address, an area or a resolvable place is left out.
 */
#include "page_links.h"

#include "destinations.h"
#include "engine_failure.h"

namespace platform::pdf::detail {

namespace {

struct LinkList {
    fz_context* ctx;
    fz_link* first;
    ~LinkList() { fz_drop_link(ctx, first); }
};

} // namespace

std::vector<PdfLink> ReadLinks(fz_context* ctx, pdf_document* doc, fz_page* page,
                               PageTable const& table) {
    fz_link* first = nullptr;
    fz_var(first);
    fz_try(ctx) {
        first = fz_load_links(ctx, page);
    }
    fz_catch(ctx) {
        throw EngineFailure(ctx, EngineStep::ReadPage);
    }
    // Frees the list on every way out from here, also when growing the vector throws.
    const LinkList held{ctx, first};
    std::vector<PdfLink> links;
    for (fz_link* link = first; link != nullptr; link = link->next) {
        if (link->uri == nullptr || fz_is_empty_rect(link->rect)) {
            continue;
        }
        PdfLink read;
        read.bounds = {link->rect.x0, link->rect.y0, link->rect.x1 - link->rect.x0,
                       link->rect.y1 - link->rect.y0};
        if (fz_is_external_link(ctx, link->uri)) {
            read.uri = link->uri;
        } else {
            read.destination = ResolveDestination(ctx, doc, link->uri, table);
            if (!read.destination) {
                continue;
            }
        }
        links.push_back(std::move(read));
    }
    return links;
}

} // namespace platform::pdf::detail
