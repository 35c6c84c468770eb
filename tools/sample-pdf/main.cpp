// sample-pdf: writes a sample document to open in the viewer, made the same way the
// tests make theirs (pages with a heading and lines of prose).

#include "pdf_fixtures.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string password;
    int links = 0;
    while (argc >= 3 &&
           (std::string(argv[1]) == "--password" || std::string(argv[1]) == "--links")) {
        if (std::string(argv[1]) == "--password") {
            password = argv[2];
        } else {
            try {
                links = std::stoi(argv[2]);
            } catch (std::exception const&) {
                links = -1;
            }
            if (links < 0 || links > 1000) {
                std::cerr << "sample-pdf: LINKS must be a number from 0 to 1000\n";
                return 2;
            }
        }
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: sample-pdf [--password PASSWORD] [--links LINKS] OUTPUT.pdf [PAGES]\n"
                     "Writes a PDF of PAGES pages (default 12): letter-sized pages of text;\n"
                     "with a password, encrypted so that it opens only with that password;\n"
                     "with LINKS, that many link annotations on every page, each an object\n"
                     "of its own, as in a real manual.\n";
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    int count = 12;
    if (argc == 3) {
        try {
            count = std::stoi(argv[2]);
        } catch (std::exception const&) {
            count = 0;
        }
        if (count < 1 || count > 100000) {
            std::cerr << "sample-pdf: PAGES must be a number from 1 to 100000\n";
            return 2;
        }
    }
    std::vector<fixtures::PageShape> pages;
    for (int i = 0; i < count; ++i) {
        fixtures::PageShape page;
        page.textLines = 40;
        // The black square is there for tests to check pixels against; a sample page
        // that people look at shows only its text.
        page.square = false;
        page.links = links;
        pages.push_back(page);
    }
    try {
        fixtures::PdfFixtures scratch;
        const auto written = scratch.Document("sample.pdf", pages, password);
        std::filesystem::copy_file(written, argv[1],
                                   std::filesystem::copy_options::overwrite_existing);
    } catch (std::exception const& e) {
        std::cerr << "sample-pdf: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
