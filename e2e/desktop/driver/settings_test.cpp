// The settings sheet in the real program: start with the system adds and removes the XDG
// autostart entry; the version panel shows the change log of a download server on 127.0.0.1, and
// the built-in copies when that server has none. A picture of every tab is kept as
// settings-<tab>.png, and one of the general tab in the dark theme as settings-general-dark.png;
// in every offered language the texts fit the sheet and the Icon Size list opens at its field.

#include <gtest/gtest.h>

#include <fstream>

#include "desktop_session.hpp"
#include "image_server.hpp"
#include "interface_program.hpp"
#include "layout_checks.hpp"
#include "session_checks.hpp"
#include "test_support/loopback_http_server.hpp"
#include "user_actions.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::HttpReply;

constexpr const char* board_shown = "return document.querySelectorAll('.webapp-tile').length === 119;";

class SettingsSheetTest : public ::testing::Test {
protected:
    void start(const std::string& server_origin) {
        session = std::make_unique<DesktopSession>(interface_program(server_origin, {drawn_directly()}));
        ASSERT_TRUE(session_ready(*session));
        ASSERT_TRUE(session->wait_until("main", board_shown, 30s)) << session->error_output();
        open_sheet();
    }

    // The settings entry at the end of the search field, then the sheet shows.
    void open_sheet() {
        ASSERT_TRUE(click_element(*session, ".settings-entry"));
        // The sheet has slid in.
        ASSERT_TRUE(session->wait_until("main", "const sheet = document.querySelector('.settings-sheet .ant-drawer-content-wrapper');"
                                                "return !!sheet && !sheet.className.includes('motion') && sheet.getBoundingClientRect().bottom <= innerHeight;",
                                        30s));
    }

    void TearDown() override {
        if (session) screenshot_test(*session, "settings", 300ms);
    }

    Json page(const std::string& script) { return page_value(*session, "main", script); }

    // A click on the tab with this key ("general", "support", ...), then the tab shows.
    void open_tab(const std::string& key) {
        const std::string tab = ".settings-sheet .ant-tabs-tab[data-node-key=\"" + key + "\"]";
        ASSERT_TRUE(click_element(*session, tab));
        ASSERT_TRUE(session->wait_until("main", "return document.querySelector(" + Json(tab).dump() +
                                                    ").classList.contains('ant-tabs-tab-active') && "
                                                    "document.querySelectorAll('.settings-panel').length === 5 && "
                                                    "Array.from(document.querySelectorAll('.settings-panel')).every((panel) => "
                                                    "(panel.offsetParent !== null) === panel.classList.contains('settings-panel-" + key + "'));",
                                        30s));
    }

    // The change-log titles the version panel shows.
    Json change_titles() { return page("return Array.from(document.querySelectorAll('.version-panel .change-entry-type')).map((e) => e.textContent);"); }

    std::unique_ptr<DesktopSession> session;
};

TEST_F(SettingsSheetTest, StartWithSystemAddsAndRemovesTheAutostartEntry) {
    ImageServer images;
    start(images.origin());
    open_tab("general");
    const fs::path entry = session->home() / "config" / "autostart" / "app.quenda.launcher.app.desktop";
    auto switch_becomes = [&](bool on) {
        return session->wait_until("main", std::string("return document.querySelector('[data-testid=\"start-with-system\"]')"
                                                       ".getAttribute('aria-checked') === '") + (on ? "true" : "false") + "';");
    };
    ASSERT_TRUE(switch_becomes(false));
    EXPECT_FALSE(fs::exists(entry));
    keep_window_picture(*session, "settings-general");

    ASSERT_TRUE(click_element(*session, "[data-testid=\"start-with-system\"]"));
    ASSERT_TRUE(switch_becomes(true));
    ASSERT_TRUE(fs::exists(entry));
    std::ifstream file(entry);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exec="), std::string::npos) << text;

    ASSERT_TRUE(click_element(*session, "[data-testid=\"start-with-system\"]"));
    ASSERT_TRUE(switch_becomes(false));
    EXPECT_FALSE(fs::exists(entry));
}

TEST_F(SettingsSheetTest, TheVersionPanelShowsTheChangeLogOfTheDownloadServer) {
    test_support::LoopbackHttpServer server;
    const Json version = {{"version", "9.0.0"},
                          {"date", "2030-01-02"},
                          {"link", "https://quenda.example/"},
                          {"changes", {{{"type", "v9.0.0(20300102)"}, {"description", {{"en", "Served by the <b>local</b> download server."}}}},
                                       {{"type", "v8.9.0(20291201)"}, {"description", {{"en", "An older change."}}}}}}};
    server.route("/health", HttpReply{200, "ok", {"Access-Control-Allow-Origin: *"}});
    server.route("/quenda-version.json", HttpReply{200, version.dump(), {"Content-Type: application/json"}});
    start(server.origin());
    open_tab("version");
    ASSERT_TRUE(session->wait_until("main", "return document.querySelectorAll('.version-panel .change-entry-type').length === 2;"));
    EXPECT_EQ(change_titles(), Json({"v9.0.0(20300102)", "v8.9.0(20291201)"}));
    EXPECT_EQ(page("return document.querySelector('.version-panel .change-entry-description').textContent;"),
              "Served by the <b>local</b> download server.");
    EXPECT_GE(server.hits("/quenda-version.json"), 1);
    keep_window_picture(*session, "settings-version-downloaded");
}

TEST_F(SettingsSheetTest, EveryTabAsAUserSeesIt) {
    // The image server has no data files: the version and FAQ panels show the built-in copies.
    ImageServer images;
    start(images.origin());
    EXPECT_EQ(page("return document.querySelector('.settings-sheet .ant-tabs-tab-active').dataset.nodeKey;"), "appearance");
    keep_window_picture(*session, "settings-appearance");
    open_tab("support");
    keep_window_picture(*session, "settings-support");
    open_tab("version");
    ASSERT_TRUE(session->wait_until("main", "return document.querySelectorAll('.version-panel .change-entry-type').length === 23;"));
    EXPECT_EQ(change_titles()[0], "v1.4.8(20250409)");
    EXPECT_TRUE(session->wait_until("main", "return /v\\d+\\.\\d+\\.\\d+/.test(document.querySelector('[data-testid=\"current-version\"]').textContent);"));
    keep_window_picture(*session, "settings-version");
    open_tab("faq");
    ASSERT_TRUE(session->wait_until("main", "return document.querySelectorAll('.faq-panel .ant-collapse-item').length === 2;"));
    ASSERT_TRUE(click_element(*session, ".faq-panel .ant-collapse-header"));
    keep_window_picture(*session, "settings-faq");

    // The appearance panel's theme switch turns the sheet dark at once.
    open_tab("appearance");
    ASSERT_TRUE(click_element(*session, ".settings-panel-appearance .ant-switch"));
    ASSERT_TRUE(session->wait_until("main", "return document.body.getAttribute('theme-mode') === 'dark';"));
    open_tab("general");
    keep_window_picture(*session, "settings-general-dark");
}

// The sheet in each language the appearance panel offers, as the page shows it once the choice
// is stored and the page loaded again: no button text is cut, and the Icon Size list opens
// upwards from its field, whole inside the window. Pictures: settings-general-<code>.png (the
// general panel's end) and settings-appearance-icon-size-<code>.png.
class SettingsSheetLanguageTest : public SettingsSheetTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SettingsSheetLanguageTest, TheSheetFitsItsTexts) {
    const std::string code = GetParam();
    ImageServer images;
    start(images.origin());
    ASSERT_TRUE(session->run("main", "localStorage.setItem('quenda-language', " + Json(Json(code).dump()).dump() +
                                         "); setTimeout(() => location.reload(), 50); return true;").ok);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(session->wait_until("main", board_shown, 30s));
    open_sheet();

    open_tab("general");
    EXPECT_EQ(page(texts_cut(".settings-sheet .ant-btn", ".ant-tabs-body-holder")), Json::array()) << "buttons cut";
    // A label of several lines (French) makes its row taller instead of running into the next.
    EXPECT_EQ(page(texts_cut(".settings-sheet .ant-form-item-label", ".ant-tabs-body-holder", true)), Json::array()) << "labels cut";
    // The picture shows the panel's end, with its buttons.
    ASSERT_TRUE(session->run("main", "document.querySelector('.settings-panel-general').closest('.ant-tabs-body-holder').scrollTop = 1e6; return true;").ok);
    keep_window_picture(*session, "settings-general-" + code);

    open_tab("appearance");
    // The Icon Size field as the user presses it: the whole field in view.
    ASSERT_TRUE(session->run("main", "document.querySelector('.settings-panel-appearance #iconType').closest('.ant-select')"
                                     ".setAttribute('data-test-field', 'icon-size'); return true;").ok);
    ASSERT_TRUE(click_element(*session, "[data-test-field=\"icon-size\"]"));
    const std::string list = "Array.from(document.querySelectorAll('.ant-select-dropdown')).find((list) => list.offsetParent && "
                             "list.querySelector('.ant-select-item-option'))";
    // Open, and done moving in.
    ASSERT_TRUE(session->wait_until("main", "const list = " + list + "; return !!list && !/-(appear|enter)/.test(list.className);"));
    const Json place = page("const list = " + list + ".getBoundingClientRect();"
                            "const field = document.querySelector('[data-test-field=\"icon-size\"]').getBoundingClientRect();"
                            "return { gap: field.top - list.bottom, left: list.left - field.left, top: list.top, bottom: innerHeight - list.bottom,"
                            "         fieldBelow: innerHeight - field.bottom };");
    // Above its field, a few pixels from it, and left-aligned with it; all of it in the window.
    EXPECT_GE(place["gap"].get<double>(), 0) << place;
    EXPECT_LE(place["gap"].get<double>(), 12) << place;
    EXPECT_NEAR(place["left"].get<double>(), 0, 2) << place;
    EXPECT_GE(place["top"].get<double>(), 0) << place;
    EXPECT_GE(place["bottom"].get<double>(), 0) << place;
    EXPECT_GE(place["fieldBelow"].get<double>(), -1) << place;
    EXPECT_EQ(page(texts_cut(".ant-select-dropdown .ant-select-item-option")), Json::array()) << "icon sizes cut";
    keep_window_picture(*session, "settings-appearance-icon-size-" + code);
}

INSTANTIATE_TEST_SUITE_P(OfferedLanguages, SettingsSheetLanguageTest,
                         ::testing::Values("en", "zh_CN", "zh_TW", "fr", "de", "ja", "ko", "ru"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace e2e
