#pragma once
// minisign signatures, as the release tooling makes them and the updater checks them.
//
// Public key text: an "untrusted comment:" line, then Base64 of "Ed" + key id (8 bytes) +
// Ed25519 public key (32 bytes).
// Signature text (.minisig): an "untrusted comment:" line; Base64 of the algorithm ("Ed": the
// signature covers the file itself; "ED": it covers the BLAKE2b-512 hash of the file) + key id +
// Ed25519 signature (64 bytes); a "trusted comment:" line; Base64 of the global signature, an
// Ed25519 signature of the file signature followed by the trusted comment text, so that the
// comment cannot be changed either.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace plugins::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
    KeyId key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    bool prehashed = false;  // "ED"
    KeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// Standard Base64 (padding, white space ignored) to bytes.
platform::Result<std::string> decode_base64(std::string_view text);

// The public key text (two lines; the key line alone is taken too).
platform::Result<PublicKey> parse_public_key(std::string_view text);
// The text of a .minisig file.
platform::Result<Signature> parse_signature(std::string_view text);

// Whether `signature` is a valid signature of `data` by `key`, trusted comment included. The
// error says which check failed.
platform::Status verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data);

// How minisign prints a key id (16 upper-case hex digits).
std::string key_id_text(const KeyId& id);

}  // namespace plugins::minisign
