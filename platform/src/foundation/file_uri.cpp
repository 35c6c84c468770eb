/*
 * Translates between file URIs and filesystem paths. FilePathOfUri strips the scheme, the query or
 * fragment and the host, then percent-decodes what is left; FileUriOf makes a path absolute and
 * escapes it byte by byte. Input that cannot be turned into an absolute path gives nullopt.
 */
#include "platform/foundation/file_uri.h"

#include <cctype>
#include <cstdio>

namespace platform::foundation {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie within the text: "%41" gives "A", while "%4" fails.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        // %00 is refused because a zero byte would end the path early in system calls that take C
        // strings.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::optional<std::filesystem::path> FilePathOfUri(std::string_view uri) {
    if (!StartsWithNoCase(uri, "file:")) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(5);
    // A query or fragment is not part of the file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !StartsWithNoCase(host, "localhost")) {
            return std::nullopt;
        }
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        // The slash itself stays, as the start of the absolute path.
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) {
        return std::nullopt;
    }
    // Decoded after the query and fragment are cut, so an escaped %3F or %23 remains part of the
    // file's name.
    auto decoded = PercentDecode(rest);
    if (!decoded) {
        return std::nullopt;
    }
    return std::filesystem::path(*decoded);
}

std::string FileUriOf(std::filesystem::path const& path) {
    std::string url = "file://";
    // Goes by bytes, not characters: a space becomes %20 and a UTF-8 "é" becomes %C3%A9.
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(char(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

} // namespace platform::foundation
