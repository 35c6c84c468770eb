#include "outline_walk.h"

#include "destinations.h"

#include <unordered_set>

namespace platform::pdf::detail {

namespace {

// What the engine gives for one entry, read inside its error handling; strings stay
// owned by the document's objects.
struct EntryFields {
    char const* title = nullptr;
    char* uri = nullptr;
    pdf_obj* first = nullptr;
    pdf_obj* next = nullptr;
};

bool ReadEntry(fz_context* ctx, pdf_document* doc, pdf_obj* entry, EntryFields& fields) {
    bool read = true;
    fz_var(read);
    fz_try(ctx) {
        fields.title = pdf_dict_get_text_string(ctx, entry, PDF_NAME(Title));
        if (pdf_obj* dest = pdf_dict_get(ctx, entry, PDF_NAME(Dest))) {
            fields.uri = pdf_parse_link_dest(ctx, doc, dest);
        } else if (pdf_obj* action = pdf_dict_get(ctx, entry, PDF_NAME(A))) {
            fields.uri = pdf_parse_link_action(ctx, doc, action, -1);
        }
        fields.first = pdf_dict_get(ctx, entry, PDF_NAME(First));
        fields.next = pdf_dict_get(ctx, entry, PDF_NAME(Next));
    }
    fz_catch(ctx) {
        read = false;
    }
    return read;
}

// A chain of siblings yet to be read, and the list their entries go into.
struct Chain {
    pdf_obj* first;
    std::vector<PdfOutlineItem>* into;
    int depth;
};

} // namespace

std::vector<PdfOutlineItem> WalkOutline(fz_context* ctx, pdf_document* doc,
                                        PageTable const& table) {
    std::vector<PdfOutlineItem> outline;
    pdf_obj* first = nullptr;
    fz_var(first);
    fz_try(ctx) {
        first = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Outlines/First");
    }
    fz_catch(ctx) {
        return outline;
    }
    // Entries are told apart by object number; one written inside another has none and
    // cannot be reached twice but through an indirect one.
    std::unordered_set<int> seen;
    size_t entries = 0;
    std::vector<Chain> chains{{first, &outline, 1}};
    while (!chains.empty()) {
        const Chain chain = chains.back();
        chains.pop_back();
        // A chain's list is filled whole before any of its entries' children are, so
        // the lists the children go into no longer move.
        std::vector<pdf_obj*> children;
        for (pdf_obj* entry = chain.first; pdf_is_dict(ctx, entry) && entries < kOutlineEntries;) {
            const int number = pdf_to_num(ctx, entry);
            if (number != 0 && !seen.insert(number).second) {
                break;
            }
            EntryFields fields;
            if (!ReadEntry(ctx, doc, entry, fields)) {
                break;
            }
            ++entries;
            PdfOutlineItem item;
            item.title = fields.title != nullptr ? fields.title : "";
            if (fields.uri != nullptr) {
                if (fz_is_external_link(ctx, fields.uri)) {
                    item.uri = fields.uri;
                } else {
                    item.destination = ResolveDestination(ctx, doc, fields.uri, table);
                }
                fz_free(ctx, fields.uri);
            }
            chain.into->push_back(std::move(item));
            children.push_back(fields.first);
            entry = fields.next;
        }
        if (chain.depth >= kOutlineDepth) {
            continue;
        }
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i] != nullptr) {
                chains.push_back({children[i], &(*chain.into)[i].children, chain.depth + 1});
            }
        }
    }
    return outline;
}

} // namespace platform::pdf::detail
