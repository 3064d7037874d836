/*
 * Parses minisign public key and signature texts into fixed byte arrays and checks them with
 * libsodium's Ed25519. Both parsers split the text with text_lines, decode the Base64 line, check
 * its length and algorithm tag, and copy the key id and the key or signature from fixed offsets.
 * verify compares the key ids, then checks the file signature over the data or over its BLAKE2b
 * hash. Last, it checks the global signature over the signature bytes and the trusted comment.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace plugins::minisign {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

bool sodium_ready() {
    // sodium_init runs once, on the first call, and its outcome is kept for every later call.
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        // A trailing carriage return is dropped, so "a\r\nb\n\n" gives ["a", "b"]. Empty lines at
        // the end are removed below, but empty lines inside the text stay.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Copies N bytes starting at offset. Callers check the decoded length first, since nothing here
// does.
template <std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& into, const std::string& from, std::size_t offset) {
    std::memcpy(into.data(), from.data() + offset, N);
}

}  // namespace

platform::Result<std::string> decode_base64(std::string_view text) {
    if (!sodium_ready()) return platform::make_error("the signature library could not start");
    // Decoded bytes are never more than the text's length, so this buffer is large enough. The end
    // check below rejects text that has anything left after the valid Base64.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (::sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                            " \t\r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return platform::make_error("not valid Base64 text");
    bytes.resize(length);
    return bytes;
}

platform::Result<PublicKey> parse_public_key(std::string_view text) {
    auto lines = text_lines(text);
    std::string_view key_line;
    if (lines.size() == 2 && lines[0].starts_with(untrusted_prefix))
        key_line = lines[1];
    else if (lines.size() == 1)
        key_line = lines[0];
    else
        return platform::make_error("the public key is not a minisign public key (a comment line and a key line)");
    auto bytes = decode_base64(key_line);
    if (!bytes) return platform::make_error("the public key line is " + bytes.error());
    // The 42 bytes are the two-byte tag, the eight-byte key id at offset 2 and the 32-byte key at
    // offset 10.
    if (bytes->size() != 42 || bytes->compare(0, 2, "Ed") != 0)
        return platform::make_error("the public key line does not hold an Ed25519 minisign key");
    PublicKey key;
    copy_bytes(key.key_id, *bytes, 2);
    copy_bytes(key.key, *bytes, 10);
    return key;
}

platform::Result<Signature> parse_signature(std::string_view text) {
    auto lines = text_lines(text);
    if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
        return platform::make_error(
            "the signature is not a minisign signature (untrusted comment, signature, trusted comment, global signature)");
    auto bytes = decode_base64(lines[1]);
    if (!bytes) return platform::make_error("the signature line is " + bytes.error());
    // The 74 bytes are the tag, the key id at offset 2 and the 64-byte signature at offset 10.
    if (bytes->size() != 74) return platform::make_error("the signature line has the wrong length");
    Signature signature;
    if (bytes->compare(0, 2, "ED") == 0)
        signature.prehashed = true;
    else if (bytes->compare(0, 2, "Ed") != 0)
        return platform::make_error("the signature uses an unknown algorithm");
    copy_bytes(signature.key_id, *bytes, 2);
    copy_bytes(signature.signature, *bytes, 10);
    // The comment is kept exactly as written after the prefix, because the global signature covers
    // these bytes.
    signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    auto global = decode_base64(lines[3]);
    if (!global) return platform::make_error("the global signature line is " + global.error());
    if (global->size() != 64) return platform::make_error("the global signature line has the wrong length");
    copy_bytes(signature.global_signature, *global, 0);
    return signature;
}

platform::Status verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data) {
    if (!sodium_ready()) return platform::make_error("the signature library could not start");
    if (signature.key_id != key.key_id)
        return platform::make_error("the signature was made with another key (key id " + key_id_text(signature.key_id) +
                                    ", expected " + key_id_text(key.key_id) + ")");
    int checked;
    if (signature.prehashed) {
        // With an output of crypto_generichash_BYTES_MAX bytes and no key, this is BLAKE2b-512,
        // the hash that the "ED" form signs.
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
        ::crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
        checked = ::crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(), key.key.data());
    } else {
        checked = ::crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), key.key.data());
    }
    if (checked != 0) return platform::make_error("the signature does not match the file");

    // The message the global signature was made over: the file signature's 64 bytes followed by
    // the comment.
    std::vector<std::uint8_t> global_message(signature.signature.begin(), signature.signature.end());
    global_message.insert(global_message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (::crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(), global_message.size(),
                                      key.key.data()) != 0)
        return platform::make_error("the trusted comment of the signature has been changed");
    return platform::Status::success();
}

std::string key_id_text(const KeyId& id) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    // Bytes are printed from last to first, so id bytes 01 02 … 08 read as "0807060504030201".
    for (auto it = id.rbegin(); it != id.rend(); ++it) {
        text += digits[*it >> 4];
        text += digits[*it & 0xF];
    }
    return text;
}

}  // namespace plugins::minisign
