// The configured updater key against signatures made by Debian's minisign with the development
// secret key of config/dev-keys: what the updater accepts is what that key signed, unaltered.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/app_config.hpp"
#include "test_support/base64.hpp"
#include "test_support/files.hpp"
#include "test_support/temporary_folder.hpp"

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

namespace {

const fs::path dev_keys = fs::path(QUENDA_SOURCE_DIR) / "config" / "dev-keys";

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

class UpdateSignature : public ::testing::Test {
protected:
    void SetUp() override {
        if (run("minisign -v") != 0) GTEST_SKIP() << "minisign is not installed (scripts/install-deps.sh)";
        auto config = quenda::app_config();
        ASSERT_TRUE(config);
        auto public_key = test_support::decode_base64(config->updater.public_key);
        ASSERT_TRUE(public_key);
        if (*public_key != read_file(dev_keys / "quenda-dev.pub"))
            GTEST_SKIP() << "QUENDA_UPDATER_PUBKEY is not the development key; its secret half is not here";
        // The configured key, written as the public key file the updater would hold.
        folder_ = std::make_unique<test_support::TemporaryFolder>("quenda-signature");
        directory_ = folder_->path();
        write_file(directory_ / "configured.pub", *public_key);
        package_ = directory_ / "quenda_1.4.9_amd64.tar.gz";
        write_file(package_, "an update package\n");
    }
    int sign(const fs::path& file) {
        return run("minisign -S -s '" + (dev_keys / "quenda-dev.key").string() + "' -m '" + file.string() + "'");
    }
    int verify(const fs::path& file, const fs::path& signature) {
        return run("minisign -V -p '" + (directory_ / "configured.pub").string() + "' -x '" + signature.string() +
                   "' -m '" + file.string() + "'");
    }

    std::unique_ptr<test_support::TemporaryFolder> folder_;
    fs::path directory_;
    fs::path package_;
};

}  // namespace

TEST_F(UpdateSignature, PackageSignedWithTheDevelopmentKeyVerifies) {
    ASSERT_EQ(sign(package_), 0);
    EXPECT_EQ(verify(package_, package_.string() + ".minisig"), 0);
}

TEST_F(UpdateSignature, AlteredPackageOrForeignSignatureIsRefused) {
    ASSERT_EQ(sign(package_), 0);
    fs::path signature = package_.string() + ".minisig";

    fs::path altered = directory_ / "altered.tar.gz";
    write_file(altered, "an update package, altered\n");
    EXPECT_NE(verify(altered, signature), 0);

    // A signature by another key does not verify against the configured one.
    fs::path other_key = directory_ / "other.key";
    ASSERT_EQ(run("minisign -G -W -p '" + (directory_ / "other.pub").string() + "' -s '" + other_key.string() + "'"), 0);
    fs::path other_signature = directory_ / "other.minisig";
    ASSERT_EQ(run("minisign -S -s '" + other_key.string() + "' -x '" + other_signature.string() + "' -m '" +
                  package_.string() + "'"),
              0);
    EXPECT_NE(verify(package_, other_signature), 0);
}
