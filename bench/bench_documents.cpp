/*
 * Generates the benchmarks' documents on demand. Each accessor keeps its path in a function-local
 * static, so the first call writes the file and later calls return the same reference. Call one
 * before timing starts, or the generation is measured too.
 */
#include "bench_documents.h"

#include "pdf_fixtures.h"

#include <vector>

namespace bench {

namespace {

// One folder for all the documents, so their file names must differ.
fixtures::PdfFixtures& Folder() {
    static fixtures::PdfFixtures folder;
    return folder;
}

// Every page gets the same shape; just the name and the page count vary.
std::filesystem::path ProseDocument(char const* name, int pages) {
    fixtures::PageShape page;
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.square = false;
    page.proseLines = 60;
    return Folder().Document(name,
                             std::vector<fixtures::PageShape>(static_cast<size_t>(pages), page));
}

} // namespace

std::filesystem::path const& TextDocument() {
    static const auto path = ProseDocument("text.pdf", kTextDocumentPages);
    return path;
}

std::filesystem::path const& OnePageDocument() {
    static const auto path = ProseDocument("one-page.pdf", 1);
    return path;
}

std::filesystem::path const& ShortDocument() {
    static const auto path = ProseDocument("short.pdf", kShortDocumentPages);
    return path;
}

std::filesystem::path const& LongDocument() {
    static const auto path = ProseDocument("long.pdf", kLongDocumentPages);
    return path;
}

std::filesystem::path const& FindDocument() {
    static const auto path = [] {
        // Same shape as in ProseDocument; change both together.
        fixtures::PageShape page;
        page.width = kPageWidth;
        page.height = kPageHeight;
        page.square = false;
        page.proseLines = 60;
        std::vector<fixtures::PageShape> pages(kLongDocumentPages, page);
        // Zero-based indexes 5, 15, … 1995 of 2,000 pages: 200 footers, which is kFindMatches.
        for (size_t i = 5; i < pages.size(); i += 10) {
            pages[i].footer = std::string("See the note on ") + kFindWord + ".";
        }
        return Folder().Document("find.pdf", pages);
    }();
    return path;
}

} // namespace bench
