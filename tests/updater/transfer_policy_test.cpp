// Which addresses the updater fetches: an https endpoint keeps the whole update on https.

#include <gtest/gtest.h>

#include "updater/update_transfer.hpp"

TEST(UpdateTransferPolicy, TheEndpointDecidesWhetherPlainHttpIsSpoken) {
    // An https endpoint gives a policy without plain http; an http one, here on the loopback
    // address, allows it.
    auto https = plugins::policy_for_endpoint("https://updates.example.com/quenda-latest.json", "Quenda/1.4.8");
    ASSERT_TRUE(https.ok());
    EXPECT_FALSE(https->allow_http);
    auto http = plugins::policy_for_endpoint("http://127.0.0.1:8080/quenda-latest.json", "Quenda/1.4.8");
    ASSERT_TRUE(http.ok());
    EXPECT_TRUE(http->allow_http);
    // Any other scheme, a bare name or an empty string gives no policy at all.
    for (const char* endpoint : {"ftp://example.com/quenda-latest.json", "quenda-latest.json", "", "file:///tmp/m.json"})
        EXPECT_FALSE(plugins::policy_for_endpoint(endpoint, "").ok()) << endpoint;

    struct Case {
        const char* address;
        bool over_https_endpoint;
        bool over_http_endpoint;
    };
    // Each address against both policies: https passes under either, http only under the http
    // endpoint with the scheme matched in any case, and other schemes and bare paths under
    // neither.
    const Case cases[] = {
        {"https://cdn.example.com/quenda", true, true},
        {"http://cdn.example.com/quenda", false, true},
        {"HTTP://cdn.example.com/quenda", false, true},
        {"file:///usr/bin/quenda", false, false},
        {"ftp://cdn.example.com/quenda", false, false},
        {"/quenda", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plugins::checked_address(c.address, *https).ok(), c.over_https_endpoint) << c.address;
        EXPECT_EQ(plugins::checked_address(c.address, *http).ok(), c.over_http_endpoint) << c.address;
    }
    // The refusal names its reason, that the endpoint is https.
    auto refused = plugins::checked_address("http://cdn.example.com/quenda", *https);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("the update endpoint is https"), std::string::npos) << refused.error();
}
