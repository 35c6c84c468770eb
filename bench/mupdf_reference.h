#pragma once
// MuPDF called directly on the calling thread, as a client with no viewer around it
// would call it: the floor that the viewer's figures are measured against, in the same
// run. Use it from one thread only.

#include <filesystem>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace bench {

class MupdfReference {
public:
    // Opens the document: its header, trailer and cross-reference table.
    explicit MupdfReference(std::filesystem::path const& path);
    ~MupdfReference();
    MupdfReference(MupdfReference const&) = delete;
    MupdfReference& operator=(MupdfReference const&) = delete;

    // Walks the whole page tree, as a viewer needs to before it can show any page;
    // returns the page count.
    int LoadPageTree();

    // Loads the page and draws it straight into a fresh RGB pixmap at `scale` (what
    // `mutool draw` does), then drops both; returns the pixmap's size.
    fz_irect Raster(int index, float scale);

    // Loads the page and extracts its text with the characters' positions (what a search
    // needs of a page), then drops both; returns the number of characters.
    size_t ExtractText(int index);

private:
    static fz_context* Context();

    fz_context* ctx_;
    pdf_document* doc_ = nullptr;
};

} // namespace bench
