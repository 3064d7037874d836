/*
 * Builds the content-security-policy source of a script with libsodium: the SHA-256 of its bytes,
 * written in padded standard Base64 (32 bytes give 44 characters) and quoted behind the sha256-
 * prefix.
 */
#include "script_digest.hpp"

#include <sodium.h>

namespace quenda::assets {

std::string script_digest(std::string_view content) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

bool is_script_key(std::string_view key) { return key.ends_with(".js"); }

}  // namespace quenda::assets
