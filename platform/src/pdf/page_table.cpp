#include "page_table.h"

#include "engine_failure.h"
#include "platform/log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace platform::pdf::detail {

namespace {

constexpr int kMaxTreeDepth = 64;
constexpr size_t kMaxPages = 10'000'000;
// How many pages the walk reads before it lets the engine release their dictionaries.
constexpr size_t kPagesBetweenReleases = 16'384;
// How many pages the walk reads between two looks at whether it is still wanted.
constexpr size_t kPagesBetweenCancelChecks = 64;
// How many kids the search for the first page looks at before it gives up on a tree
// that keeps it from its first page (empty nodes by the thousand).
constexpr int kFirstPageSteps = 256;
constexpr const char* kCancelled = "cancelled";
// The pages a tree must claim before its walk is split between two openings: below that
// a second opening costs more than it saves.
constexpr int kSplitPages = 512;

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

    // Appends the pages below the tree node `node`, in order: below its kids [first,
    // last) alone for the root of a walk split between openings, whose count the walk
    // then leaves to the caller. Returns why the tree is no proper tree, or null when it
    // is one.
    const char* Collect(pdf_obj* named, int depth, int first = 0, int last = INT_MAX) {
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
            broken = CollectKids(node, kids, depth, entry, first, last);
        }
        fz_always(ctx_) {
            pdf_drop_obj(ctx_, kids);
        }
        fz_catch(ctx_) {
            fz_rethrow(ctx_);
        }
        return broken;
    }

    // Appends the pages below the root's kids from `from` on, to a walk that collected
    // those before it.
    const char* CollectMore(pdf_obj* root, int from) {
        pdf_obj* kids = pdf_keep_obj(
            ctx_, pdf_resolve_indirect(ctx_, pdf_dict_get(ctx_, root, PDF_NAME(Kids))));
        const char* broken = nullptr;
        fz_var(broken);
        fz_try(ctx_) {
            broken = CollectKids(root, kids, 0, 0, from, INT_MAX);
        }
        fz_always(ctx_) {
            pdf_drop_obj(ctx_, kids);
        }
        fz_catch(ctx_) {
            fz_rethrow(ctx_);
        }
        return broken;
    }

    // Takes in the pages and nodes another opening found below the root's later kids,
    // correcting here the counts it corrected there.
    const char* TakeIn(PageTable&& share) {
        if (table_.pages.size() + share.pages.size() > kMaxPages) {
            return "too many pages";
        }
        table_.pages.insert(table_.pages.end(), share.pages.begin(), share.pages.end());
        for (auto const& node : share.nodes) {
            if (node.corrected) {
                pdf_obj* object = pdf_load_object(ctx_, doc_, node.number);
                pdf_dict_put_int(ctx_, object, PDF_NAME(Count), node.count);
                pdf_drop_obj(ctx_, object);
            }
            table_.nodes.push_back(node);
        }
        return nullptr;
    }

    // The root of a split walk counts every page the shares found.
    void CountRoot(pdf_obj* root) {
        auto& entry = table_.nodes.front();
        entry.count = static_cast<int>(table_.pages.size());
        if (pdf_dict_get_int(ctx_, root, PDF_NAME(Count)) != entry.count) {
            pdf_dict_put_int(ctx_, root, PDF_NAME(Count), entry.count);
            entry.corrected = true;
        }
    }

private:
    const char* CollectKids(pdf_obj* node, pdf_obj* kids, int depth, size_t entry, int from,
                            int to) {
        if (!pdf_is_array(ctx_, kids)) {
            return "page tree node without pages";
        }
        if (pdf_mark_obj(ctx_, node)) {
            return "cycle in page tree";
        }
        const size_t first = table_.pages.size();
        const char* broken = nullptr;
        const int n = std::min(pdf_array_len(ctx_, kids), to);
        for (int i = from; i < n && broken == nullptr; ++i) {
            pdf_obj* kid = pdf_array_get(ctx_, kids, i);
            if (!pdf_is_dict(ctx_, kid)) {
                broken = "non-page object in page tree";
            } else if (IsTreeNode(ctx_, kid)) {
                broken = Collect(kid, depth + 1);
            } else if (table_.pages.size() >= kMaxPages) {
                broken = "too many pages";
            } else {
                AddPage(kid);
                if (table_.pages.size() % kPagesBetweenCancelChecks == 0 && cancel_.IsCancelled()) {
                    broken = kCancelled;
                }
            }
        }
        pdf_unmark_obj(ctx_, node);
        const auto found = static_cast<int>(table_.pages.size() - first);
        table_.nodes[entry].count = found;
        // A share of a split walk counts only some of its root's pages.
        if (from != 0 || to != INT_MAX) {
            return broken;
        }
        // The engine finds a page by index through the nodes' counts; with counts that
        // match the tree, its page for an index is the one found here (a page loaded for
        // rendering is checked against the table all the same).
        if (broken == nullptr && pdf_dict_get_int(ctx_, node, PDF_NAME(Count)) != found) {
            pdf_dict_put_int(ctx_, node, PDF_NAME(Count), found);
            table_.nodes[entry].corrected = true;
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

// Where a walk splits the root's kids between two openings, each taking about half of
// the pages the tree claims; 0 where splitting does not pay: a short document, one kid,
// or pages that are plain objects, which the engine reads straight from the file.
int SplitPoint(fz_context* ctx, pdf_document* doc, pdf_obj* root) {
    pdf_obj* kids = pdf_dict_get(ctx, root, PDF_NAME(Kids));
    const int n = pdf_is_array(ctx, kids) ? pdf_array_len(ctx, kids) : 0;
    const int claimed = pdf_dict_get_int(ctx, root, PDF_NAME(Count));
    pdf_obj* first = n > 1 ? pdf_array_get(ctx, kids, 0) : nullptr;
    if (claimed < kSplitPages || !pdf_is_indirect(ctx, first) || pdf_was_repaired(ctx, doc)) {
        return 0;
    }
    const int number = pdf_to_num(ctx, first);
    if (number <= 0 || number >= pdf_xref_len(ctx, doc) ||
        pdf_get_xref_entry_no_null(ctx, doc, number)->type != 'o') {
        return 0;
    }
    int counted = 0;
    for (int i = 0; i < n - 1; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        counted +=
            IsTreeNode(ctx, kid) ? std::max(0, pdf_dict_get_int(ctx, kid, PDF_NAME(Count))) : 1;
        if (counted >= claimed / 2) {
            return i + 1;
        }
    }
    return n - 1;
}

bool IsAbort(std::exception_ptr const& failure) {
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (hresult_error const& error) {
        return error.code() == hr::abort;
    } catch (...) {
    }
    return false;
}

} // namespace

PageTable PageTable::Walk(fz_context* ctx, pdf_document* doc, CancellationToken const& cancel,
                          ShareWalk const& other) {
    PageTable table;
    const char* broken = nullptr;
    pdf_obj* tree = nullptr;
    int split = 0;
    fz_var(broken);
    fz_var(tree);
    fz_var(split);
    fz_try(ctx) {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        tree = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
        if (!pdf_is_dict(ctx, catalog)) {
            broken = "no document catalog";
        } else if (!pdf_is_dict(ctx, tree)) {
            broken = "no page tree";
        } else if (other) {
            split = SplitPoint(ctx, doc, tree);
        }
    }
    fz_catch(ctx) {
        throw EngineFailure(ctx, EngineStep::Open);
    }

    // The root's kids from `split` on are walked beside this walk, in another opening.
    std::optional<PageTable> share;
    std::exception_ptr shareFailed;
    std::thread beside;
    if (broken == nullptr && split > 0) {
        log::Debug("pdf: the page tree is walked by two openings, the second from kid " +
                   std::to_string(split));
        beside = std::thread([&] {
            try {
                share = other(split);
            } catch (...) {
                shareFailed = std::current_exception();
            }
        });
    }
    std::optional<PageTreeWalk> walk;
    std::optional<hresult_error> failure;
    if (broken == nullptr) {
        fz_try(ctx) {
            walk.emplace(ctx, doc, table, cancel);
            broken = walk->Collect(tree, 0, 0, split > 0 ? split : INT_MAX);
        }
        fz_catch(ctx) {
            failure = EngineFailure(ctx, EngineStep::Open);
        }
    }
    if (beside.joinable()) {
        beside.join();
    }
    if (!failure && broken == nullptr && split > 0) {
        // Any trouble of the other opening's (a page written inside its node, a failure
        // of its own) is left for this walk to meet in turn.
        const bool usable = share && share->AllNumbered();
        fz_try(ctx) {
            if (IsAbort(shareFailed)) {
                broken = kCancelled;
            } else {
                broken = usable ? walk->TakeIn(std::move(*share)) : walk->CollectMore(tree, split);
            }
            if (broken == nullptr) {
                walk->CountRoot(tree);
            }
        }
        fz_catch(ctx) {
            failure = EngineFailure(ctx, EngineStep::Open);
        }
    }
    if (failure) {
        table.Drop(ctx);
        throw *failure;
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

PageTable PageTable::WalkShare(fz_context* ctx, pdf_document* doc, int firstKid,
                               CancellationToken const& cancel) {
    PageTable table;
    const char* broken = nullptr;
    fz_var(broken);
    fz_try(ctx) {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        broken = PageTreeWalk(ctx, doc, table, cancel)
                     .Collect(pdf_dict_get(ctx, catalog, PDF_NAME(Pages)), 0, firstKid, INT_MAX);
    }
    fz_catch(ctx) {
        auto failure = EngineFailure(ctx, EngineStep::Open);
        table.Drop(ctx);
        throw failure;
    }
    // The objects are this opening's, which goes: the caller's opening knows the pages and
    // nodes by their numbers, and the root is its own.
    table.Drop(ctx, true);
    table.nodes.erase(table.nodes.begin());
    if (broken == kCancelled) {
        throw hresult_error(hr::abort, u"The document's load was cancelled.");
    }
    if (broken != nullptr) {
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
            fz_rect media;
            fz_matrix transform;
            pdf_page_obj_transform(ctx, kid, &media, &transform);
            const fz_rect bounds = fz_transform_rect(media, transform);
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

void PageTable::Drop(fz_context* ctx, bool keepEntries) {
    for (auto& page : pages) {
        pdf_drop_obj(ctx, std::exchange(page.object, nullptr));
    }
    for (auto& node : nodes) {
        pdf_drop_obj(ctx, std::exchange(node.object, nullptr));
    }
    if (!keepEntries) {
        pages.clear();
        nodes.clear();
    }
}

} // namespace platform::pdf::detail
