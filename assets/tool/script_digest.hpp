#pragma once
// Content-security-policy sources of the scripts of the table.

#include <string>
#include <string_view>

namespace quenda::assets {

// "'sha256-" + the standard Base64 of the SHA-256 of `content` + "'": 53 characters.
std::string script_digest(std::string_view content);

// Whether a key names a script, whose digest the table carries.
bool is_script_key(std::string_view key);

}  // namespace quenda::assets
