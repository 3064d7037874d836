// The public key that the program is configured with is one the updater can use: a package
// signed with its secret half (the development key pair kept for tests) verifies, and a
// package signed by any other key does not.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "config/app_config.hpp"
#include "minisign_tool.hpp"
#include "updater/package_signature.hpp"

namespace fs = std::filesystem;
using namespace quenda_test;

TEST(ConfiguredUpdaterKey, VerifiesPackagesSignedWithItsSecretHalfOnly) {
    auto config = quenda::app_config();
    ASSERT_TRUE(config.ok()) << config.error();
    ASSERT_EQ(config->updater.public_key.size(), 152u);

    char name[] = "/tmp/quenda-configured-key-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    fs::path folder = name;
    std::string package = "#!new program\n";
    write_bytes(folder / "quenda", package);
    MinisignKeys development{fs::path(QUENDA_SOURCE_DIR) / "config/dev-keys/quenda-dev.pub",
                             fs::path(QUENDA_SOURCE_DIR) / "config/dev-keys/quenda-dev.key", {}};
    std::string signed_by_development = minisign_sign(development, folder / "quenda", false);
    std::string signed_by_other = minisign_sign(make_minisign_keys(folder, "other"), folder / "quenda", false);
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(package.data()), package.size());

    auto good = plugins::verify_package_signature(config->updater.public_key, base64(signed_by_development), bytes);
    EXPECT_TRUE(good.ok()) << good.error();
    auto bad = plugins::verify_package_signature(config->updater.public_key, base64(signed_by_other), bytes);
    EXPECT_FALSE(bad.ok());
    fs::remove_all(folder);
}
