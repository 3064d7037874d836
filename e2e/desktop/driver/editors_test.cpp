// The editors and the board's file in the real program: a webapp added through the webapp editor
// (its name taken from the site's page on 127.0.0.1) opens in a window of its own; a board
// exported through the settings sheet and imported again, both through the dialog plug-in's test
// answers, is the same board, ids and labels included. The editor's picture is kept as
// editors-webapp-editor.png, and the editors in the dark theme as editors-*-dark.png.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "desktop_session.hpp"
#include "image_server.hpp"
#include "interface_program.hpp"
#include "layout_checks.hpp"
#include "local_site.hpp"
#include "session_checks.hpp"
#include "user_actions.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The seeded board is drawn.
const std::string board_drawn = "document.querySelectorAll('.webapp-tile').length === 119";

// The texts of the shown labels of the webapp editor that do not fit their column.
const std::string every_label_whole = texts_cut(".webapp-editor .ant-form-item-label");

class BoardEditingTest : public ::testing::Test {
protected:
    void start(std::map<std::string, std::string> env = {}) {
        env.insert(drawn_directly());
        session = std::make_unique<DesktopSession>(interface_program(images.origin(), std::move(env)));
        ASSERT_TRUE(session_ready(*session));
        ASSERT_TRUE(session->wait_until("main", "return " + board_drawn + ";", 30s)) << session->error_output();
    }

    void TearDown() override {
        if (session) screenshot_test(*session, "editors", 300ms);
        std::error_code ignored;
        if (!answers.empty()) {
            fs::remove(answers, ignored);
            fs::remove(answers.string() + ".requests", ignored);
        }
    }

    Json page(const std::string& script) { return page_value(*session, "main", script); }

    // The board as the store file on disk holds it.
    Json stored_board() {
        std::ifstream file(session->home() / "data" / "app.quenda.launcher.app" / ".quenda.bin");
        Json record = Json::parse(file, nullptr, false);
        return record.is_object() ? record["apps"] : Json();
    }

    // The dialogs of the session are answered from a file of queued answers.
    std::map<std::string, std::string> answered_dialogs() {
        answers = fs::temp_directory_path() / ("quenda-editors-answers-" + std::to_string(::getpid()) + ".json");
        std::ofstream(answers) << "[]";
        return {{"QUENDA_TEST_DIALOG_ANSWERS", answers.string()}};
    }
    void queue_answer(const Json& answer) { std::ofstream(answers, std::ios::trunc) << Json::array({answer}).dump(); }

    ImageServer images;
    LocalSite site;
    fs::path answers;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(BoardEditingTest, AWebappAddedThroughTheEditorOpensInAWindowOfItsOwn) {
    site.page("/notes", "<!doctype html><title>Local Notes</title><body style='background:#d0f0e0;font:20px sans-serif'>notes</body>");
    start();
    // The background menu's "Add Website", as a user finds it.
    ASSERT_TRUE(click_element(*session, ".group-header-bar[data-group=\"featured\"] .group-header-name", 3));
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.context-menu');"));
    const std::string add_entry = "Array.from(document.querySelectorAll('.context-menu [role=\"menuitem\"], .context-menu > *'))"
                                  ".find((entry) => entry.textContent.startsWith('Add Website'))";
    ASSERT_TRUE(session->run("main", "const entry = " + add_entry + "; entry.setAttribute('data-test-entry', 'add'); return true;").ok);
    ASSERT_TRUE(click_element(*session, "[data-test-entry=\"add\"]"));
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.webapp-editor #url');"));

    ASSERT_TRUE(type_into(*session, ".webapp-editor #url", site.url("/notes")));
    // Leaving the link field fills the name from the site's page.
    ASSERT_TRUE(click_element(*session, ".webapp-editor #title"));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.webapp-editor #title').value === 'Local Notes';"));
    // A new webapp goes to the first group the board shows: Featured, not the hidden search group
    // that the catalogue puts first.
    ASSERT_TRUE(session->wait_until("main", "const select = document.querySelector('.webapp-editor #category').closest('.ant-select');"
                                            "return !select.classList.contains('ant-select-open') && select.textContent === 'Featured';"));
    keep_window_picture(*session, "editors-webapp-editor");

    ASSERT_TRUE(click_element(*session, ".webapp-editor .ant-modal-footer .ant-btn-primary"));
    ASSERT_TRUE(session->wait_until("main", "return Array.from(document.querySelectorAll('.webapp-tile-title')).some((t) => t.textContent === 'Local Notes');"));
    const Json featured = stored_board()["groups"][1];
    ASSERT_EQ(featured["id"], "featured");
    const Json added = featured["webapps"].back();
    EXPECT_EQ(added["title"], "Local Notes");
    EXPECT_EQ(added["url"], site.url("/notes"));
    const std::string label = added["label"].get<std::string>();

    ASSERT_TRUE(click_element(*session, ".webapp-tile[data-label=\"" + label + "\"]"));
    auto opened = window_becomes(*session, "Local Notes");
    ASSERT_TRUE(opened) << session->error_output();
    // The default size, Nest Hub Max.
    EXPECT_EQ(opened->width, 1280);
    EXPECT_EQ(opened->height, 800);
    EXPECT_TRUE(session->wait_until("qd-featured-" + label + "_toolbar", "return document.readyState === 'complete';"));
}

TEST_F(BoardEditingTest, ABoardExportedAndImportedAgainIsTheSameBoard) {
    start(answered_dialogs());
    const Json before = stored_board()["groups"];
    ASSERT_EQ(before.size(), 9u);
    const fs::path file = session->home() / "Documents" / "board.json";
    fs::create_directories(file.parent_path());

    queue_answer({{"dialog", "save"}, {"answer", file.string()}});
    ASSERT_TRUE(click_element(*session, ".settings-entry"));
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.settings-sheet [role=\"tab\"]');"));
    ASSERT_TRUE(session->run("main", "Array.from(document.querySelectorAll('.settings-sheet [role=\"tab\"]')).find((t) => t.textContent === 'General').click(); return true;").ok);
    const std::string button = "Array.from(document.querySelectorAll('.settings-sheet button')).find((b) => b.textContent === ";
    ASSERT_TRUE(session->run("main", button + "'Export Data').setAttribute('data-test-button', 'export'); return true;").ok);
    ASSERT_TRUE(click_element(*session, "[data-test-button=\"export\"]"));
    for (int attempt = 0; attempt < 100 && !fs::exists(file); ++attempt) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(file));
    std::ifstream written(file);
    const Json exported = Json::parse(written, nullptr, false);
    ASSERT_TRUE(exported.is_object());
    EXPECT_EQ(exported["groups"], before);

    // The board changes: only two groups are left.
    ASSERT_TRUE(session->run("main", R"JS(
        const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });
        const [apps] = await window.__QUENDA__.store.get({ rid, key: 'apps' });
        apps.groups = apps.groups.slice(0, 2);
        await window.__QUENDA__.store.set({ rid, key: 'apps', value: apps });
        await window.__QUENDA__.store.save({ rid });
        return true;)JS").ok);
    ASSERT_EQ(stored_board()["groups"].size(), 2u);

    queue_answer({{"dialog", "open"}, {"answer", Json::array({file.string()})}});
    ASSERT_TRUE(session->run("main", "window.__beforeImport = true; " + button + "'Import Data').setAttribute('data-test-button', 'import'); return true;").ok);
    ASSERT_TRUE(click_element(*session, "[data-test-button=\"import\"]"));
    // The page loads anew with the imported board.
    ASSERT_TRUE(session->wait_until("main", "return !window.__beforeImport && " + board_drawn + ";", 30s));
    const Json after = stored_board()["groups"];
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t g = 0; g < before.size(); ++g) {
        EXPECT_EQ(after[g]["id"], before[g]["id"]);
        ASSERT_EQ(after[g]["webapps"].size(), before[g]["webapps"].size());
        for (std::size_t w = 0; w < before[g]["webapps"].size(); ++w)
            EXPECT_EQ(after[g]["webapps"][w]["label"], before[g]["webapps"][w]["label"]);
    }
    EXPECT_EQ(after, before);
}

TEST_F(BoardEditingTest, TheEditorsInTheDarkTheme) {
    start();
    ASSERT_TRUE(click_element(*session, ".theme-switch"));
    ASSERT_TRUE(session->wait_until("main", "return document.body.getAttribute('theme-mode') === 'dark';"));

    // DeepL has an icon, a user agent and a size of the user's own, so the editor shows every
    // field of its first tab.
    ASSERT_TRUE(session->run("main", R"JS(
        const rid = await window.__QUENDA__.store.load({ path: '.quenda.bin' });
        const [apps] = await window.__QUENDA__.store.get({ rid, key: 'apps' });
        const deepl = apps.groups.flatMap((group) => group.webapps).find((webapp) => webapp.title === 'DeepL');
        Object.assign(deepl, { icon: 'http://127.0.0.1:9/own-icon.png', uaType: 'custom', useragent: 'Mozilla/5.0 (X11; Linux x86_64) Own/1.0',
                               size: 'CustomResponse', width: '480', height: '640' });
        await window.__QUENDA__.store.set({ rid, key: 'apps', value: apps });
        await window.__QUENDA__.store.save({ rid });
        return true;)JS").ok);

    // A tile's "Update" opens the webapp editor on that webapp.
    ASSERT_TRUE(session->run("main", "Array.from(document.querySelectorAll('.webapp-tile')).find((tile) => tile.offsetParent &&"
                                     " tile.textContent === 'DeepL').setAttribute('data-test-tile', 'deepl'); return true;").ok);
    ASSERT_TRUE(click_element(*session, "[data-test-tile=\"deepl\"]", 3));
    ASSERT_TRUE(session->wait_until("main", "return !!document.querySelector('.context-menu');"));
    ASSERT_TRUE(session->run("main", "Array.from(document.querySelectorAll('.context-menu [role=\"menuitem\"], .context-menu > *'))"
                                     ".find((entry) => entry.textContent.startsWith('Update')).setAttribute('data-test-entry', 'update');"
                                     "return true;").ok);
    ASSERT_TRUE(click_element(*session, "[data-test-entry=\"update\"]"));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.webapp-editor #url')?.value.startsWith('http') &&"
                                            " document.querySelector('.webapp-editor #title').value !== '';"));
    EXPECT_EQ(page("return document.querySelector('.webapp-editor .ant-modal-title').textContent;"), "Edit WebApp");
    EXPECT_EQ(page("return ['icon', 'useragent', 'width', 'height'].map((id) => document.querySelector('.webapp-editor #' + id).value);"),
              Json({"http://127.0.0.1:9/own-icon.png", "Mozilla/5.0 (X11; Linux x86_64) Own/1.0", "480", "640"}));
    EXPECT_EQ(page(every_label_whole), Json::array()) << "labels cut on the Basic tab";
    // The longer form scrolls inside the dialog, whose buttons stay in the window.
    EXPECT_EQ(page("return document.querySelector('.webapp-editor .ant-modal-footer').getBoundingClientRect().bottom <= innerHeight;"), true);
    keep_window_picture(*session, "editors-webapp-editor-dark");
    ASSERT_TRUE(click_element(*session, ".webapp-editor .ant-segmented-item:nth-child(2)"));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.webapp-editor #jsScript')?.offsetParent !== null;"));
    // The pointer leaves the tab buttons (their tooltips), and no caret blinks in the picture.
    ASSERT_TRUE(click_element(*session, ".webapp-editor .ant-modal-title"));
    EXPECT_EQ(page(every_label_whole), Json::array()) << "labels cut on the Advanced tab";
    keep_window_picture(*session, "editors-webapp-editor-advanced-dark");
    ASSERT_TRUE(click_element(*session, ".webapp-editor .ant-segmented-item:nth-child(3)"));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.webapp-editor #allowNewTab')?.offsetParent !== null;"));
    ASSERT_TRUE(click_element(*session, ".webapp-editor .ant-modal-title"));
    EXPECT_EQ(page(every_label_whole), Json::array()) << "labels cut on the Other tab";
    keep_window_picture(*session, "editors-webapp-editor-other-dark");
    ASSERT_TRUE(click_element(*session, ".webapp-editor .ant-modal-footer .ant-btn:not(.ant-btn-primary)"));
    ASSERT_TRUE(session->wait_until("main", "return !document.querySelector('.webapp-editor') || document.querySelector('.webapp-editor').offsetParent === null;"));

    // The pen beside a group's name shows while the pointer is over the header.
    ASSERT_TRUE(click_element(*session, ".group-header-bar[data-group=\"featured\"] .group-header-name"));
    ASSERT_TRUE(click_element(*session, ".group-header-bar[data-group=\"featured\"] .group-header-pen"));
    ASSERT_TRUE(session->wait_until("main", "return document.querySelector('.group-editor #name')?.value === 'Featured';"));
    keep_window_picture(*session, "editors-group-editor-dark");
}

}  // namespace
}  // namespace e2e
