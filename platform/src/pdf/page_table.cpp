#include "page_table.h"

#include "engine_failure.h"
#include "render_priority.h"

#include <algorithm>
#include <cmath>

namespace platform::pdf::detail {

namespace {

constexpr int kMaxTreeDepth = 64;
constexpr size_t kMaxPages = 10'000'000;
// How many pages the walk reads before it lets the engine release their dictionaries.
constexpr size_t kPagesBetweenReleases = 16'384;
// How many pages the walk reads between two looks at whether it is still wanted and
// whether a render is waiting to be seen.
constexpr size_t kPagesBetweenCancelChecks = 64;
// How many kids the search for the first page looks at before it gives up on a tree
// that keeps it from its first page (empty nodes by the thousand).
constexpr int kFirstPageSteps = 256;
constexpr const char* kCancelled = "cancelled";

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

// The page's visible box in points: its CropBox within its MediaBox (both inheritable),
// turned by /Rotate. Raises the engine's error when its entries cannot be read.
fz_rect VisibleBox(fz_context* ctx, pdf_obj* page) {
    fz_rect media;
    fz_matrix transform;
    pdf_page_obj_transform(ctx, page, &media, &transform);
    return fz_transform_rect(media, transform);
}

int NumberOf(fz_context* ctx, pdf_obj* object) {
    return pdf_is_indirect(ctx, object) ? pdf_to_num(ctx, object) : 0;
}

class PageTreeWalk {
public:
    PageTreeWalk(fz_context* ctx, pdf_document* doc, PageTable& table,
                 CancellationToken const& cancel)
        : ctx_(ctx), doc_(doc), table_(table), cancel_(cancel) {
        // What the engine holds so far (the trailer, the catalog) stays.
        pdf_mark_xref(ctx_, doc_);
    }

    // Appends the pages below the tree node `node`, in order. Returns why the tree is no
    // proper tree, or null when it is one.
    const char* Collect(pdf_obj* named, int depth) {
        if (depth > kMaxTreeDepth) {
            return "page tree too deep";
        }
        const size_t entry = table_.nodes.size();
        const int number = NumberOf(ctx_, named);
        pdf_obj* const node = pdf_resolve_indirect(ctx_, named);
        table_.nodes.push_back({pdf_keep_obj(ctx_, node), number, 0});
        // Kept while its kids are read: an array of its own would be let go of with the
        // pages' dictionaries.
        pdf_obj* kids = pdf_keep_obj(
            ctx_, pdf_resolve_indirect(ctx_, pdf_dict_get(ctx_, node, PDF_NAME(Kids))));
        const char* broken = nullptr;
        fz_var(broken);
        fz_try(ctx_) {
            broken = CollectKids(node, kids, depth, entry);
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
    const char* CollectKids(pdf_obj* node, pdf_obj* kids, int depth, size_t entry) {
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
                if (table_.pages.size() % kPagesBetweenCancelChecks == 0) {
                    if (cancel_.IsCancelled()) {
                        broken = kCancelled;
                    }
                    GiveWayToRenders();
                }
            }
        }
        pdf_unmark_obj(ctx_, node);
        // The engine finds a page by index through the nodes' counts; with counts that
        // match the tree, its page for an index is the one found here (a page loaded for
        // rendering is checked against the table all the same).
        const auto found = static_cast<int>(table_.pages.size() - first);
        table_.nodes[entry].count = found;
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
            const fz_rect bounds = VisibleBox(ctx_, kid);
            width = bounds.x1 - bounds.x0;
            height = bounds.y1 - bounds.y0;
        }
        fz_catch(ctx_) {
            if (fz_caught(ctx_) == FZ_ERROR_MEMORY) {
                fz_rethrow(ctx_);
            }
            fz_warn(ctx_, "cannot read the size of page %zu", table_.pages.size() + 1);
        }
        table_.pages.push_back({pdf_keep_obj(ctx_, kid), NumberOf(ctx_, kid), width, height});
        if (table_.pages.size() % kPagesBetweenReleases == 0) {
            pdf_clear_xref_to_mark(ctx_, doc_);
        }
    }

    fz_context* ctx_;
    pdf_document* doc_;
    PageTable& table_;
    CancellationToken const& cancel_;
};

// The first page below `node` by the walk's order, within `steps` kids looked at; null
// when there is none, the tree is broken on the way, or the steps run out.
pdf_obj* FirstPageBelow(fz_context* ctx, pdf_obj* node, int depth, int& steps) {
    if (depth > kMaxTreeDepth) {
        return nullptr;
    }
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids)) {
        return nullptr;
    }
    const int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n && --steps >= 0; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (!pdf_is_dict(ctx, kid)) {
            return nullptr;
        }
        if (!IsTreeNode(ctx, kid)) {
            return kid;
        }
        if (pdf_obj* page = FirstPageBelow(ctx, kid, depth + 1, steps)) {
            return page;
        }
    }
    return nullptr;
}

} // namespace

PageTable PageTable::Walk(fz_context* ctx, pdf_document* doc, CancellationToken const& cancel) {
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
            broken = PageTreeWalk(ctx, doc, table, cancel).Collect(tree, 0);
        }
    }
    fz_catch(ctx) {
        auto failure = EngineFailure(ctx, EngineStep::Open);
        table.Drop(ctx);
        throw failure;
    }
    if (broken != nullptr) {
        table.Drop(ctx);
        if (broken == kCancelled) {
            throw hresult_error(hr::abort, u"The document's load was cancelled.");
        }
        throw UnreadableDocument(to_hstring(broken));
    }
    return table;
}

PageTable PageTable::FirstPage(fz_context* ctx, pdf_document* doc) {
    PageTable table;
    fz_try(ctx) {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* tree = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        int steps = kFirstPageSteps;
        if (pdf_obj* kid = pdf_is_dict(ctx, tree) ? FirstPageBelow(ctx, tree, 0, steps) : nullptr) {
            // Measured as the walk measures it, so that the two sizes agree.
            const fz_rect bounds = VisibleBox(ctx, kid);
            table.pages.push_back({pdf_keep_obj(ctx, kid), NumberOf(ctx, kid),
                                   bounds.x1 - bounds.x0, bounds.y1 - bounds.y0});
        }
    }
    fz_catch(ctx) {
        auto failure = EngineFailure(ctx, EngineStep::Open);
        table.Drop(ctx);
        throw failure;
    }
    return table;
}

bool PageTable::AllNumbered() const {
    return std::none_of(pages.begin(), pages.end(), [](Page const& p) { return p.number == 0; }) &&
           std::none_of(nodes.begin(), nodes.end(), [](Node const& n) { return n.number == 0; });
}

void PageTable::Drop(fz_context* ctx) {
    for (auto const& page : pages) {
        pdf_drop_obj(ctx, page.object);
    }
    for (auto const& node : nodes) {
        pdf_drop_obj(ctx, node.object);
    }
    pages.clear();
    nodes.clear();
}

} // namespace platform::pdf::detail
