#include "dialog_app.hpp"

#include <sstream>

#include "config/app_config.hpp"
#include "headless/test_answer_dialogs.hpp"
#include "plugins/plugins.hpp"

namespace dialog_tests {

using test_support::read_file;

DialogApp::DialogApp(bool answers) {
    home_ = root_.path() / "home";
    fs::create_directories(documents());
    environment_.set("HOME", home_.string());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        fs::path folder = root_.path() / "xdg" / variable;
        fs::create_directories(folder);
        environment_.set(variable, folder.string());
    }
    answers_ = root_.path() / "answers.json";
    queue(Json::array());
    if (answers) environment_.set(platform::test_dialog_answers_variable, answers_.string());
    else environment_.unset(platform::test_dialog_answers_variable);
    launch();
}

void DialogApp::launch() {
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::clipboard_plugin(), plugins::dialog_plugin(), plugins::fs_plugin()};
    auto context = platform::headless::test_context();
    context.grants = quenda::grant_table();
    start(std::move(options), std::move(context));
}

// The application goes before its folders and environment.
DialogApp::~DialogApp() { stop(); }

void DialogApp::restart() {
    stop();
    launch();
}

void DialogApp::queue(const Json& answers) { write_file(answers_, answers.dump()); }

Json DialogApp::queued() const { return Json::parse(read_file(answers_), nullptr, false); }

Json DialogApp::requests() const {
    Json list = Json::array();
    std::istringstream lines(read_file(fs::path(answers_.string() + ".requests")));
    for (std::string line; std::getline(lines, line);) list.push_back(Json::parse(line, nullptr, false));
    return list;
}

bool DialogApp::admitted(const fs::path& path) { return call("fs:exists", {{"path", path.string()}}).answer.resolved; }

}  // namespace dialog_tests
