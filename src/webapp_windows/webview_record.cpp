/*
 * Reads the webview call argument into a Webview record, from either a JSON object keyed by field
 * name or a JSON array in field order. One table fixes both the names and the order. Both readers
 * hand each value to the same per-field converter by its table position, so the table, the
 * converter's index arithmetic and the record's members must stay aligned. The first refused value
 * stops reading, and its reason is returned in place of a record.
 */
#include "webapp_windows/webview_record.hpp"

#include <array>
#include <limits>

namespace quenda {

using platform::Json;
using platform::Refusal;

namespace {

enum class FieldType { text, i32, u8, boolean };

struct Field {
    std::string_view name;
    FieldType type;
};

// A field's position here is its field number minus one. set_field finds its member by this index
// (0 to 3 text, 4 to 7 i32, 8 is_top, 9 opacity, 10 useragent, 11 account_multi_label), so
// reordering entries moves values into other members.
constexpr std::array<Field, 12> fields{{
    {"label", FieldType::text},
    {"title", FieldType::text},
    {"url", FieldType::text},
    {"icon", FieldType::text},
    {"width", FieldType::i32},
    {"height", FieldType::i32},
    {"x", FieldType::i32},
    {"y", FieldType::i32},
    {"is_top", FieldType::boolean},
    {"opacity", FieldType::u8},
    {"useragent", FieldType::text},
    {"account_multi_label", FieldType::text},
}};

std::string_view type_name(FieldType type) {
    switch (type) {
        case FieldType::text: return "a string";
        case FieldType::i32: return "i32";
        case FieldType::u8: return "u8";
        case FieldType::boolean: return "a boolean";
    }
    return "";
}

// Always yields a refusal, so callers can return its result directly.
std::optional<Refusal> wrong_type(const Json& value, FieldType type) {
    return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected " + std::string(type_name(type))};
}

// Converts an integer field; JSON numbers with a fraction or exponent are floating point.
std::optional<Refusal> read_integer(const Json& value, FieldType type, std::int64_t min, std::int64_t max,
                                    std::int64_t& out) {
    // Unsigned numbers are compared only against max, as unsigned, because a non-negative value
    // cannot fall below either minimum used here. For i32, 4294967296 is refused with invalid
    // value: integer `4294967296`, expected i32.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(max))
            return Refusal{"invalid value: integer `" + std::to_string(number) + "`, expected " +
                           std::string(type_name(type))};
        out = static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    // Negative integers reach this branch; for u8, -1 is below 0 and is refused. Floating values
    // such as 3.0 fall through to the invalid-type reason.
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < min || number > max)
            return Refusal{"invalid value: integer `" + std::to_string(number) + "`, expected " +
                           std::string(type_name(type))};
        out = number;
        return std::nullopt;
    }
    return wrong_type(value, type);
}

// Converts `value` for field number `index` (0-based) into the record.
std::optional<Refusal> set_field(Webview& record, std::size_t index, const Json& value) {
    const Field& field = fields[index];
    std::string* texts[] = {&record.label, &record.title, &record.url, &record.icon};
    switch (field.type) {
        case FieldType::text: {
            if (!value.is_string()) return wrong_type(value, field.type);
            std::string text = value.get<std::string>();
            // Besides the first four, the text fields sit at 10 and 11, so any other text index is
            // account_multi_label.
            if (index < 4) *texts[index] = std::move(text);
            else if (index == 10) record.useragent = std::move(text);
            else record.account_multi_label = std::move(text);
            return std::nullopt;
        }
        case FieldType::boolean:
            if (!value.is_boolean()) return wrong_type(value, field.type);
            record.is_top = value.get<bool>();
            return std::nullopt;
        case FieldType::i32: {
            std::int64_t number = 0;
            if (auto refused = read_integer(value, field.type, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), number))
                return refused;
            std::int32_t* integers[] = {&record.width, &record.height, &record.x, &record.y};
            *integers[index - 4] = static_cast<std::int32_t>(number);
            return std::nullopt;
        }
        case FieldType::u8: {
            std::int64_t number = 0;
            if (auto refused = read_integer(value, field.type, 0, 255, number)) return refused;
            record.opacity = static_cast<std::uint8_t>(number);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

bool operator==(const Webview& a, const Webview& b) {
    return a.label == b.label && a.title == b.title && a.url == b.url && a.icon == b.icon && a.width == b.width &&
           a.height == b.height && a.x == b.x && a.y == b.y && a.is_top == b.is_top && a.opacity == b.opacity &&
           a.useragent == b.useragent && a.account_multi_label == b.account_multi_label;
}

// Returns 1-based numbers, so read_webview_map subtracts one before indexing.
std::optional<int> match_webview_field(std::string_view key) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.size() == key.size() && fields[i].name == key) return static_cast<int>(i) + 1;
    return std::nullopt;
}

WebviewRead read_webview_map(const Json& object) {
    Webview record;
    std::array<bool, 12> set{};
    // The argument object keeps its keys in byte order, so this visits them in that order.
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        auto field = match_webview_field(entry.key());
        // Keys that name no field are skipped without a refusal.
        if (!field) continue;
        auto index = static_cast<std::size_t>(*field - 1);
        if (auto refused = set_field(record, index, entry.value())) return *refused;
        set[index] = true;
    }
    // Runs only after every present value has converted. Missing fields are named in field order,
    // so an object lacking both url and label reports label.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!set[i]) return Refusal{"missing field `" + std::string(fields[i].name) + "`"};
    return record;
}

WebviewRead read_webview_seq(const Json& array) {
    Webview record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Length is checked as each position is reached, so a short array with a bad value early
        // reports that value first. A valid five-element array reports invalid length 5.
        if (array.size() <= i)
            return Refusal{"invalid length " + std::to_string(array.size()) + ", expected struct Webview with 12 elements"};
        if (auto refused = set_field(record, i, array[i])) return *refused;
    }
    // Thirteen valid values are all converted before this refuses the length as too long.
    if (array.size() > fields.size())
        return Refusal{"invalid length " + std::to_string(array.size()) + ", expected fewer elements in array"};
    return record;
}

platform::ArgResult<Webview> read_webview_arg(const platform::Call& call) {
    return platform::read_call_arg_with<Webview>(call, "webview", [](const Json& value) -> platform::Conversion<Webview> {
        // Anything that is neither object nor array, such as a number, is refused with an
        // invalid-type reason naming struct Webview.
        WebviewRead read = value.is_object()  ? read_webview_map(value)
                           : value.is_array() ? read_webview_seq(value)
                                              : WebviewRead(Refusal{"invalid type: " + platform::describe_unexpected(value) +
                                                                    ", expected " + std::string(webview_expecting)});
        if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
        return std::get<Webview>(std::move(read));
    });
}

}  // namespace quenda
