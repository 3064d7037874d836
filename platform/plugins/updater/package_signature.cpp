/*
 * Checks an update package against the configured minisign key and the manifest's signature field,
 * and puts one common prefix on any failure.
 */
#include "package_signature.hpp"

#include "minisign.hpp"

namespace plugins {

namespace {

platform::Status check(std::string_view public_key_setting, std::string_view signature_field,
                       std::span<const std::uint8_t> package) {
    // The setting is Base64 of the whole public key text, and that text's key line is Base64
    // again. The outer layer is removed here and the inner one in parse_public_key.
    auto key_text = minisign::decode_base64(public_key_setting);
    if (!key_text) return platform::make_error("the updater's public key is " + key_text.error());
    auto key = minisign::parse_public_key(*key_text);
    if (!key) return platform::make_error("the updater's public key is unusable: " + key.error());
    auto signature_text = minisign::decode_base64(signature_field);
    if (!signature_text) return platform::make_error("its signature is " + signature_text.error());
    auto signature = minisign::parse_signature(*signature_text);
    // The parse error goes out without a prefix of its own.
    if (!signature) return platform::make_error(signature.error());
    return minisign::verify(*key, *signature, package);
}

}  // namespace

platform::Status verify_package_signature(std::string_view public_key_setting, std::string_view signature_field,
                                          std::span<const std::uint8_t> package) {
    if (auto verified = check(public_key_setting, signature_field, package); !verified)
        return platform::make_error("the update was refused: " + verified.error());
    return platform::Status::success();
}

}  // namespace plugins
