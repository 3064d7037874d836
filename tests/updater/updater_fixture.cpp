/*
 * Sets up the updater tests. SetUp makes a temporary folder holding minisign keys, the old program
 * in its own install folder and the package file, and records the names in the program's folder.
 * start runs the headless app, whose updater reads the manifest that publish places on the
 * loopback server. call and check_and_install drive the page's updater commands. The expect
 * helpers compare the program file, its mode and its folder with what SetUp left there.
 */
#include "updater_fixture.hpp"

#include <sys/stat.h>

#include "plugins/plugins.hpp"
#include "test_support/base64.hpp"
#include "test_support/files.hpp"
#include "updater/updater_plugin.hpp"

namespace quenda_test {

using test_support::encode_base64;
using test_support::make_minisign_keys;
using test_support::read_file;
using test_support::write_file;

std::string new_program() {
    std::string bytes;
    // Each line carries a growing number, and the loop stops just past 300 KiB. The text is the
    // same on every run, so a signature made from package_file_ always matches the body the tests
    // serve.
    for (int i = 0; bytes.size() < 300 * 1024; ++i) bytes += "new program block " + std::to_string(i) + "\n";
    return bytes;
}

void UpdaterFixture::SetUp() {
    temporary_ = std::make_unique<test_support::TemporaryFolder>("quenda-updater");
    folder_ = temporary_->path();
    keys_ = make_minisign_keys(folder_, "release");
    // program_file runs before names_before_ is taken, so the snapshot already holds the program
    // file and anything a subclass's program_file creates.
    target_ = program_file();
    names_before_ = program_folder_names();
    package_ = new_program();
    // The package file sits in folder_, outside the install folder, so it never counts as a
    // leftover in the program's folder.
    package_file_ = folder_ / "quenda-1.5.0";
    write_file(package_file_, package_);
}

void UpdaterFixture::TearDown() {
    app_.reset();
    temporary_.reset();
}

fs::path UpdaterFixture::program_file() {
    fs::create_directories(folder_ / "install");
    const fs::path program = folder_ / "install" / "quenda";
    write_file(program, old_program);
    ::chmod(program.c_str(), 0751);
    return program;
}

void UpdaterFixture::start() {
    auto context = platform::headless::test_context();
    context.config.version = "1.4.8";
    // The updater's only endpoint is the manifest route, which publish fills and replaces.
    context.config.updater.endpoints = {server_.url("/quenda-latest.json")};
    context.config.updater.public_key = encode_base64(keys_.public_text);
    context.config.updater.install_mode = "passive";
    TestApp::Options options;
    options.plugins = {plugins::updater_plugin(plugins::UpdaterOptions{target_})};
    app_ = std::make_unique<TestApp>(options, context);
    ASSERT_TRUE(app_->started());
}

void UpdaterFixture::publish(const std::string& version, const std::string& signature_text,
                             const std::string& package_path) {
    // Only the linux-x86_64 entry points at package_path with the real signature. The windows
    // entry carries "x", a signature that could not verify.
    Json manifest = {{"version", version},
                     {"notes", "Faster tiles"},
                     {"pub_date", "2024-05-01T10:00:00Z"},
                     {"platforms",
                      {{"linux-x86_64", {{"url", server_.url(package_path)}, {"signature", encode_base64(signature_text)}}},
                       {"windows-x86_64", {{"url", server_.url("/quenda.msi")}, {"signature", "x"}}}}}};
    server_.route("/quenda-latest.json", {200, manifest.dump()});
}

PageAnswer UpdaterFixture::call(const std::string& command, Json args) {
    auto answer = app_->backend().call_from_page("main", command, std::move(args));
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << command << " was never answered";
        // On a timeout the failure is recorded and an empty answer is returned, so the caller's
        // own checks fail instead of blocking.
        return {};
    }
    return answer.get();
}

PageAnswer UpdaterFixture::check_and_install(Json channel) {
    auto check = call("updater:check");
    EXPECT_TRUE(check.answer.resolved) << check.answer.message;
    // A refused check, and a check whose value is null because nothing newer was offered, are both
    // handed back unchanged, so the caller sees why nothing was installed.
    if (!check.answer.resolved || !check.answer.value.is_object()) return check;
    Json args = {{"rid", check.answer.value["rid"]}};
    if (!channel.is_null()) args["onEvent"] = channel;
    return call("updater:download_and_install", args);
}

void UpdaterFixture::expect_program_unchanged() {
    EXPECT_EQ(read_file(target_), old_program);
    struct stat info {};
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so only the mode set at creation is compared.
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    expect_no_leftovers();
}

std::set<std::string> UpdaterFixture::program_folder_names() const {
    std::set<std::string> names;
    // fs::canonical resolves links, so the listing is of the folder that really holds the program
    // file.
    for (const auto& entry : fs::directory_iterator(fs::canonical(target_).parent_path()))
        names.insert(entry.path().filename());
    return names;
}

void UpdaterFixture::expect_no_leftovers() { EXPECT_EQ(program_folder_names(), names_before_); }

}  // namespace quenda_test
