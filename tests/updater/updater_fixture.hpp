#pragma once
// The updater plug-in in a headless application, against an update server on 127.0.0.1 that
// publishes a package signed by the minisign tool, and the program file that updates replace.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "headless/headless.hpp"
#include "test_support/loopback_http_server.hpp"
#include "test_support/minisign_tool.hpp"
#include "test_support/temporary_folder.hpp"

namespace quenda_test {

namespace fs = std::filesystem;
using platform::Json;
using platform::headless::PageAnswer;
using platform::headless::TestApp;
using test_support::MinisignKeys;

inline const std::string old_program = "#!old program, version 1.4.8\n";

// A package large enough to arrive in many pieces.
std::string new_program();

class UpdaterFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The program file that updates replace, made for the test: by default the old program,
    // mode 0751, alone in a folder of its own.
    virtual fs::path program_file();

    // The application (version 1.4.8) with the updater plug-in, its server and key.
    void start();
    // The manifest of `version`, whose package at `package_path` carries `signature_text`.
    void publish(const std::string& version, const std::string& signature_text,
                 const std::string& package_path = "/quenda");
    PageAnswer call(const std::string& command, Json args = Json::object());
    // check, then download_and_install of what it found.
    PageAnswer check_and_install(Json channel = nullptr);

    void expect_program_unchanged();
    // The program's folder holds what it held before the update, nothing more.
    void expect_no_leftovers();

    std::unique_ptr<test_support::TemporaryFolder> temporary_;
    fs::path folder_;
    MinisignKeys keys_;
    fs::path target_;
    std::string package_;
    fs::path package_file_;
    test_support::LoopbackHttpServer server_;
    std::unique_ptr<TestApp> app_;

private:
    std::set<std::string> program_folder_names() const;
    std::set<std::string> names_before_;
};

}  // namespace quenda_test
