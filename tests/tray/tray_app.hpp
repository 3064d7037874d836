#pragma once
// A headless application with the program's configuration and grants, a resource directory of
// its own holding the real icons/icon.ico, and application directories under a private home.
// Pages call from window "main"; a second window "other" shows another own page, and a webapp
// window holds a remote site.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless.hpp"
#include "headless/tray_record.hpp"
#include "test_support/scoped_environment.hpp"
#include "test_support/temporary_folder.hpp"

namespace tray_test {

using platform::Json;

class TrayApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::CallAnswer call(const std::string& command, Json args, const std::string& webview = "main");
    // The answer's value; a rejection fails the test.
    Json value(const std::string& command, Json args, const std::string& webview = "main");
    // The rejection text; an answer fails the test.
    std::string refusal(const std::string& command, Json args, const std::string& webview = "main");

    // A normal item made by a page, with the page's channel: {rid, id}.
    Json item(const std::string& id, const std::string& text, const std::string& webview = "main",
              const std::string& channel = "page-main");

    platform::headless::HeadlessTrayMenus& trays() { return app_->backend().trays(); }

    static std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path);

    std::filesystem::path root_;       // everything of this test
    std::filesystem::path resources_;  // the resource directory, with icons/icon.ico
    std::filesystem::path data_dir_;   // the application's data directory
    std::filesystem::path icon_;       // resources_ / "icons/icon.ico"
    std::filesystem::path logo_;       // a real PNG of 128 x 128 (the product logo), in the sources
    std::filesystem::path outside_;    // a copy of it outside every folder the program may read
    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;

private:
    std::unique_ptr<test_support::TemporaryFolder> folder_;
    test_support::ScopedEnvironment environment_;
};

}  // namespace tray_test
