#include "platform/foundation/uri.h"

#include "platform/hresult.h"

#include <string>
#include <string_view>

namespace platform::foundation {

namespace {

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsHexDigit(char16_t c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsSchemeChar(char16_t c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

// Characters a URI cannot hold as they are. An existing escape ("%41") stays; a "%"
// that starts none is escaped itself.
bool NeedsEscape(std::u16string_view text, size_t i) {
    const char16_t c = text[i];
    if (c == u'%') {
        // An escape needs two hex digits behind the sign: "%41" is kept, while the sign in "100%"
        // or "%4x" becomes "%25".
        return i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]);
    }
    return c <= u' ' || c >= 0x7F ||
           std::u16string_view(u"\"<>\\^`{|}").find(c) != std::u16string_view::npos;
}

void AppendEscaped(hstring& out, std::u16string_view text) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    for (size_t i = 0; i < text.size(); ++i) {
        if (!NeedsEscape(text, i)) {
            out.push_back(text[i]);
            continue;
        }
        // Non-ASCII text is escaped as its UTF-8 bytes, a surrogate pair as one character.
        size_t length = 1;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) {
            length = 2;
        }
        // The letter é (U+00E9) is C3 A9 in UTF-8 and comes out as "%C3%A9".
        for (unsigned char byte : to_string(text.substr(i, length))) {
            out.push_back(u'%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
        i += length - 1;
    }
}

[[noreturn]] void ThrowNotAbsolute(hstring const& text) {
    throw hresult_error(hr::invalid_parameter, u"'" + text + u"' is not an absolute URI.");
}

} // namespace

Uri::Uri(hstring const& text) {
    for (char16_t c : text) {
        if (c < u' ' || c == 0x7F) {
            ThrowNotAbsolute(text);
        }
    }
    if (!text.empty() && text.front() == u'/') {
        scheme_ = u"file";
        AppendEscaped(path_, text);
        absolute_ = u"file://" + path_;
        return;
    }
    const size_t colon = text.find(u':');
    if (colon == hstring::npos || colon == 0 || !IsAsciiLetter(text.front())) {
        ThrowNotAbsolute(text);
    }
    // This also rejects relative text with a later colon, such as "dir/a:b", whose slash is not a
    // scheme character.
    for (size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(text[i])) {
            ThrowNotAbsolute(text);
        }
        scheme_.push_back(text[i] <= u'Z' && text[i] >= u'A' ? text[i] + (u'a' - u'A') : text[i]);
    }
    hstring escaped;
    AppendEscaped(escaped, std::u16string_view(text).substr(colon + 1));
    absolute_ = scheme_ + u":" + escaped;

    std::u16string_view hierarchy(escaped);
    hierarchy = hierarchy.substr(0, hierarchy.find_first_of(u"?#"));
    if (hierarchy.starts_with(u"//")) {
        // The search starts behind the two slashes. "//host" without a further slash is all host
        // and leaves the path empty; a port stays part of the host.
        const size_t end = hierarchy.find(u'/', 2);
        host_ = hierarchy.substr(2, end == std::u16string_view::npos ? end : end - 2);
        hierarchy =
            end == std::u16string_view::npos ? std::u16string_view() : hierarchy.substr(end);
    }
    path_ = hierarchy;
}

} // namespace platform::foundation
