// The public key that the program is configured with is one the updater can use: a package
// signed with its secret half (the development key pair kept for tests) verifies, and a
// package signed by any other key does not.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "config/app_config.hpp"
#include "test_support/base64.hpp"
#include "test_support/files.hpp"
#include "test_support/minisign_tool.hpp"
#include "test_support/temporary_folder.hpp"
#include "updater/package_signature.hpp"

namespace fs = std::filesystem;
using test_support::make_minisign_keys;
using test_support::minisign_sign;
using test_support::MinisignKeys;
using test_support::encode_base64;
using test_support::write_file;

TEST(ConfiguredUpdaterKey, VerifiesPackagesSignedWithItsSecretHalfOnly) {
    auto config = quenda::app_config();
    ASSERT_TRUE(config.ok()) << config.error();
    ASSERT_EQ(config->updater.public_key.size(), 152u);

    test_support::TemporaryFolder temporary("quenda-configured-key");
    const fs::path& folder = temporary.path();
    std::string package = "#!new program\n";
    write_file(folder / "quenda", package);
    MinisignKeys development{fs::path(QUENDA_SOURCE_DIR) / "config/dev-keys/quenda-dev.pub",
                             fs::path(QUENDA_SOURCE_DIR) / "config/dev-keys/quenda-dev.key", {}};
    std::string signed_by_development = minisign_sign(development, folder / "quenda", false);
    std::string signed_by_other = minisign_sign(make_minisign_keys(folder, "other"), folder / "quenda", false);
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(package.data()), package.size());

    auto good = plugins::verify_package_signature(config->updater.public_key, encode_base64(signed_by_development), bytes);
    EXPECT_TRUE(good.ok()) << good.error();
    auto bad = plugins::verify_package_signature(config->updater.public_key, encode_base64(signed_by_other), bytes);
    EXPECT_FALSE(bad.ok());
}
