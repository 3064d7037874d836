// The updater's readers on any text: the update manifest, the package entry in it, and the
// minisign key and signature texts (also as the Base64 of the manifest's signature field). A
// signature read from arbitrary text never verifies against the configured key.

#include <cstdint>
#include <string_view>

#include "../fuzz_check.hpp"
#include "updater/minisign.hpp"
#include "updater/package_signature.hpp"
#include "updater/update_manifest.hpp"

namespace {

// The development key of the repository, as the updater settings hold it (Base64 of the key file).
constexpr std::string_view development_key =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTExMDc2QzAzOThCNjA5MQpSV1NSWUlzNXdIWVFvYS9MeGFZY2NyVUs3MzRoQmtuNnpWVjhjTkI0aDJGVEg5eXRPcnh6ZnJ1WAo=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::span<const std::uint8_t> package(data, size);

    if (auto manifest = plugins::parse_update_manifest(text)) {
        FUZZ_CHECK(fuzz::json_depth(manifest->raw) <= platform::max_json_depth, "the manifest took a value nested too deeply");
        if (auto entry = plugins::manifest_package(*manifest, plugins::update_platform_key()))
            (void)plugins::verify_package_signature(development_key, entry->signature, package);
    }
    (void)plugins::minisign::parse_public_key(text);
    if (auto signature = plugins::minisign::parse_signature(text)) {
        auto key_text = plugins::minisign::decode_base64(development_key);
        auto key = plugins::minisign::parse_public_key(*key_text);
        FUZZ_CHECK(key.ok(), "the development key does not read");
        FUZZ_CHECK(!plugins::minisign::verify(*key, *signature, package).ok(), "a made-up signature verified");
    }
    FUZZ_CHECK(!plugins::verify_package_signature(development_key, text, package).ok(), "a made-up signature field verified");
    return 0;
}
