/*
 * Checks the JSON text helpers. describe_unexpected names a value's kind and shows scalars in the
 * form refusal messages use. format_float_shortest and quote_debug are tested on their own.
 * parse_json_text is tested for its 512-level nesting limit and for the byte position in its
 * syntax errors. Cases are tables walked in loops, with the input attached to each failure.
 */
#include <gtest/gtest.h>

#include "platform/json.hpp"

using platform::Json;

// Integer or float follows the parsed text. "5e0" counts as floating point. "99999999999999999999"
// exceeds 64-bit integers, so it parses as a double and prints as the nearest double, 1e20, in
// full digits.
TEST(DescribeUnexpected, NamesEveryKindOfValueAsRefusalTextsDo) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"false", "boolean `false`"},
        {"5", "integer `5`"},
        {"-5", "integer `-5`"},
        {"3000000000", "integer `3000000000`"},
        {"5.5", "floating point `5.5`"},
        {"5.0", "floating point `5.0`"},
        {"5e0", "floating point `5.0`"},
        {"3.75e2", "floating point `375.0`"},
        {"1e21", "floating point `1000000000000000000000.0`"},
        {"99999999999999999999", "floating point `100000000000000000000.0`"},
        {"0.1", "floating point `0.1`"},
        {"\"x\"", "string \"x\""},
        {"\"true\"", "string \"true\""},
        {R"("a\"b\\c")", R"(string "a\"b\\c")"},
        {R"("line\nnext")", R"(string "line\nnext")"},
        {"[]", "sequence"},
        {"[1,2]", "sequence"},
        {"{}", "map"},
    };
    for (const auto& c : cases) {
        // Json::parse is used directly because every input in this table is valid JSON.
        EXPECT_EQ(platform::describe_unexpected(Json::parse(c.json)), c.text) << c.json;
    }
}

// Whole values gain ".0", and very small ones such as 1e-7 are spelled out instead of using an
// exponent.
TEST(FormatFloatShortest, AlwaysHasADecimalPointAndNoExponent) {
    EXPECT_EQ(platform::format_float_shortest(512), "512.0");
    EXPECT_EQ(platform::format_float_shortest(-8), "-8.0");
    EXPECT_EQ(platform::format_float_shortest(0), "0.0");
    EXPECT_EQ(platform::format_float_shortest(-1200), "-1200.0");
    EXPECT_EQ(platform::format_float_shortest(0.1), "0.1");
    EXPECT_EQ(platform::format_float_shortest(1e-7), "0.0000001");
}

TEST(QuoteDebug, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(platform::quote_debug("C:\\Program Files\\quenda.exe"), R"("C:\\Program Files\\quenda.exe")");
    EXPECT_EQ(platform::quote_debug("say \"hi\""), R"("say \"hi\"")");
    // The explicit length 3 keeps the embedded NUL, which must come out as \0.
    EXPECT_EQ(platform::quote_debug(std::string("a\0b", 3)), R"("a\0b")");
    EXPECT_EQ(platform::quote_debug("\t\r\n"), R"("\t\r\n")");
    EXPECT_EQ(platform::quote_debug("\x1b[0m"), R"("\u{1b}[0m")");
    EXPECT_EQ(platform::quote_debug("\x7f"), R"("\u{7f}")");
    EXPECT_EQ(platform::quote_debug("\xc2\x85"), R"("\u{85}")");
    EXPECT_EQ(platform::quote_debug("h\xc3\xa9llo \xe4\xb8\xad"), "\"h\xc3\xa9llo \xe4\xb8\xad\"");
}

namespace {

// Depth counts brackets. For example, nested_arrays(3) is "[[[]]]".
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string nested_objects(std::size_t depth) {
    std::string text;
    // For depth 3, the loop adds two {"a": prefixes, then {} and two braces: {"a":{"a":{}}}, which
    // is three objects.
    for (std::size_t i = 1; i < depth; ++i) text += "{\"a\":";
    text += "{}";
    return text + std::string(depth - 1, '}');
}

}  // namespace

TEST(ParseJsonText, TakesNestingUpTo512LevelsAndRefusesDeeperTexts) {
    struct Case {
        std::string text;
        bool taken;
    } cases[] = {
        {nested_arrays(512), true},
        {nested_objects(512), true},
        {"{\"a\":" + nested_arrays(511) + "}", true},
        {nested_arrays(513), false},
        {nested_objects(513), false},
        {"[1, {\"a\": " + nested_arrays(512) + "}]", false},
        // About 200 KB of brackets: reading is fine, copying or writing the value would overflow
        // the stack, so it never comes into being.
        {nested_arrays(100000), false},
        {"{\"apps\":" + nested_arrays(100000) + ", \"bossKey\": \"Alt+F\"}", false},
    };
    for (const auto& c : cases) {
        auto read = platform::parse_json_text(c.text);
        // Only the first 40 characters and the size are printed, so the 100000-level texts don't
        // flood the output.
        EXPECT_EQ(read.ok(), c.taken) << c.text.substr(0, 40) << " (" << c.text.size() << " bytes)";
        if (read.ok()) {
            // Any accepted text must survive a copy and a dump. Both are compared against
            // Json::parse of the same text.
            Json copy = *read;  // deep as it is, it copies and writes out
            EXPECT_EQ(copy.dump(), Json::parse(c.text).dump());
        } else {
            EXPECT_EQ(read.error(), "JSON text nested deeper than 512 levels");
        }
    }
}

TEST(ParseJsonText, SaysWhereATextStopsBeingJson) {
    EXPECT_EQ(*platform::parse_json_text(R"({"b": [1, 2.5, "x"], "a": null})"),
              (Json{{"a", nullptr}, {"b", {1, 2.5, "x"}}}));
    // Positions are 1-based. The 9-byte "{\"apps\": " fails at byte 10, one past its end. The
    // invalid byte 0xff fails at byte 2. A number too large to hold gets its own message without a
    // position.
    const std::pair<const char*, const char*> refused[] = {
        {"", "not JSON text (syntax error at byte 1)"},
        {"{\"apps\": ", "not JSON text (syntax error at byte 10)"},
        {"[1, 2] x", "not JSON text (syntax error at byte 8)"},
        {"\"\xff\"", "not JSON text (syntax error at byte 2)"},
        {"{\"notes\": 55e5555555555}", "not JSON text (a number out of range)"},
    };
    for (const auto& [text, error] : refused) {
        auto read = platform::parse_json_text(text);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.error(), error) << text;
    }
}
