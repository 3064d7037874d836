/*
 * Sets up each tray test in a private temporary folder: a resource directory with a copy of the
 * real ICO icon, a PNG copied outside every readable folder, and HOME and the XDG directories
 * pointed below the folder. SetUp then starts a headless application with the program's
 * configuration and grants, creates its data directory, and opens a second own window and a webapp
 * window whose child web view loads a remote page. The call helpers forward to the page-call
 * helpers with that application's backend, acting as the named web view. TearDown stops the
 * application before deleting the folder it uses.
 */
#include "tray_app.hpp"

#include <fstream>
#include <iterator>

#include "config/app_config.hpp"
#include "platform/paths.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"
#include "test_support/page_app.hpp"

namespace tray_test {

namespace fs = std::filesystem;

void TrayApp::SetUp() {
    folder_ = std::make_unique<test_support::TemporaryFolder>("quenda-tray");
    root_ = folder_->path();
    resources_ = root_ / "program";
    fs::create_directories(resources_ / "icons");
    icon_ = resources_ / "icons" / "icon.ico";
    fs::copy_file(fs::path(QUENDA_SOURCE_DIR) / "assets/icons/icon.ico", icon_);
    logo_ = fs::path(QUENDA_SOURCE_DIR) / "config/logo/quenda-logo.png";
    fs::create_directories(root_ / "outside");
    outside_ = root_ / "outside" / "secret.png";
    fs::copy_file(logo_, outside_);
    // Set before the application is made below, so the application sees these directories from its
    // start.
    environment_.set("HOME", (root_ / "home").string());
    environment_.set("XDG_DATA_HOME", (root_ / "home/data").string());
    environment_.set("XDG_CONFIG_HOME", (root_ / "home/config").string());
    environment_.set("XDG_CACHE_HOME", (root_ / "home/cache").string());
    environment_.set("XDG_STATE_HOME", (root_ / "home/state").string());

    auto config = quenda::app_config();
    ASSERT_TRUE(config);
    platform::AppContext context;
    context.config = std::move(*config);
    context.grants = quenda::grant_table();
    platform::headless::TestApp::Options options;
    options.resource_directory = resources_;
    app_ = std::make_unique<platform::headless::TestApp>(options, std::move(context));
    auto started = app_->started();
    ASSERT_TRUE(started) << started.error();
    handle_ = *started;
    auto data = platform::app_data_directory(handle_);
    ASSERT_TRUE(data);
    data_dir_ = *data;
    // Created here so tests can write into it at once; create_directories does nothing if it
    // already exists.
    fs::create_directories(data_dir_);

    // Another own page, and a webapp window whose content is a remote site.
    platform::WindowOptions other;
    other.label = "other";
    other.title = "Other";
    other.page = "index.html";
    ASSERT_TRUE(platform::build_window(handle_, other));
    platform::WindowOptions webapp;
    webapp.label = "qd-search-site";
    webapp.title = "Site";
    // The webapp window and its child "qd-search-site_main" are the web view that the remote-page
    // test calls from; the child loads an https site, not an own page.
    auto window = platform::build_window(handle_, webapp);
    ASSERT_TRUE(window);
    platform::ChildWebviewOptions content;
    content.label = "qd-search-site_main";
    auto site = platform::Url::parse("https://example.com/");
    ASSERT_TRUE(site);
    content.address = *site;
    ASSERT_TRUE(platform::add_child_webview(*window, content));
}

void TrayApp::TearDown() {
    // The application is reset first, so it stops using the folder before the folder is removed;
    // the environment is restored later, when the fixture itself is destroyed.
    app_.reset();
    folder_.reset();
}

// Gives the raw answer, accepted or rejected, for tests that look at either.
platform::CallAnswer TrayApp::call(const std::string& command, Json args, const std::string& webview) {
    return test_support::page_call(app_->backend(), command, std::move(args), webview).answer;
}

Json TrayApp::value(const std::string& command, Json args, const std::string& webview) {
    return test_support::page_value(app_->backend(), command, std::move(args), webview);
}

std::string TrayApp::refusal(const std::string& command, Json args, const std::string& webview) {
    return test_support::page_rejection(app_->backend(), command, std::move(args), webview);
}

// Makes a MenuItem through the page's own menu:new call; the handler is the channel for picks, so
// a pick of this item reaches listeners of "menu-item-" followed by that channel.
Json TrayApp::item(const std::string& id, const std::string& text, const std::string& webview, const std::string& channel) {
    return value("menu:new", {{"kind", "MenuItem"}, {"options", {{"id", id}, {"text", text}, {"handler", channel}}}},
                 webview);
}

// Reads the whole file as bytes; if the file cannot be opened the stream fails, the iterators meet
// at once, and the vector is empty.
std::vector<std::uint8_t> TrayApp::file_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tray_test
