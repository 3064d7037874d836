// Webapp windows through the command init_remote_webview, on the headless backend: the window
// and its two web views as created, the per-account data directories, the failing steps, and
// the layout on resize.

#include <gtest/gtest.h>

#include "host_test_support.hpp"
#include "commands/commands.hpp"
#include "webapp_windows/account_directory.hpp"
#include "webapp_windows/opacity_init_script.hpp"

using host_test::ScopedEnv;
using host_test::TempDir;
using platform::Json;
using platform::LogicalPosition;
using platform::LogicalSize;
using platform::headless::TestApp;

namespace fs = std::filesystem;

namespace {

// Builds the record that init_remote_webview takes: by default a 375 by 667 window titled "Google"
// at the origin, opacity 40, is_top set and an empty user agent and account label. Each key in
// changes overwrites the default of the same name, so webview("x", {{"y", 50}}) differs from the
// default only in label and y.
Json webview(const std::string& label, Json changes = Json::object()) {
    Json record{{"label", label}, {"title", "Google"}, {"url", "https://www.google.com"},
                {"icon", "icon.png"}, {"width", 375}, {"height", 667},
                {"x", 0}, {"y", 0}, {"is_top", true},
                {"opacity", 40}, {"useragent", ""}, {"account_multi_label", ""}};
    record.update(changes);
    return record;
}

// Each test gets its own temporary root holding "resources" and "data", with XDG_DATA_HOME pointed
// at root/data. root_ is declared before data_env_, so the directory exists before the variable
// names it and is destroyed after it.
class RemoteWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before every test because the command stops at "checking the page script"
        // without a readable UTF-8 file here; only the page-script test removes or spoils it.
        host_test::write_file(resources() / "assets/quenda-script.min.js", "(()=>{/* page script */})();\n");
    }

    // Each test calls this before open. The scale factor only matters for the layout test, where
    // physical sizes are divided by it. A failing ASSERT_TRUE here returns from start only, not
    // from the calling test.
    void start(double scale_factor = 1.0) {
        TestApp::Options options;
        options.command_handler = quenda::dispatch_command;
        options.resource_directory = resources();
        options.scale_factor = scale_factor;
        app_ = std::make_unique<TestApp>(options, platform::headless::test_context());
        ASSERT_TRUE(app_->started());
    }

    platform::headless::HeadlessBackend& backend() { return app_->backend(); }

    // The window is labelled "qd-<group>-<label>" and its web views get that label plus "_main"
    // and "_toolbar"; group "g" and label "phone" give "qd-g-phone_main". multi is sent as
    // enableAccountMulti and decides whether a per-account data directory is used.
    platform::CallAnswer open(Json record, const std::string& group = "search", bool multi = false) {
        return host_test::call(backend(), "init_remote_webview",
                               {{"webview", std::move(record)}, {"group", group}, {"enableAccountMulti", multi}});
    }

    fs::path resources() const { return root_.path() / "resources"; }
    fs::path data_home() const { return root_.path() / "data"; }
    // Account directories are made here; the folder name is the test context's identifier.
    fs::path app_data() const { return data_home() / "app.quenda.test.app"; }

    TempDir root_;
    ScopedEnv data_env_{"XDG_DATA_HOME", (root_.path() / "data").string()};
    std::unique_ptr<TestApp> app_;
};

// Puts the expected address through the same parser as the command, so comparing hrefs does not
// hinge on its normalisation, such as a trailing slash.
std::string href(const std::string& text) { return platform::Url::parse(text)->href(); }

}  // namespace

// Both the exact length and the exact text are checked, so a change to any whitespace, the four
// trailing spaces included, fails here.
TEST(OpacityInitScript, IsTheSixLinesOf126Bytes) {
    EXPECT_EQ(quenda::opacity_init_script.size(), 126u);
    EXPECT_EQ(quenda::opacity_init_script,
              "\nif (document.documentElement && document.documentElement.style) {\n"
              "    document.documentElement.style.opacity = \"0.6\";\n}\n\n    ");
}

TEST_F(RemoteWindow, OpensTheWindowWithContentAndToolbarWebViews) {
    start();
    // The command prints a "data_directory: " line only when it uses one, so empty output shows
    // none was chosen.
    testing::internal::CaptureStdout();
    auto answer = open(webview("google"));
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(answer.resolved) << answer.message;
    // On success the command resolves with null.
    EXPECT_EQ(answer.value, nullptr);
    EXPECT_EQ(out, "");  // no data directory without multi-account

    auto window = backend().window("qd-search-google");
    ASSERT_TRUE(window);
    // Created with the size alone; title and decorations follow, in that order; not moved.
    EXPECT_EQ(window->options.inner_size, (LogicalSize{375, 667}));
    EXPECT_EQ(window->options.title, "");
    EXPECT_TRUE(window->options.decorations);
    EXPECT_FALSE(window->options.page);
    EXPECT_FALSE(window->options.always_on_top);  // is_top is not the window's business
    // Operations are recorded in call order; there is no "position" entry because x and y are both
    // 0.
    EXPECT_EQ(window->operations, (std::vector<std::string>{"title", "decorations:false"}));
    EXPECT_EQ(window->title, "Google");
    EXPECT_FALSE(window->decorations);
    EXPECT_FALSE(window->position);
    // The content web view is added before the toolbar, both to the one window.
    EXPECT_EQ(window->webviews, (std::vector<std::string>{"qd-search-google_main", "qd-search-google_toolbar"}));

    auto content = backend().webview("qd-search-google_main")->options;
    ASSERT_TRUE(std::holds_alternative<platform::Url>(content.address));
    EXPECT_EQ(std::get<platform::Url>(content.address).href(), href("https://www.google.com"));
    ASSERT_TRUE(content.user_agent);
    EXPECT_EQ(*content.user_agent, "");  // given, and empty
    EXPECT_TRUE(content.data_directory.empty());
    // Only the content view gets the opacity script; the toolbar gets none.
    EXPECT_EQ(content.initialization_scripts, std::vector<std::string>{std::string(quenda::opacity_init_script)});
    EXPECT_TRUE(content.transparent);
    EXPECT_TRUE(content.clipboard);
    EXPECT_TRUE(content.zoom_hotkeys);
    EXPECT_TRUE(content.drag_drop);
    EXPECT_FALSE(content.auto_resize);
    // The content sits under a 40-high toolbar: it starts at y 40 and gets 667 − 40 = 627 of the
    // height, with the full width of 375.
    EXPECT_EQ(content.position, (LogicalPosition{0, 40}));
    EXPECT_EQ(content.size, (LogicalSize{375, 627}));

    auto toolbar = backend().webview("qd-search-google_toolbar")->options;
    ASSERT_TRUE(std::holds_alternative<platform::AppPage>(toolbar.address));
    EXPECT_EQ(std::get<platform::AppPage>(toolbar.address).path, "/#/toolbar");
    ASSERT_TRUE(toolbar.user_agent);
    EXPECT_EQ(*toolbar.user_agent, "");
    EXPECT_TRUE(toolbar.data_directory.empty());
    EXPECT_TRUE(toolbar.initialization_scripts.empty());
    EXPECT_TRUE(toolbar.transparent);
    // The toolbar, an app page, gets neither clipboard access nor zoom hotkeys, unlike the
    // content.
    EXPECT_FALSE(toolbar.clipboard);
    EXPECT_FALSE(toolbar.zoom_hotkeys);
    EXPECT_TRUE(toolbar.drag_drop);
    EXPECT_FALSE(toolbar.auto_resize);
    EXPECT_EQ(toolbar.position, (LogicalPosition{0, 0}));
    EXPECT_EQ(toolbar.size, (LogicalSize{375, 40}));
    // Without multi-account not even the data home is created.
    EXPECT_FALSE(fs::exists(data_home()));
}

// Sizes are not clamped: the content gets the window height minus 40, so "short" (30) asks for −10
// and "exact" (40) for 0, while the toolbar stays 40 high and as wide as the window.
TEST_F(RemoteWindow, UserAgentAndSizesArePassedOnAsGiven) {
    start();
    struct Case {
        std::string label;
        Json changes;
        LogicalSize content;
        LogicalSize toolbar;
    } cases[] = {
        {"phone", {{"useragent", "Mozilla/5.0 (iPhone)"}}, {375, 627}, {375, 40}},
        {"short", {{"height", 30}, {"width", 200}}, {200, -10}, {200, 40}},  // asked for as is
        {"exact", {{"height", 40}, {"width", 1}}, {1, 0}, {1, 40}},
    };
    for (const auto& c : cases) {
        auto answer = open(webview(c.label, c.changes), "g");
        ASSERT_TRUE(answer.resolved) << c.label << ": " << answer.message;
        auto content = backend().webview("qd-g-" + c.label + "_main")->options;
        auto toolbar = backend().webview("qd-g-" + c.label + "_toolbar")->options;
        EXPECT_EQ(content.size, c.content) << c.label;
        EXPECT_EQ(toolbar.size, c.toolbar) << c.label;
        // A case without "useragent" expects the empty string the record sends by default; both
        // web views get the same agent.
        std::string agent = c.changes.value("useragent", "");
        EXPECT_EQ(content.user_agent, agent) << c.label;
        EXPECT_EQ(toolbar.user_agent, agent) << c.label;
    }
}

// A window is moved only if x or y is non-zero; the move is then the first operation, before title
// and decorations. Negative coordinates such as −1200, −5 are passed on unchanged.
TEST_F(RemoteWindow, MovesTheWindowOnlyWhenXOrYIsNotZero) {
    start();
    struct Case {
        std::string label;
        int x, y;
        std::optional<LogicalPosition> position;
    } cases[] = {
        {"origin", 0, 0, std::nullopt},
        {"down", 0, 120, LogicalPosition{0, 120}},
        {"right", 300, 0, LogicalPosition{300, 0}},
        {"left-screen", -1200, -5, LogicalPosition{-1200, -5}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(open(webview(c.label, {{"x", c.x}, {"y", c.y}})).resolved) << c.label;
        auto window = backend().window("qd-search-" + c.label);
        ASSERT_TRUE(window) << c.label;
        // Presence is compared first, so a missing position fails without being dereferenced.
        EXPECT_EQ(window->position.has_value(), c.position.has_value()) << c.label;
        if (c.position && window->position) {
            EXPECT_EQ(*window->position, *c.position) << c.label;
        }
        auto expected = c.position ? std::vector<std::string>{"position", "title", "decorations:false"}
                                   : std::vector<std::string>{"title", "decorations:false"};
        EXPECT_EQ(window->operations, expected) << c.label;
    }
}

// With multi-account on, the directory is named by account_multi_label, or by the web view's own
// label when that is empty, as in the first call. One "data_directory" line is printed per window
// that uses a directory, so "abc" appears twice though made once. With multi-account off the
// account label is ignored.
TEST_F(RemoteWindow, AccountDirectoriesAreSharedByAccountLabel) {
    start();
    testing::internal::CaptureStdout();
    auto first = open(webview("abc"), "search", true);
    auto second = open(webview("mail", {{"account_multi_label", "abc"}}), "work", true);
    auto own = open(webview("news", {{"account_multi_label", "Work Account"}}), "work", true);
    auto without = open(webview("plain", {{"account_multi_label", "abc"}}), "work", false);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(first.resolved) << first.message;
    ASSERT_TRUE(second.resolved) << second.message;
    ASSERT_TRUE(own.resolved) << own.message;
    ASSERT_TRUE(without.resolved) << without.message;

    fs::path abc = app_data() / "abc";
    EXPECT_TRUE(fs::is_directory(abc));
    EXPECT_TRUE(fs::is_directory(app_data() / "Work Account"));
    EXPECT_EQ(out, "data_directory: " + abc.string() + "\ndata_directory: " + abc.string() +
                       "\ndata_directory: " + (app_data() / "Work Account").string() + "\n");
    EXPECT_EQ(backend().webview("qd-search-abc_main")->options.data_directory, abc);
    EXPECT_EQ(backend().webview("qd-work-mail_main")->options.data_directory, abc);
    // Only the content web view gets the account's directory.
    EXPECT_TRUE(backend().webview("qd-work-mail_toolbar")->options.data_directory.empty());
    EXPECT_TRUE(backend().webview("qd-work-plain_main")->options.data_directory.empty());
    // An existing directory is taken as it is.
    host_test::write_file(abc / "Cookies", "kept");
    ASSERT_TRUE(open(webview("again", {{"account_multi_label", "abc"}}), "search", true).resolved);
    EXPECT_TRUE(fs::exists(abc / "Cookies"));
}

// Names with a separator, absolute paths, "." and ".." are refused. The last three cases leave the
// account empty, so the web view label is the name checked, and "..", "." and "" fail the same
// way. No refusal prints a line.
TEST_F(RemoteWindow, AccountNamesThatAreNotOneDirectoryAreRefusedBeforeAnyWindow) {
    start();
    struct Case {
        std::string label;
        std::string account;
    } cases[] = {
        {"ok", "../x"}, {"ok", "a\\b"}, {"ok", "a/b"}, {"ok", "/tmp/x"}, {"ok", "."},
        {"ok", ".."},   {"..", ""},     {".", ""},     {"", ""},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        auto answer = open(webview(c.label, {{"account_multi_label", c.account}}), "search", true);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(answer.resolved) << "\"" << c.account << "\"";
        EXPECT_NE(answer.message.find("browsing data directory"), std::string::npos) << answer.message;
        EXPECT_EQ(out, "");
    }
    // After all nine refusals only the configured window "main" exists.
    EXPECT_EQ(backend().window_labels(), std::vector<std::string>{"main"});
    // Nothing was made anywhere: not under the data home, not beside it.
    EXPECT_FALSE(fs::exists(data_home()));
    // The root holds only "resources", so a name such as "../x" made nothing beside the data home
    // either.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_.path()), fs::directory_iterator()), 1);  // resources

    // Spaces, inner dots, a leading ".." followed by more characters and non-ASCII text all count
    // as plain names. The NUL case is built with explicit length 3, since a C string literal would
    // end at the NUL.
    for (const char* name : {"abc", "Work Account", "a.b", "..a", "日本"}) EXPECT_TRUE(quenda::is_plain_directory_name(name)) << name;
    EXPECT_FALSE(quenda::is_plain_directory_name(std::string("a\0b", 3)));
}

// The window is created at scale 1.5, so a physical 900 by 1200 is 600 by 800 logical: the toolbar
// gets 600 by 40 and the content 600 by 800 − 40 = 760.
TEST_F(RemoteWindow, LayoutFollowsResizesWithTheScaleFactorReadAtCreation) {
    start(1.5);
    ASSERT_TRUE(open(webview("google")).resolved);
    const std::string window = "qd-search-google";
    auto sizes = [&] {
        return std::make_pair(backend().webview(window + "_toolbar")->size, backend().webview(window + "_main")->size);
    };

    backend().resize_window(window, {900, 1200});
    EXPECT_EQ(sizes().first, (LogicalSize{600, 40}));
    EXPECT_EQ(sizes().second, (LogicalSize{600, 760}));

    // Moved to a screen with another scale factor: still divided by 1.5.
    backend().set_scale_factor(window, 2.0);
    backend().resize_window(window, {450, 90});
    // 450 by 90 divided by 1.5 is 300 by 60, leaving the content 60 − 40 = 20; dividing by 2.0
    // would have given 225 by 45.
    EXPECT_EQ(sizes().first, (LogicalSize{300, 40}));
    EXPECT_EQ(sizes().second, (LogicalSize{300, 20}));

    // Smaller than the toolbar: the content is asked for a negative height.
    backend().resize_window(window, {300, 30});
    // 300 by 30 over 1.5 is 200 by 20, so the content asks for 20 − 40 = −20.
    EXPECT_EQ(sizes().second, (LogicalSize{200, -20}));

    // Positions are never touched.
    EXPECT_EQ(backend().webview(window + "_toolbar")->position, (LogicalPosition{0, 0}));
    EXPECT_EQ(backend().webview(window + "_main")->position, (LogicalPosition{0, 40}));
    // Other windows are not affected.
    ASSERT_TRUE(open(webview("other")).resolved);
    backend().resize_window(window, {1500, 1500});
    // The second window keeps its creation size, 375 by 627, although the first was resized after
    // it opened.
    EXPECT_EQ(backend().webview("qd-search-other_main")->size, (LogicalSize{375, 627}));
}

// The repeated label makes the second call fail at window creation; against the snapshot copied
// before it, title, operations, web views and address of the first window stay the same, though
// the second record differs in title, position and URL.
TEST_F(RemoteWindow, TheSameWebappTwiceFailsAndLeavesTheFirstWindowAlone) {
    start();
    ASSERT_TRUE(open(webview("google")).resolved);
    auto before = *backend().window("qd-search-google");
    auto second = open(webview("google", {{"title", "Other"}, {"x", 10}, {"y", 10}, {"url", "https://example.com"}}));
    EXPECT_FALSE(second.resolved);
    EXPECT_NE(second.message.find("creating the window"), std::string::npos) << second.message;
    auto after = *backend().window("qd-search-google");
    EXPECT_EQ(after.title, "Google");
    EXPECT_EQ(after.operations, before.operations);
    EXPECT_EQ(after.webviews, before.webviews);
    EXPECT_EQ(std::get<platform::Url>(backend().webview("qd-search-google_main")->options.address).href(),
              href("https://www.google.com"));
    // A label the platform does not accept fails at the same step.
    auto spaced = open(webview("with space"));
    // The window label becomes "qd-search-with space", and the space is what the platform refuses.
    EXPECT_FALSE(spaced.resolved);
    EXPECT_NE(spaced.message.find("creating the window"), std::string::npos) << spaced.message;
}

// Addresses that do not parse, such as one without a scheme or with a port above 65535, fail at
// "parsing the URL"; those that parse but are not http or https fail at "checking the URL",
// whatever "localhost" appears in their path or fragment. Multi-account is on, so the absent data
// home shows both checks run before the directory is made.
TEST_F(RemoteWindow, ALinkThatIsNoWebAddressIsRefusedBeforeAnyWindow) {
    start();
    struct Case {
        const char* url;
        const char* step;
    } cases[] = {
        {"google", "parsing the URL"},
        {"", "parsing the URL"},
        {"www.google.com", "parsing the URL"},
        {"http://localhost:70000/", "parsing the URL"},
        {"https://[::1/", "parsing the URL"},
        {"file:///etc/passwd#localhost", "checking the URL"},
        {"javascript:alert(1)//localhost", "checking the URL"},
        {"data:text/html,<b>hi</b>", "checking the URL"},
        {"ftp://localhost/", "checking the URL"},
        {"about:blank", "checking the URL"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        auto answer = open(webview("bad", {{"url", c.url}, {"y", 50}}), "search", true);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(answer.resolved) << c.url;
        EXPECT_NE(answer.message.find(c.step), std::string::npos) << c.url << ": " << answer.message;
        // Nothing was made: no window, no data directory, no line about one.
        EXPECT_EQ(backend().window_labels(), std::vector<std::string>{"main"}) << c.url;
        EXPECT_FALSE(fs::exists(data_home())) << c.url;
        EXPECT_EQ(out, "") << c.url;
    }
    // Web addresses in any spelling of their scheme still open.
    for (const char* url : {"HTTPS://Example.com/a", "http://localhost:8080/"}) {
        // The label takes the address's first character, so the two cases become "okH" and "okh";
        // "HTTPS" shows the scheme is matched regardless of case.
        auto answer = open(webview(std::string("ok") + url[0], {{"url", url}}));
        ASSERT_TRUE(answer.resolved) << url << ": " << answer.message;
        EXPECT_EQ(backend().window(std::string("qd-search-ok") + url[0])->webviews.size(), 2u) << url;
    }
}

// The script is checked before both the window and the account directory, which is why
// multi-account is on and the data home must still be absent.
TEST_F(RemoteWindow, APageScriptThatIsMissingOrNotTextStopsBeforeAnyWindow) {
    start();
    fs::path script = resources() / "assets/quenda-script.min.js";
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"missing", [&] { fs::remove(script); }},
        {"not UTF-8", [&] { host_test::write_file(script, std::string("var a = '\xff\xfe';")); }},
        {"a directory", [&] { fs::remove(script); fs::create_directory(script); }},
    };
    for (const auto& c : cases) {
        c.prepare();
        auto answer = open(webview("google"), "search", true);
        EXPECT_FALSE(answer.resolved) << c.what;
        EXPECT_NE(answer.message.find("checking the page script"), std::string::npos) << c.what << ": " << answer.message;
        EXPECT_EQ(backend().window_labels(), std::vector<std::string>{"main"}) << c.what;
        EXPECT_FALSE(fs::exists(data_home())) << c.what;
        // remove_all clears either a file or the directory a case left, so the next prepare starts
        // from nothing.
        fs::remove_all(script);
    }
    // An empty script is still text.
    host_test::write_file(script, "");
    EXPECT_TRUE(open(webview("google")).resolved);
}
