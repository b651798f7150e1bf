/*
 * Tests how an address is split into host and path, and how a redirect's location is joined to the
 * address that was requested. Both functions return an optional, so the tables use a null pointer
 * for input that must give no value. The length tests sit on the last size accepted and the first
 * one refused.
 */
#include "net/url.h"

#include <gtest/gtest.h>

#include <string>

namespace tactivo {
namespace {

struct SplitCase {
    const char* url;
    const char* host;  // nullptr: no usable host
    const char* path;
};

TEST(UrlTest, SplitsHostAndPath) {
    // A port stays part of the host and a missing path becomes "/". With two "//" in the address,
    // the host starts after the second.
    const SplitCase cases[] = {
        {"http://example.org/a/b.csv", "example.org", "/a/b.csv"},
        {"http://example.org:8080/x", "example.org:8080", "/x"},
        {"example.org/x/", "example.org", "/x/"},
        {"http://example.org", "example.org", "/"},
        {"scheme://first//second/p", "second", "/p"},
        {"http:///path", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parts = SplitUrl(c.url);
        if (c.host == nullptr) {
            EXPECT_FALSE(parts.has_value());
            continue;
        }
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->path, c.path);
    }
}

TEST(UrlTest, AHostTooLongToBeANameIsRefusedRatherThanCut) {
    EXPECT_TRUE(SplitUrl("http://" + std::string(259, 'h') + "/x").has_value());
    EXPECT_FALSE(SplitUrl("http://" + std::string(260, 'h') + "/x").has_value());
}

struct RedirectCase {
    const char* value;
    const char* request;
    const char* expected;  // nullptr: cannot be resolved
};

TEST(UrlTest, ResolvesRedirectLocations) {
    // A relative value is appended to the whole request path, and each "../" first takes off its
    // last segment: "../../e.csv" from /a/b/c loses c and b and gives /a/e.csv. There is no result
    // once the segments run out.
    const RedirectCase cases[] = {
        {"/x/y.csv", "scheme://h/a/b.csv", "scheme://h/x/y.csv"},
        {"../c.csv", "scheme://h/a/b.csv", "scheme://h/a/c.csv"},
        {"d.csv", "scheme://h/a/b.csv", "scheme://h/a/b.csv/d.csv"},
        {"./d.csv", "scheme://h/a/b.csv", "scheme://h/a/b.csv/d.csv"},
        {"../../e.csv", "scheme://h/a/b/c", "scheme://h/a/e.csv"},
        {"d.csv", "scheme://h/a/", "scheme://h/a/d.csv"},
        {"/x", "scheme://h", "scheme://h/x"},
        {"/x", "scheme://h/", "scheme://h/x"},
        {"http://other:81/z", "scheme://h/a", "http://other:81/z"},
        {"../c.csv", "scheme://h", nullptr},
        {"../../../c.csv", "scheme://h/a/b", nullptr},
        {"/x", "scheme://", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " from " + c.request);
        const auto resolved = ResolveRedirect(c.value, c.request);
        if (c.expected == nullptr) {
            // The dereference after << runs only if the expectation fails, which is when a value
            // exists.
            EXPECT_FALSE(resolved.has_value()) << *resolved;
        } else {
            ASSERT_TRUE(resolved.has_value());
            EXPECT_EQ(*resolved, c.expected);
        }
    }
}

TEST(UrlTest, ARedirectTooLongIsRefusedRatherThanCut) {
    const std::string request = "http://h/a";
    // The request has 10 characters and the joining slash adds one, so this name fills the limit
    // exactly.
    const std::string fits(kMaxRedirectChars - request.size() - 1, 'n');
    EXPECT_TRUE(ResolveRedirect(fits, request).has_value());
    EXPECT_FALSE(ResolveRedirect(fits + "n", request).has_value());
    // An absolute location is held to the same limit; this one is 9 characters over.
    EXPECT_FALSE(ResolveRedirect("http://h/" + std::string(kMaxRedirectChars, 'n'), request));
}

}  // namespace
}  // namespace tactivo
