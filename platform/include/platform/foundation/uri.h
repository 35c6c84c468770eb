#pragma once
// An absolute URI: a scheme (a letter, then letters, digits, "+", "-" or "."), a colon,
// and the rest. An absolute file-system path counts as a "file" URI, as a drive path
// does on the system this platform stands in for. The text is kept as given, without
// resolving "." or ".." segments, so whoever resolves it can refuse an escape.

#include "platform/hstring.h"

namespace platform::foundation {

class Uri {
public:
    // Fails with E_INVALIDARG when the text is no absolute URI.
    explicit Uri(hstring const& text);

    // The scheme in lower case, without its colon: "file", "ms-appx", "https".
    hstring const& SchemeName() const { return scheme_; }
    // The whole URI with its scheme in lower case and every character that a URI cannot
    // hold (spaces, "\", non-ASCII, ...) percent-encoded.
    hstring const& AbsoluteUri() const { return absolute_; }
    // The authority after "//", empty for "file:///x" and "ms-appx:///x".
    hstring const& Host() const { return host_; }
    // The path as the URI holds it, percent-encoded: "/x/y.pdf" for "file:///x/y.pdf".
    hstring const& Path() const { return path_; }

    bool operator==(Uri const&) const = default;

private:
    hstring scheme_;
    hstring absolute_;
    hstring host_;
    hstring path_;
};

} // namespace platform::foundation
