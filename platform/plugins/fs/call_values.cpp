/*
 * Reads values that the plug-in's calls share from their arguments: resource ids, option maps and,
 * through the channel_id converter, channel ids. Each reader returns a value or an ArgError built
 * from a refusal text, mostly by passing a converter to read_call_arg_with. encode_base64 and
 * decode_base64 convert between bytes and Base64 text over one 64-character alphabet; decoding
 * goes through a lookup table built from that alphabet at compile time.
 */
#include "call_values.hpp"

#include <array>
#include <limits>

namespace plugins::values {

using platform::Conversion;
using platform::Json;
using platform::Refusal;

platform::ArgResult<platform::ResourceId> read_rid(const platform::Call& call, std::string_view key) {
    return platform::read_call_arg_with<platform::ResourceId>(
        call, key, [](const Json& value) -> Conversion<platform::ResourceId> {
            if (value.is_number_integer()) {
                // The range is checked in the JSON value's own signedness: an unsigned value only
                // against the ResourceId maximum, a signed one must also be non-negative. -1 or a
                // value above the maximum gives "invalid value", while 1.5 or "7" gives "invalid
                // type".
                if (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::numeric_limits<platform::ResourceId>::max()
                                               : value.get<std::int64_t>() >= 0 &&
                                                     value.get<std::int64_t>() <= std::numeric_limits<platform::ResourceId>::max())
                    return static_cast<platform::ResourceId>(value.get<std::int64_t>());
                return Refusal{"invalid value: " + platform::describe_unexpected(value) + ", expected a resource id"};
            }
            return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a resource id"};
        });
}

platform::Conversion<std::string> channel_id(const Json& value) {
    // A non-negative integer becomes its decimal text, so 42 and "42" give the same id; a negative
    // number falls through to the refusal.
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) return value.dump();
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        // Strings of 1 to 64 ASCII letters, digits, "-" and "_" pass unchanged; "" or "a b" is
        // refused.
        bool plain = !text.empty() && text.size() <= 64;
        for (char c : text)
            plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
        if (plain) return text;
    }
    return Refusal{"invalid value: " + platform::describe_unexpected(value) +
                   ", expected a channel id (a non-negative integer, or letters, digits, - and _)"};
}

platform::ArgResult<Json> read_options(const platform::Call& call, std::string_view key) {
    // A missing key, arguments that are not an object or a payload that is not JSON give an empty
    // map without error.
    if (const auto* args = std::get_if<Json>(&call.payload()); !args || !args->is_object() || !args->contains(std::string(key)))
        return Json::object();
    return platform::read_call_arg_with<Json>(call, key, [](const Json& value) -> Conversion<Json> {
        // null reads like a missing key, as an empty map.
        if (value.is_null()) return Json::object();
        if (value.is_object()) return value;
        return Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected a map"};
    });
}

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> make_decode_table() {
    std::array<int, 256> table{};
    // -1 marks every byte outside the alphabet, '=' among them, so decode_base64 refuses any such
    // byte.
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr auto decode_table = make_decode_table();

}  // namespace

std::string encode_base64(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Each started group of three bytes takes four characters: 5 bytes reserve (5 + 2) / 3 * 4 =
    // 8.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes make 24 bits, split into four 6-bit alphabet indices.
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // One byte left over gives two characters and "==", two give three characters and "=": 4 bytes
    // encode to 4 + 2 + 2 = 8 characters.
    if (size - i == 1) {
        std::uint32_t n = data[i] << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> decode_base64(std::string_view text) {
    // Only padded text is accepted, so the length must be a multiple of 4; empty text decodes to
    // an empty string.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pads = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            unsigned char c = static_cast<unsigned char>(text[i + j]);
            // '=' is allowed only in the third or fourth place of the last group; shifting n by 6
            // for each pad keeps the real bits where full groups have them.
            if (c == '=' && last && j >= 2) {
                ++pads;
                n <<= 6;
                continue;
            }
            // After a pad only another pad may follow, so "AB=C" is refused; an '=' in an earlier
            // group finds -1 in the table and is refused too.
            if (pads > 0 || decode_table[c] < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(decode_table[c]);
        }
        // Each group gives three bytes, one fewer for each pad: "AB==" gives one byte, "ABC=" two.
        out += static_cast<char>((n >> 16) & 0xff);
        if (pads < 2) out += static_cast<char>((n >> 8) & 0xff);
        if (pads < 1) out += static_cast<char>(n & 0xff);
    }
    return out;
}

}  // namespace plugins::values
