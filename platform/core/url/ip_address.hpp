#pragma once
// IPv4 and IPv6 host addresses: the URL Standard's lenient parsers (IPv4 also takes hex, octal
// and fewer than four parts, as browsers always have) and the canonical serialisations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::url_detail {

using Ipv6Address = std::array<std::uint16_t, 8>;

// Whether a domain's last label is a number, which makes the whole domain an IPv4 address that
// must parse as one ("1.2.3.4", "example.0x1", but not "example.com").
bool ends_in_a_number(std::string_view domain);

// nullopt when `text` is not a valid IPv4 address.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);
std::string serialize_ipv4(std::uint32_t address);

// `text` is what stands between the brackets; nullopt when it is not a valid IPv6 address.
std::optional<Ipv6Address> parse_ipv6(std::string_view text);
// Lower-case hex pieces, the first longest run of two or more zero pieces written as "::";
// without the brackets.
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace platform::url_detail
