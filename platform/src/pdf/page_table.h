#pragma once
// The pages of a document as a walk of its whole page tree finds them, whatever its
// /Count entries say. A tree that cannot be walked to its end (a missing catalog or page
// tree, a missing or non-page kid, a cycle) makes the file no readable PDF, so that a
// damaged file is never taken for an empty or shorter one.

#include "platform/cancellation.h"

#include <cstdint>
#include <mupdf/pdf.h>
#include <vector>

namespace platform::pdf::detail {

struct PageTable {
    struct Page {
        // The kid of its tree node that names the page, with a reference of the table's.
        pdf_obj* object;
        // Its object number; 0 for a page written inside its node.
        int number;
        // In points: its MediaBox and CropBox (both inheritable) turned by /Rotate. NaN
        // when the page's entries could not be read.
        float width;
        float height;
    };
    struct Node {
        // With a reference of the table's: the walk set its /Count to the pages found
        // below it, and the engine's own page lookup follows those counts, so the engine
        // must not let go of it and read it again.
        pdf_obj* object;
        // 0 for a node written inside its parent.
        int number;
        int count;
    };

    // Walks the tree of `doc`, which the engine opened in `ctx`, correcting every node's
    // /Count. Page dictionaries are let go of as the walk goes: the engine keeps every
    // object it reads until the document goes, and a million page dictionaries come to
    // about 300 MB. Raises E_FAIL when the tree is no proper tree, the engine's error
    // when an object cannot be read, E_ABORT soon after `cancel` is cancelled.
    static PageTable Walk(fz_context* ctx, pdf_document* doc, CancellationToken const& cancel = {});

    // The document's first page alone, found by the short path down the first kids of
    // its tree (the path the walk takes first), without reading the rest: a table of that
    // one page and none of its nodes, or of no page when the tree does not lead to one
    // within a few steps. Raises the engine's error when an object cannot be read.
    static PageTable FirstPage(fz_context* ctx, pdf_document* doc);

    // Whether every page and node is an object of its own, found by its number in
    // another opening of the same file.
    bool AllNumbered() const;

    // Gives the table's references back to the engine.
    void Drop(fz_context* ctx);

    // In document order.
    std::vector<Page> pages;
    // Parents before their kids.
    std::vector<Node> nodes;
};

} // namespace platform::pdf::detail
