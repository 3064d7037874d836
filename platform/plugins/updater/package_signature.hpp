#pragma once
// Whether a downloaded update package carries a valid signature by the configured key: the
// public key of the updater settings (Base64 of the minisign public key text) against the
// signature of the manifest (Base64 of the .minisig text).

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/result.hpp"

namespace plugins {

platform::Status verify_package_signature(std::string_view public_key_setting, std::string_view signature_field,
                                          std::span<const std::uint8_t> package);

}  // namespace plugins
