#include "dialog_app.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/app_config.hpp"
#include "core/dialog_test_answers.hpp"
#include "platform/webview.hpp"
#include "platform/window.hpp"
#include "plugins/plugins.hpp"

namespace dialog_tests {

namespace {

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ScopedEnvironment::~ScopedEnvironment() {
    for (const auto& [name, old] : saved_) {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

void ScopedEnvironment::remember(const std::string& name) {
    if (saved_.count(name)) return;
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
}

DialogApp::DialogApp(bool answers) {
    std::string pattern = (fs::temp_directory_path() / "quenda-dialogs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = fs::canonical(pattern);
    home_ = root_ / "home";
    fs::create_directories(documents());
    environment_.set("HOME", home_.string());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        fs::path folder = root_ / "xdg" / variable;
        fs::create_directories(folder);
        environment_.set(variable, folder.string());
    }
    answers_ = root_ / "answers.json";
    queue(Json::array());
    if (answers) environment_.set(platform::test_dialog_answers_variable, answers_.string());
    else environment_.unset(platform::test_dialog_answers_variable);

    platform::headless::TestApp::Options options;
    options.plugins = {plugins::clipboard_plugin(), plugins::dialog_plugin(), plugins::fs_plugin()};
    auto context = platform::headless::test_context();
    context.grants = quenda::grant_table();
    app_ = std::make_unique<platform::headless::TestApp>(std::move(options), std::move(context));
    auto started = app_->started();
    if (!started) throw std::runtime_error("the test application did not start: " + started.error());
    handle_ = *started;
}

DialogApp::~DialogApp() {
    app_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void DialogApp::queue(const Json& answers) { write_file(answers_, answers.dump()); }

Json DialogApp::queued() const { return Json::parse(read_whole(answers_), nullptr, false); }

Json DialogApp::requests() const {
    Json list = Json::array();
    std::istringstream lines(read_whole(fs::path(answers_.string() + ".requests")));
    for (std::string line; std::getline(lines, line);) list.push_back(Json::parse(line, nullptr, false));
    return list;
}

void DialogApp::add_remote_page(const std::string& label) {
    auto window = platform::find_window(handle_, "main");
    ASSERT_TRUE(window);
    platform::ChildWebviewOptions options;
    options.label = label;
    options.address = *platform::Url::parse("https://example.com/");
    ASSERT_TRUE(platform::add_child_webview(*window, options));
}

void DialogApp::add_toolbar_window(const std::string& window_label) {
    platform::WindowOptions window_options;
    window_options.label = window_label;
    window_options.title = window_label;
    auto window = platform::build_window(handle_, window_options);
    ASSERT_TRUE(window) << window.error();
    platform::ChildWebviewOptions options;
    options.label = window_label + "_toolbar";
    options.address = platform::AppPage{"/#/toolbar"};
    ASSERT_TRUE(platform::add_child_webview(*window, options));
}

platform::headless::PageAnswer DialogApp::call(const std::string& command, Json args, const std::string& webview) {
    auto answer = backend().call_from_page(webview, command, std::move(args));
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << command << " was never answered";
        return {};
    }
    return answer.get();
}

Json DialogApp::value(const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump();
    auto answer = call(command, std::move(args), webview);
    EXPECT_TRUE(answer.answer.resolved) << shown << " was rejected: " << answer.answer.message;
    return answer.answer.resolved ? answer.answer.value : Json(nullptr);
}

std::string DialogApp::rejection(const std::string& command, Json args, const std::string& webview) {
    std::string shown = command + " " + args.dump();
    auto answer = call(command, std::move(args), webview);
    EXPECT_FALSE(answer.answer.resolved) << shown << " resolved with " << answer.answer.value.dump();
    return answer.answer.message;
}

bool DialogApp::admitted(const fs::path& path) { return call("fs:exists", {{"path", path.string()}}).answer.resolved; }

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace dialog_tests
