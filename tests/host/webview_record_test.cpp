// The Webview argument record: both forms, every refusal text and the order rules.

#include <gtest/gtest.h>

#include "webapp_windows/webview_record.hpp"

using platform::Json;
using platform::Refusal;
using quenda::Webview;

namespace {

// All twelve fields with acceptable values; tests change or remove one key at a time, so any
// refusal comes from that change.
Json valid_object() {
    return Json{{"label", "google"},   {"title", "Google"}, {"url", "https://www.google.com"},
                {"icon", "g.png"},     {"width", 375},      {"height", 667},
                {"x", 0},              {"y", 0},            {"is_top", false},
                {"opacity", 100},      {"useragent", "UA"}, {"account_multi_label", ""}};
}

// The same values as valid_object, placed in field order, which is the order match_webview_field
// numbers from 1.
Json valid_array() {
    return Json::parse(R"(["google","Google","https://www.google.com","g.png",375,667,0,0,false,100,"UA",""])");
}

// Turns a read into its refusal text, or "accepted" when a Webview came back, so every case
// compares a single string.
std::string refusal_of(const quenda::WebviewRead& read) {
    if (auto* refusal = std::get_if<Refusal>(&read)) return refusal->reason;
    return "accepted";
}

}  // namespace

TEST(WebviewRecord, ObjectAndArrayFormsGiveTheSameRecord) {
    auto from_map = quenda::read_webview_map(valid_object());
    auto from_seq = quenda::read_webview_seq(valid_array());
    ASSERT_TRUE(std::holds_alternative<Webview>(from_map)) << refusal_of(from_map);
    ASSERT_TRUE(std::holds_alternative<Webview>(from_seq)) << refusal_of(from_seq);
    const auto& record = std::get<Webview>(from_map);
    EXPECT_EQ(record, std::get<Webview>(from_seq));
    EXPECT_EQ(record.label, "google");
    EXPECT_EQ(record.url, "https://www.google.com");
    EXPECT_EQ(record.width, 375);
    EXPECT_EQ(record.height, 667);
    EXPECT_EQ(record.opacity, 100);
    EXPECT_EQ(record.useragent, "UA");
}

// Field numbers are 1-based in declaration order; a match needs the exact bytes, so case changes,
// trailing spaces, prefixes and extra letters give no field.
TEST(WebviewRecord, MatchesFieldNamesByExactBytes) {
    const char* names[] = {"label", "title", "url", "icon", "width", "height", "x", "y",
                           "is_top", "opacity", "useragent", "account_multi_label"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(quenda::match_webview_field(names[i]), i + 1) << names[i];
    for (const char* other : {"Label", "label ", "isTop", "", "urls", "account_multi_labe"})
        EXPECT_EQ(quenda::match_webview_field(other), std::nullopt) << other;
}

// Integer fields take only JSON integers in range: integral floats such as 375.0 or 3.75e2 are
// refused as floating point, while out-of-range integers are refused as invalid values.
// 99999999999999999999 exceeds a 64-bit integer, so it parses as a float and is reported as
// 100000000000000000000.0. The i32 bounds 2147483647 and -2147483648 pass and one past either
// fails; opacity takes 0 to 255. Booleans and strings accept no other JSON type, and an empty
// string is accepted.
TEST(WebviewRecord, ObjectFormValueCases) {
    struct Case {
        const char* key;
        Json value;
        const char* reason;  // "accepted" when the value is taken
    } cases[] = {
        {"width", 375, "accepted"},
        {"width", 375.5, "invalid type: floating point `375.5`, expected i32"},
        {"width", Json::parse("375.0"), "invalid type: floating point `375.0`, expected i32"},
        {"width", Json::parse("3.75e2"), "invalid type: floating point `375.0`, expected i32"},
        {"width", Json::parse("3000000000"), "invalid value: integer `3000000000`, expected i32"},
        {"width", Json::parse("-2147483649"), "invalid value: integer `-2147483649`, expected i32"},
        {"width", Json::parse("2147483647"), "accepted"},
        {"width", Json::parse("99999999999999999999"),
         "invalid type: floating point `100000000000000000000.0`, expected i32"},
        {"width", "375", "invalid type: string \"375\", expected i32"},
        {"x", -1200, "accepted"},
        {"y", Json::parse("-2147483648"), "accepted"},
        {"opacity", 100, "accepted"},
        {"opacity", 0, "accepted"},
        {"opacity", 255, "accepted"},
        {"opacity", 256, "invalid value: integer `256`, expected u8"},
        {"opacity", -1, "invalid value: integer `-1`, expected u8"},
        {"opacity", 0.5, "invalid type: floating point `0.5`, expected u8"},
        {"is_top", "false", "invalid type: string \"false\", expected a boolean"},
        {"is_top", 0, "invalid type: integer `0`, expected a boolean"},
        {"is_top", true, "accepted"},
        {"label", nullptr, "invalid type: null, expected a string"},
        {"title", Json::array(), "invalid type: sequence, expected a string"},
        {"url", Json::object(), "invalid type: map, expected a string"},
        {"useragent", "", "accepted"},
        {"account_multi_label", true, "invalid type: boolean `true`, expected a string"},
    };
    // A fresh object per case, so no change carries over from an earlier case.
    for (const auto& c : cases) {
        Json object = valid_object();
        object[c.key] = c.value;
        EXPECT_EQ(refusal_of(quenda::read_webview_map(object)), c.reason) << c.key << " = " << c.value.dump();
    }
}

// Keys that match no field, Label included, are skipped without their values being type-checked.
TEST(WebviewRecord, ExtraKeysAreIgnoredWhateverTheirValues) {
    Json object = valid_object();
    object["extra"] = Json{{"nested", Json::array({1, 2.5, nullptr})}};
    object["Label"] = 42;
    EXPECT_EQ(refusal_of(quenda::read_webview_map(object)), "accepted");
}

// Three rules: a wrong value is reported even when a field is also missing; among wrong values the
// key that sorts first by bytes wins, so height beats width and account_multi_label beats x; among
// missing fields the first in field order wins, so title comes before useragent.
TEST(WebviewRecord, ObjectFormOrderRules) {
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        std::vector<std::pair<std::string, Json>> set;
        const char* reason;
    } cases[] = {
        {"missing url", {"url"}, {}, "missing field `url`"},
        {"Label instead of label", {"label"}, {{"Label", "google"}}, "missing field `label`"},
        {"missing fields reported in field order", {"useragent", "title", "account_multi_label"}, {},
         "missing field `title`"},
        {"wrong value before missing field", {"label"}, {{"width", "wide"}},
         "invalid type: string \"wide\", expected i32"},
        {"first wrong value in key byte order", {}, {{"width", "w"}, {"height", "h"}},
         "invalid type: string \"h\", expected i32"},
        {"byte order puts account_multi_label before x", {}, {{"x", 1.5}, {"account_multi_label", 1}},
         "invalid type: integer `1`, expected a string"},
    };
    for (const auto& c : cases) {
        Json object = valid_object();
        // Removal runs before setting, so the Label case drops label first and then adds the
        // unmatched key.
        for (const auto& key : c.removed) object.erase(key);
        for (const auto& [key, value] : c.set) object[key] = value;
        EXPECT_EQ(refusal_of(quenda::read_webview_map(object)), c.reason) << c.what;
    }
}

// Parsing keeps one value per key, the later one, so the reader never sees "first" and the record
// is accepted.
TEST(WebviewRecord, RepeatedKeyCountsOnceWithItsLastValue) {
    std::string text = valid_object().dump();
    text.insert(1, R"("width":"first",)");  // an earlier, wrong value of the same key
    EXPECT_EQ(refusal_of(quenda::read_webview_map(Json::parse(text))), "accepted");
}

// The array must have exactly twelve elements: a shorter one reports its own length against
// twelve, and a longer one is refused as having too many. Position 4 holds width, hence the i32 in
// the text for wrong_fifth.
TEST(WebviewRecord, ArrayFormLengthsAndValues) {
    Json eleven = valid_array();
    // Drops the last element, account_multi_label, leaving eleven.
    eleven.erase(eleven.size() - 1);
    Json thirteen = valid_array();
    thirteen.push_back("more");
    Json wrong_fifth = valid_array();
    wrong_fifth[4] = "wide";
    Json wrong_and_long = valid_array();
    wrong_and_long[0] = 1;
    wrong_and_long.push_back(0);
    EXPECT_EQ(refusal_of(quenda::read_webview_seq(eleven)), "invalid length 11, expected struct Webview with 12 elements");
    EXPECT_EQ(refusal_of(quenda::read_webview_seq(Json::array())),
              "invalid length 0, expected struct Webview with 12 elements");
    EXPECT_EQ(refusal_of(quenda::read_webview_seq(thirteen)), "invalid length 13, expected fewer elements in array");
    EXPECT_EQ(refusal_of(quenda::read_webview_seq(wrong_fifth)), "invalid type: string \"wide\", expected i32");
    // Values are checked position by position before the length beyond twelve.
    EXPECT_EQ(refusal_of(quenda::read_webview_seq(wrong_and_long)), "invalid type: integer `1`, expected a string");
}
