// The HTTP scope: the command scopes that the grant check hands to the HTTP plug-in admit any
// http or https URL, on any host and port, and nothing else.

#include <gtest/gtest.h>

#include "config/app_config.hpp"

namespace {

std::vector<const platform::CommandScope*> fetch_scopes() {
    platform::CallSource home{"main", "main", platform::CallerKind::own_page, "quenda://localhost/"};
    auto decision = platform::check_grant(*quenda::grant_table(), "http:fetch", home);
    EXPECT_TRUE(decision.allowed) << decision.refusal;
    return decision.scopes;
}

}  // namespace

TEST(HttpScope, AdmitsHttpAndHttpsOnAnyHostAndPort) {
    auto scopes = fetch_scopes();
    for (const char* url : {
             "https://api.quenda.app/health",
             "https://www.google.com/search?q=a%20b#top",
             "http://example.com",
             "http://example.com:8080/",
             "https://example.com:443/default-port",
             "https://127.0.0.1:65535/x/y/z",
             "http://[::1]:3000/api",
             "https://xn--fsqu00a.xn--0zwm56d/",
             "https://user:secret@example.org/private",
             "HTTPS://EXAMPLE.COM/UPPER",
             "http://localhost/",
         }) {
        EXPECT_TRUE(platform::url_in_scopes(scopes, url)) << url;
    }
}

TEST(HttpScope, RefusesOtherSchemesAndGarbage) {
    auto scopes = fetch_scopes();
    for (const char* url : {
             "file:///etc/passwd",
             "file://localhost/home/user/.ssh/id_rsa",
             "ftp://example.com/file.zip",
             "data:text/plain,hello",
             "javascript:alert(1)",
             "ws://example.com/socket",
             "quenda://localhost/index.html",
             "about:blank",
             "https://",
             "http//example.com",
             "example.com",
             "",
             "not a url at all",
         }) {
        EXPECT_FALSE(platform::url_in_scopes(scopes, url)) << url;
    }
    // Without a scope, nothing is admitted.
    EXPECT_FALSE(platform::url_in_scopes({}, "https://example.com/"));
}

TEST(HttpScope, PathWildcardsAndDenyEntries) {
    platform::CommandScope scope;
    scope.allow = {"https://api.example.com/v1/*", "https://*/**"};
    scope.deny = {"https://*.evil.test/**", "https://*.evil.test:*/**"};
    platform::CommandScope narrow;
    narrow.allow = {"https://api.example.com/v1/*"};

    struct Case {
        const platform::CommandScope* scope;
        const char* url;
        bool admitted;
    };
    for (auto [in, url, admitted] : {
             Case{&narrow, "https://api.example.com/v1/items", true},
             Case{&narrow, "https://api.example.com/v1/items?page=2", true},
             Case{&narrow, "https://api.example.com/v1/items/7", false},  // "*" stays within a segment
             Case{&narrow, "https://api.example.com/v2/items", false},
             Case{&narrow, "https://api.example.com:8443/v1/items", false},  // no port in the pattern
             Case{&narrow, "https://evil.com/api.example.com/v1/x", false},
             Case{&scope, "https://example.com/a", true},
             Case{&scope, "https://www.evil.test/a", false},  // denied wins over allowed
             Case{&scope, "https://www.evil.test:8443/a", false},
         }) {
        EXPECT_EQ(platform::url_in_scopes({in}, url), admitted) << url;
    }
    platform::CommandScope broken_deny;
    broken_deny.allow = {"https://*/**"};
    broken_deny.deny = {"no pattern here"};
    EXPECT_FALSE(platform::url_in_scopes({&broken_deny}, "https://example.com/"));
}
