#include "plugin_app.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/app_config.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"
#include "plugins/plugins.hpp"

namespace plugin_tests {

namespace {
const char* const xdg_variables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
}

TemporaryHomes::TemporaryHomes() {
    std::string pattern = (fs::temp_directory_path() / "quenda-plugins-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    for (const char* variable : xdg_variables) {
        const char* old = std::getenv(variable);
        saved_[variable] = old ? std::optional<std::string>(old) : std::nullopt;
        std::string name = variable;
        fs::path home = root_ / name.substr(4);  // DATA_HOME, CONFIG_HOME, ...
        fs::create_directories(home);
        ::setenv(variable, home.c_str(), 1);
    }
}

TemporaryHomes::~TemporaryHomes() {
    for (const auto& [variable, old] : saved_) {
        if (old) ::setenv(variable.c_str(), old->c_str(), 1);
        else ::unsetenv(variable.c_str());
    }
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

fs::path TemporaryHomes::data_directory() const { return root_ / "DATA_HOME" / test_identifier; }

PluginApp::PluginApp(bool real_grants) {
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::http_plugin(), plugins::fs_plugin(), plugins::store_plugin()};
    auto context = platform::headless::test_context();
    if (real_grants) context.grants = quenda::grant_table();
    app_ = std::make_unique<platform::headless::TestApp>(std::move(options), std::move(context));
    auto started = app_->started();
    if (!started) throw std::runtime_error("the test application did not start: " + started.error());
    handle_ = *started;
}

PluginApp::~PluginApp() = default;

void PluginApp::add_toolbar_page(const std::string& label) {
    auto window = platform::find_window(handle_, "main");
    ASSERT_TRUE(window);
    platform::ChildWebviewOptions options;
    options.label = label;
    options.address = platform::AppPage{"/#/toolbar"};
    ASSERT_TRUE(platform::add_child_webview(*window, options));
}

void PluginApp::add_remote_page(const std::string& label, const std::string& url) {
    auto window = platform::find_window(handle_, "main");
    ASSERT_TRUE(window);
    auto parsed = platform::Url::parse(url);
    ASSERT_TRUE(parsed) << parsed.error();
    platform::ChildWebviewOptions options;
    options.label = label;
    options.address = *parsed;
    ASSERT_TRUE(platform::add_child_webview(*window, options));
}

platform::headless::PageAnswer wait_answer(std::future<platform::headless::PageAnswer>& answer, const std::string& what) {
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " was never answered";
        return {};
    }
    return answer.get();
}

platform::headless::PageAnswer PluginApp::call(const std::string& command, Json args, const std::string& webview) {
    auto answer = backend().call_from_page(webview, command, std::move(args));
    return wait_answer(answer, command);
}

Json PluginApp::value(const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump();
    auto answer = call(command, std::move(args), webview);
    EXPECT_TRUE(answer.answer.resolved) << shown << " was rejected: " << answer.answer.message;
    return answer.answer.resolved ? answer.answer.value : Json(nullptr);
}

std::string PluginApp::rejection(const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump();
    auto answer = call(command, std::move(args), webview);
    EXPECT_FALSE(answer.answer.resolved) << shown << " resolved with " << answer.answer.value.dump();
    return answer.answer.message;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace plugin_tests
