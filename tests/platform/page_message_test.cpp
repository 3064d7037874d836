// A page's message to the command bridge, as the desktop backend receives it from the web view:
// every message is either read into a call or refused with a text, whatever its fields hold.

#include <gtest/gtest.h>

#include "core/page_message.hpp"

using platform::Json;
using platform::RawBytes;
using platform::detail::read_page_message;

namespace {

const std::string token = "0123456789abcdef0123456789abcdef";

std::string message(Json fields) {
    if (!fields.contains("t")) fields["t"] = token;
    return fields.dump();
}

}  // namespace

TEST(PageMessage, ReadsArgumentsAndBytesAsThePageLibrarySendsThem) {
    auto call = read_page_message(message({{"c", "store:get"}, {"a", R"({"rid":1,"key":"apps"})"}}), token);
    ASSERT_TRUE(call.ok()) << call.error();
    EXPECT_EQ(call->command, "store:get");
    EXPECT_EQ(std::get<Json>(call->payload), (Json{{"rid", 1}, {"key", "apps"}}));

    auto bytes = read_page_message(message({{"c", "fs:write"}, {"b", {0, 1, 127, 255}}}), token);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(std::get<RawBytes>(bytes->payload), (RawBytes{0, 1, 127, 255}));

    // Without arguments a call has an empty object; "null" is what the library sends for undefined.
    EXPECT_EQ(std::get<Json>(read_page_message(message({{"c", "greet"}}), token)->payload), Json::object());
    EXPECT_EQ(std::get<Json>(read_page_message(message({{"c", "greet"}, {"a", "null"}}), token)->payload), nullptr);
}

TEST(PageMessage, RefusesEveryMessageOfAnotherShapeWithAText) {
    const std::string foreign = "refused: the call did not come from the page library of this web view";
    const std::string not_bytes = "the call's bytes are not bytes";
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    struct Case {
        std::string text;
        std::string refusal;
    } cases[] = {
        {"", foreign},
        {"not json", foreign},
        {"[]", foreign},
        {"\"" + token + "\"", foreign},
        {R"({"c":"greet"})", foreign},
        {message({{"t", "other"}, {"c", "greet"}}), foreign},
        // The token in the wrong type: an object, a number, a list holding it.
        {message({{"t", {{"t", token}}}, {"c", "greet"}}), foreign},
        {message({{"t", 5}, {"c", "greet"}}), foreign},
        {message({{"t", {token}}, {"c", "greet"}}), foreign},
        {message({{"c", {{"name", "greet"}}}}), "a call needs a command name"},
        {message({{"c", nullptr}}), "a call needs a command name"},
        {message({{"a", "{}"}}), "a call needs a command name"},
        {message({{"c", "greet"}, {"a", {{"name", "x"}}}}), "the call's arguments are not JSON text"},
        {message({{"c", "greet"}, {"a", 5}}), "the call's arguments are not JSON text"},
        {message({{"c", "greet"}, {"a", "{\"name\": "}}), "the call's arguments are refused: not JSON text (syntax error at byte 10)"},
        {message({{"c", "store:set"}, {"a", "{\"value\":" + deep + "}"}}),
         "the call's arguments are refused: JSON text nested deeper than 512 levels"},
        {R"({"t":")" + token + R"(","c":"greet","x":)" + deep + "}", foreign},
        {message({{"c", "fs:write"}, {"b", "AAEC"}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {{"0", 1}}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {1, 256}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {-1}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {1.0}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {"1"}}}), not_bytes},
        // 2^32 and 2^32 + 7 are not the bytes 0 and 7.
        {message({{"c", "fs:write"}, {"b", {4294967296ULL}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {4294967303ULL}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {18446744073709551615ULL}}}), not_bytes},
        {message({{"c", "fs:write"}, {"b", {1}}, {"a", "{}"}}), "a call carries either arguments or bytes, not both"},
    };
    for (const auto& c : cases) {
        auto read = read_page_message(c.text, token);
        ASSERT_FALSE(read.ok()) << c.text.substr(0, 120);
        EXPECT_EQ(read.error(), c.refusal) << c.text.substr(0, 120);
    }
}

// The length alone decides, before any parsing: a message one byte over its page's bound is
// refused even when it would read well, one at the bound is read.
TEST(PageMessage, RefusesAMessageLongerThanItsPageMaySendBeforeReadingIt) {
    const std::string padding(1000, 'x');
    const std::string call = message({{"c", "notification:list_channels"}, {"a", "{\"pad\":\"" + padding + "\"}"}});
    EXPECT_TRUE(read_page_message(call, token, call.size()).ok());
    auto refused = read_page_message(call, token, call.size() - 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "refused: a message of " + std::to_string(call.size()) + " bytes is larger than the " +
                                   std::to_string(call.size() - 1) + " bytes a page may send at once");
    // An own page's bound admits the image service's largest file (32 MiB) in Base64.
    EXPECT_GE(platform::detail::max_own_page_message_bytes, (32u << 20) / 3 * 4 + 1024);
    const std::string flood(platform::detail::max_remote_page_message_bytes + 1, '[');
    EXPECT_EQ(read_page_message(flood, token, platform::detail::max_remote_page_message_bytes).error().rfind("refused: a message of", 0), 0u);
}

// The usual call, read from its token, command and arguments as the web view holds them, is read
// and refused as the whole message would be.
TEST(PageMessage, ReadsTheUsualCallFromItsThreeTextsAsFromItsWholeText) {
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    struct Case {
        std::string given_token, command, args;
    } cases[] = {
        {token, "store:get", R"({"rid":1,"key":"apps"})"},
        {token, "run_eval", R"({"label":"qd-g-a_main","code":"console.log('\u3010x\u3011', \"a\\nb\");"})"},
        {token, "greet", "null"},
        {"other", "greet", "{}"},
        {"", "greet", "{}"},
        {token, "greet", "{\"name\": "},
        {token, "store:set", "{\"value\":" + deep + "}"},
    };
    for (const auto& c : cases) {
        auto whole = read_page_message(message({{"t", c.given_token}, {"c", c.command}, {"a", c.args}}), token);
        auto parts = platform::detail::read_page_call(c.given_token, c.command, c.args, token);
        ASSERT_EQ(parts.ok(), whole.ok()) << c.args;
        if (!whole.ok()) {
            EXPECT_EQ(parts.error(), whole.error()) << c.args;
            continue;
        }
        EXPECT_EQ(parts->command, whole->command);
        EXPECT_EQ(std::get<Json>(parts->payload), std::get<Json>(whole->payload)) << c.args;
    }

    // Its length is that of the three texts.
    const std::string args = R"({"pad":")" + std::string(1000, 'x') + "\"}";
    const std::size_t size = token.size() + std::string("greet").size() + args.size();
    EXPECT_TRUE(platform::detail::read_page_call(token, "greet", args, token, size).ok());
    auto refused = platform::detail::read_page_call(token, "greet", args, token, size - 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "refused: a message of " + std::to_string(size) + " bytes is larger than the " +
                                   std::to_string(size - 1) + " bytes a page may send at once");
}
