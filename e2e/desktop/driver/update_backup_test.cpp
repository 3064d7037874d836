// The update checker and the automatic backup in the real program under Xvfb: an update served
// on 127.0.0.1 and signed with Debian's minisign is offered, downloaded with progress, installed,
// and the program starts again as the new version, while a tampered one is refused and changes
// nothing; backups appear in the folder the user picked, go on after a restart, and a failing
// one is shown once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "image_server.hpp"
#include "interface_program.hpp"
#include "local_site.hpp"
#include "user_actions.hpp"
#include "test_support/base64.hpp"
#include "test_support/files.hpp"
#include "test_support/loopback_http_server.hpp"
#include "test_support/minisign_tool.hpp"
#include "test_support/temporary_folder.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

// The main page's console lines reach the local site as reports "console <line>".
const char* report_console = R"JS(
  const plain = console.log.bind(console);
  console.log = (...values) => {
    plain(...values);
    fetch(SITE + '/report?' + encodeURIComponent('console ' + values.join(' ')), { mode: 'no-cors' });
  };
  return null;)JS";

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program runs from a folder of its own, which the update replaces it in.
        fs::create_directories(program.parent_path());
        fs::copy_file(E2E_HOST, program);
        ::chmod(program.c_str(), 0755);
        original = read_file(program);
        keys = test_support::make_minisign_keys(folder.path(), "release");
        // The new version: the program started with another version number.
        package = std::string("#!/bin/sh\nQUENDA_E2E_VERSION=1.5.0 exec '") + E2E_HOST + "' \"$@\"\n";
        write_file(folder.path() / "quenda-1.5.0", package);
        signature = test_support::minisign_sign(keys, folder.path() / "quenda-1.5.0", false);
        const Json manifest = {
            {"version", "1.5.0"},
            {"notes", "<b>Faster</b> tiles & <img src=x onerror=alert(1)>"},
            {"pub_date", "2025-05-01T10:00:00Z"},
            {"platforms", {{"linux-x86_64", {{"url", server.url("/quenda-1.5.0")}, {"signature", test_support::encode_base64(signature)}}}}}};
        server.route("/quenda-latest.json", {200, manifest.dump()});
    }

    void start() {
        session = std::make_unique<DesktopSession>(interface_program(
            servers.origin(),
            {drawn_directly(),
             {"QUENDA_E2E_UPDATE_ENDPOINT", server.url("/quenda-latest.json")},
             {"QUENDA_E2E_UPDATER_PUBKEY", test_support::encode_base64(keys.public_text)}},
            program));
        ASSERT_TRUE(session_ready(*session));
    }
    void TearDown() override {
        if (session) keep_test_picture(*session, "update");
    }

    Json page(const std::string& script) { return page_value(*session, "main", script); }
    // The update dialog shows its title; OK is pressed.
    void offered_and_accepted() {
        ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.update-dialog .ant-modal-title')?.textContent === 'Found new version v1.5.0';", 20s))
            << session->error_output();
        std::string script = report_console;
        page("const SITE = " + Json(site.url("")).dump() + ";" + script);
        // Once the dialog has finished appearing (slowly, drawn without a graphics card).
        EXPECT_TRUE(session->wait_until("main", "return !document.querySelector('.update-dialog .ant-modal').classList.contains('ant-zoom-appear');"));
        screenshot_test(*session, "update-offered");
        page("document.querySelector('.update-dialog .ant-btn-primary').click(); return null;");
    }

    test_support::TemporaryFolder folder{"quenda-update"};
    fs::path program = folder.path() / "install" / "quenda";
    std::string original;
    test_support::MinisignKeys keys;
    std::string package;
    std::string signature;
    test_support::LoopbackHttpServer server;
    LocalSite site;
    ImageServer servers;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(UpdateTest, ASignedUpdateIsOfferedDownloadedWithProgressInstalledAndTheProgramStartsAgainAsTheNewVersion) {
    server.route("/quenda-1.5.0", {200, package});
    start();
    // The notes are shown as the text they are.
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.update-dialog .update-notes');", 20s));
    EXPECT_EQ(page("const notes = document.querySelector('.update-dialog .update-notes');"
                   "return [notes.textContent, notes.querySelectorAll('b, img').length];"),
              Json({"<b>Faster</b> tiles & <img src=x onerror=alert(1)>", 0}));
    offered_and_accepted();

    const std::string length = std::to_string(package.size());
    EXPECT_TRUE(site.wait_report("console started downloading " + length + " bytes", 20s));
    EXPECT_TRUE(site.wait_report("console downloaded " + length + " from " + length, 20s));
    EXPECT_TRUE(site.wait_report("console download finished", 20s));
    // Installed, and started again: the program says it is ready a second time.
    ASSERT_TRUE(session->wait_ready(30s, 2)) << session->error_output();
    EXPECT_EQ(read_file(program), package);
    EXPECT_TRUE(session->wait_until("main", "return await window.__QUENDA__.invoke('app:version', {}) === '1.5.0';"));
    // The new version finds nothing newer.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(page("return document.querySelectorAll('.update-dialog .ant-modal-title').length;"), 0);
}

TEST_F(UpdateTest, ATamperedUpdateIsRefusedAndTheProgramStaysAsItWas) {
    std::string tampered = package;
    tampered[tampered.size() - 2] ^= 0x01;
    server.route("/quenda-1.5.0", {200, tampered});
    start();
    offered_and_accepted();
    ASSERT_TRUE(server.wait_for_request([](const auto& request) { return request.path() == "/quenda-1.5.0"; }, 20s));
    // The dialog stays, with OK usable again, and says why.
    EXPECT_TRUE(session->wait_until("main", "const ok = document.querySelector('.update-dialog .ant-btn-primary');"
                                            "return !!ok && !ok.classList.contains('ant-btn-loading');", 20s));
    const std::string reason = page("return document.querySelector('.update-dialog .update-error')?.textContent ?? '';");
    EXPECT_EQ(reason.rfind("The update could not be installed", 0), 0u) << reason;
    EXPECT_NE(reason.find("signature"), std::string::npos) << reason;
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(page("return document.querySelectorAll('.update-dialog .ant-modal-title').length;"), 1);
    EXPECT_EQ(read_file(program), original);
    EXPECT_EQ(page("return await window.__QUENDA__.invoke('app:version', {});"), "1.4.8");
}

// A dialog closed with Cancel gives its update back: afterwards the program holds no update
// that was found. (An update still held answers an install of its id with "not been
// downloaded"; one given back, or none, with "no update with resource id".)
TEST_F(UpdateTest, AnUpdateCancelledIsGivenBack) {
    server.route("/quenda-1.5.0", {200, package});
    start();
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.update-dialog .ant-modal-title')?.textContent === 'Found new version v1.5.0';", 20s))
        << session->error_output();
    ASSERT_TRUE(click_element(*session, ".update-dialog .ant-modal-footer .ant-btn:not(.ant-btn-primary)"));
    ASSERT_TRUE(session->wait_until("main", "return !document.querySelector('.update-dialog');", 20s));
    // Every id the program gave out so far lies below that of a check made now.
    const Json held = page("const found = await window.__QUENDA__.invoke('updater:check', {});"
                           "await window.__QUENDA__.invoke('resources:close', { rid: found.rid });"
                           "const held = [];"
                           "for (let rid = 1; rid < found.rid; rid++) {"
                           "  const answer = await window.__QUENDA__.invoke('updater:install', { rid }).then(() => 'installed', String);"
                           "  if (!answer.includes('no update with resource id')) held.push([rid, answer]);"
                           "}"
                           "return held;");
    EXPECT_EQ(held, Json::array()) << held.dump();
    EXPECT_EQ(read_file(program), original);
}

// The user presses Check Update while the update server cannot be reached: the version panel
// says that the check failed. The check at start failed the same way and showed nothing.
TEST_F(UpdateTest, ACheckUpdateThatFailsSaysSo) {
    server.route("/quenda-latest.json", {503, "down"});
    start();
    ASSERT_TRUE(server.wait_for_request([](const auto& request) { return request.path() == "/quenda-latest.json"; }, 20s));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelectorAll('.webapp-tile').length > 0;", 30s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(page("return document.querySelectorAll('.ant-message-notice, .update-dialog').length;"), 0);

    ASSERT_TRUE(click_element(*session, ".settings-entry"));
    const std::string tab = ".settings-sheet .ant-tabs-tab[data-node-key=\"version\"]";
    ASSERT_TRUE(click_element(*session, tab));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector(" + Json(tab).dump() + ").classList.contains('ant-tabs-tab-active');"));
    ASSERT_TRUE(click_element(*session, ".version-panel .ant-btn-primary"));
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.ant-message-notice-error');", 20s)) << session->error_output();
    EXPECT_EQ(page("return document.querySelector('.ant-message-notice-error').textContent;"),
              "Could not check for updates. Please check your network and try again.");
    // Once it has come in, and before it leaves after a few seconds.
    EXPECT_TRUE(session->wait_until("main", "const notice = document.querySelector('.ant-message-notice-error');"
                                            "for (let node = notice; node; node = node.parentElement)"
                                            "  if (/-(appear|enter)(-|\\s|$)/.test(node.getAttribute('class') || '')) return false;"
                                            "return true;", 5s));
    EXPECT_TRUE(main_page_drawn(*session));
    session->screenshot(screenshot_path("update-check-failed"));
    EXPECT_GE(server.hits("/quenda-latest.json"), 2);
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(answers, "[]");
        fs::create_directories(backups);
        ASSERT_TRUE(session_ready(session));
    }
    void TearDown() override { keep_test_picture(session, "backup"); }

    Json page(const std::string& script) { return page_value(session, "main", script); }
    std::vector<fs::path> files_in(const fs::path& folder) {
        std::vector<fs::path> found;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored)) found.push_back(entry.path());
        return found;
    }
    bool a_backup_appears() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (const auto& file : files_in(backups))
                if (file.filename().string().starts_with("Quenda_") && file.extension() == ".json") return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // What the settings sheet stores: backups on, this folder, every two seconds (a test's
    // interval; the sheet offers an hour and more).
    void back_up_into(const fs::path& folder) {
        page("const values = { backupInterval: 2, backupDir: " + Json(folder.string()).dump() + ", isBackup: true };"
             "for (const [key, value] of Object.entries(values)) {"
             "  localStorage.setItem(key, JSON.stringify(value));"
             "  window.dispatchEvent(new StorageEvent('storage', { key }));"
             "}"
             "return null;");
    }

    test_support::TemporaryFolder folder{"quenda-backup"};
    fs::path answers = folder.path() / "answers.json";
    fs::path backups = folder.path() / "Backups";
    ImageServer servers;
    DesktopSession session{interface_program(servers.origin(), {drawn_directly(), {"QUENDA_TEST_DIALOG_ANSWERS", answers.string()}})};
};

TEST_F(BackupTest, BackupsAppearInThePickedFolderAndGoOnAfterARestart) {
    // The user picks the folder in the settings sheet's folder dialog.
    write_file(answers, Json::array({{{"dialog", "open"}, {"answer", backups.string()}}}).dump());
    EXPECT_EQ(page(invoke_script("dialog:open", {{"directory", true}, {"multiple", false}, {"remember", "backupDir"}})),
              backups.string());
    back_up_into(backups);
    ASSERT_TRUE(a_backup_appears());
    const auto first = files_in(backups).front();
    // The board as the store holds it (the home screen seeded it at the start).
    const Json groups = page("const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });"
                             "const [apps] = await window.__QUENDA__.store.get({ rid, key: 'apps' });"
                             "return apps.groups;");
    EXPECT_EQ(Json::parse(read_file(first), nullptr, false), Json({{"groups", groups}}));

    // Started again, the program still may write there, and goes on.
    page("setTimeout(() => window.__QUENDA__.invoke('process:restart', {}), 0); return null;");
    ASSERT_TRUE(session.wait_ready(30s, 2)) << session.error_output();
    for (const auto& file : files_in(backups)) fs::remove(file);
    EXPECT_TRUE(a_backup_appears());
}

TEST_F(BackupTest, ABackupThatFailsIsShownOnce) {
    // A folder the user never picked: the file scope refuses every write into it.
    back_up_into(backups);
    ASSERT_TRUE(session.wait_until("main", "return document.querySelectorAll('.ant-notification-notice').length === 1;", 10s));
    // Two more backups fail meanwhile; the user was told once.
    std::this_thread::sleep_for(4500ms);
    Json shown = page("return [...document.querySelectorAll('.ant-notification-notice')].map((n) => n.textContent);");
    ASSERT_EQ(shown.size(), 1u);
    const std::string text = shown[0];
    EXPECT_EQ(text.rfind("Auto backup failed", 0), 0u) << text;
    EXPECT_NE(text.find(backups.string()), std::string::npos) << text;
    EXPECT_TRUE(files_in(backups).empty());
}

}  // namespace
}  // namespace e2e
