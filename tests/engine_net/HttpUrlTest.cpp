#include <gtest/gtest.h>

#include <string>

#include "engine/net/HttpUrl.h"

namespace {

struct ParseCase {
    const char* text;
    const char* expected;  // scheme|host|port|target, or "" when refused
};

TEST(HttpUrlTest, ParsesOnlyWebAddresses) {
    const ParseCase cases[] = {
        {"http://example.com", "http|example.com|80|/"},
        {"HTTPS://Example.com:8443/a/b?c=d#frag", "https|Example.com|8443|/a/b?c=d"},
        {"http://127.0.0.1:9000?x=1", "http|127.0.0.1|9000|/?x=1"},
        {"https://[::1]:444/v6", "https|::1|444|/v6"},
        {"https://[::1]/", "https|::1|443|/"},
        {"ftp://example.com/", ""},
        {"file:///etc/passwd", ""},
        {"example.com/path", ""},
        {"http://", ""},
        {"http://user:secret@example.com/", ""},
        {"http://example.com:0/", ""},
        {"http://example.com:70000/", ""},
        {"http://example.com:80x/", ""},
        {"http://[::1/", ""},
        {"http://[example.com]/", ""},
        {"http://[[::1]/", ""},
        {"http://[::1]x/", ""},
        {"http://example.com/a b", ""},
        {"http://example.com/\r\nHost: evil", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto url = engine::ParseHttpUrl(c.text, error);
        const std::string got = url ? url->scheme + "|" + url->host + "|" +
                                          std::to_string(url->port) + "|" + url->target
                                    : "";
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(error.empty(), url.has_value()) << c.text << ": " << error;
    }
}

TEST(HttpUrlTest, ResolvesRedirectLocationsLikeABrowser) {
    std::string error;
    const auto base = engine::ParseHttpUrl("https://host.test:8443/a/b/c?q=1", error);
    ASSERT_TRUE(base) << error;
    const std::pair<const char*, const char*> cases[] = {
        {"d", "https://host.test:8443/a/b/d"},
        {"../d?x", "https://host.test:8443/a/d?x"},
        {"./../../../d", "https://host.test:8443/d"},
        {"/e/./f/..", "https://host.test:8443/e/"},
        {"?r=2", "https://host.test:8443/a/b/c?r=2"},
        {"#top", "https://host.test:8443/a/b/c?q=1"},
        {"//other.test/x", "https://other.test/x"},
        {" http://plain.test:81/y ", "http://plain.test:81/y"},
        {"ftp://host.test/z", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& [location, expected] : cases) {
        error.clear();
        const auto url = engine::ResolveLocation(*base, location, error);
        EXPECT_EQ(url ? url->Text() : "", expected) << location;
        EXPECT_EQ(error.empty(), url.has_value()) << location << ": " << error;
    }
}

}  // namespace
