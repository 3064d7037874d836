#pragma once
// The C++ source of the embedded asset table.

#include <string>
#include <string_view>

#include "pack_table.hpp"

namespace quenda::assets {

// A C++ string literal (split over lines) whose bytes are exactly `bytes`.
std::string cpp_string_literal(std::string_view bytes);

// Defines quenda::embedded_asset_table() and quenda::plugin_page_modules().
std::string emit_asset_source(const PackedTable& table);

}  // namespace quenda::assets
