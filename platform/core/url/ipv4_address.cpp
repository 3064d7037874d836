/*
 * Turns IPv4 host text into a 32-bit address and back. split_on_dots cuts the text into parts,
 * parse_ipv4_number reads each part in decimal, octal or hex, and parse_ipv4 packs the numbers so
 * that the last one fills every byte the parts before it leave. ends_in_a_number uses the same two
 * helpers to decide whether a domain must go through parse_ipv4 at all.
 */
#include <vector>

#include "ip_address.hpp"

namespace platform::url_detail {

namespace {

// Anything above this is "too large" for every check below; capping keeps long digit strings
// from overflowing.
constexpr std::uint64_t kCap = std::uint64_t{1} << 40;

// The radix comes from the prefix: "0x" or "0X" means hex, a leading "0" with more after it means
// octal, anything else decimal. So "010" is 8 and "0x1f" is 31, while an empty part fails.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned radix = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        radix = 16;
    } else if (text.size() >= 2 && text[0] == '0') {
        text.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        // Hex letters are recognised for every radix and only rejected here, so "1a" fails as
        // decimal and "09" fails as octal.
        if (digit >= radix) return std::nullopt;
        value = value * radix + digit;
        if (value > kCap) value = kCap;
    }
    return value;  // "0x" and "0" alone are zero
}

// Returns at least one part in every case ("a..b." gives "a", "", "b", ""), so callers may call
// back() without a check.
std::vector<std::string_view> split_on_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
    auto parts = split_on_dots(domain);
    // A single trailing dot is ignored, so "1.2.3.4." ends in "4". An empty domain or a lone "."
    // ends in no number.
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
    auto parts = split_on_dots(text);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto number = parse_ipv4_number(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return std::nullopt;
    }
    // The last number fills all the bytes the parts before it left over.
    const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    // With four parts the limit is 2^8 and with two it is 2^24. For example "127.1" packs to (127
    // << 24) + 1, which serialises as 127.0.0.1.
    if (numbers.back() >= limit) return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift != 0) out.push_back('.');
    }
    return out;
}

}  // namespace platform::url_detail
