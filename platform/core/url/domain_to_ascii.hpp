#pragma once
// Domain names to their ASCII form, as URLs carry them: UTS #46 processing, non-transitional
// ("faß.de" keeps its "ß" and becomes "xn--fa-hia.de"), hyphens allowed anywhere, and ASCII
// names only lower-cased (no length limits).

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace platform::url_detail {

// `domain` is well-formed UTF-8 (already percent-decoded). Fails when a label is not a valid
// international label or the whole name maps to nothing.
Result<std::string> domain_to_ascii(std::string_view domain);

}  // namespace platform::url_detail
