/*
 * Checks how text becomes an absolute URI and its parts, through two parameterised suites: one
 * lists texts with the parts they must yield, the other texts whose parsing must throw. A bare
 * absolute path is taken as a file URI, while relative text is refused.
 */
#include "platform/foundation/uri.h"
#include "platform/hresult.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::foundation::Uri;

namespace {

struct ParsedCase {
    hstring text;
    hstring scheme;
    hstring absolute;
    hstring host;
    hstring path;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a case by its
// text instead of dumping the whole struct.
void PrintTo(ParsedCase const& c, std::ostream* out) {
    *out << to_string(c.text);
}

class UriParses : public testing::TestWithParam<ParsedCase> {};

TEST_P(UriParses, IntoItsParts) {
    auto const& c = GetParam();
    const Uri uri(c.text);
    EXPECT_EQ(uri.SchemeName(), c.scheme);
    EXPECT_EQ(uri.AbsoluteUri(), c.absolute);
    EXPECT_EQ(uri.Host(), c.host);
    EXPECT_EQ(uri.Path(), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UriParses,
    testing::Values(
        ParsedCase{u"file:///x/y.pdf", u"file", u"file:///x/y.pdf", u"", u"/x/y.pdf"},
        ParsedCase{u"/x/y.pdf", u"file", u"file:///x/y.pdf", u"", u"/x/y.pdf"},
        ParsedCase{u"/tmp/my file.pdf", u"file", u"file:///tmp/my%20file.pdf", u"",
                   u"/tmp/my%20file.pdf"},
        ParsedCase{u"/d/\u00fc.pdf", u"file", u"file:///d/%C3%BC.pdf", u"", u"/d/%C3%BC.pdf"},
        ParsedCase{u"/100%.pdf", u"file", u"file:///100%25.pdf", u"", u"/100%25.pdf"},
        ParsedCase{u"MS-AppX:///Vellum/VellumControl.xaml", u"ms-appx",
                   u"ms-appx:///Vellum/VellumControl.xaml", u"", u"/Vellum/VellumControl.xaml"},
        ParsedCase{u"ms-appx:///%2E%2E/x", u"ms-appx", u"ms-appx:///%2E%2E/x", u"", u"/%2E%2E/x"},
        ParsedCase{u"ms-appx:///a\\b", u"ms-appx", u"ms-appx:///a%5Cb", u"", u"/a%5Cb"},
        ParsedCase{u"https://example.com/a/b?q=1#f", u"https", u"https://example.com/a/b?q=1#f",
                   u"example.com", u"/a/b"},
        ParsedCase{u"x-custom+scheme.v1:opaque", u"x-custom+scheme.v1",
                   u"x-custom+scheme.v1:opaque", u"", u"opaque"}));

class UriRejects : public testing::TestWithParam<hstring> {};

TEST_P(UriRejects, TextThatIsNoAbsoluteUri) {
    try {
        Uri uri(GetParam());
        // Reached when no exception came; FAIL ends the test here, and its text shows what the
        // input was turned into.
        FAIL() << "parsed " << to_string(uri.AbsoluteUri());
    } catch (hresult_error const& error) {
        EXPECT_EQ(error.code(), hr::invalid_parameter);
        EXPECT_EQ(error.message(), u"'" + GetParam() + u"' is not an absolute URI.");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UriRejects,
                         testing::Values(u"", u"relative/path.pdf", u"y.pdf", u"1http://x",
                                         u":nothing", u"-a:b", u"ht tp://x", u"a\tb:c",
                                         u"\\x\\y.pdf"));

} // namespace
