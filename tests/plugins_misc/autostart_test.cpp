// The start-at-login plug-in on a temporary XDG_CONFIG_HOME: the entry it writes, how it reads
// it back, and the quoting of the Exec line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "autostart/desktop_entry.hpp"
#include "headless/headless.hpp"
#include "platform/process.hpp"
#include "plugins/plugins.hpp"
#include "test_support/files.hpp"
#include "test_support/page_app.hpp"
#include "test_support/scoped_environment.hpp"
#include "test_support/temporary_folder.hpp"

namespace fs = std::filesystem;
using platform::Json;
using platform::headless::TestApp;
using test_support::read_file;

namespace {

// Points XDG_CONFIG_HOME at a temporary folder before the application starts, so the plug-in reads
// and writes its entry there.
class Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        config_home_ = folder_.path();
        environment_.set("XDG_CONFIG_HOME", config_home_.string());
        TestApp::Options options;
        options.plugins = {plugins::autostart_plugin(plugins::AutostartLauncher::first_choice, {})};
        app_ = std::make_unique<TestApp>(options, platform::headless::test_context());
        ASSERT_TRUE(app_->started());
    }

    // The application ends before the fixture's members go, while XDG_CONFIG_HOME still names the
    // temporary folder.
    void TearDown() override { app_.reset(); }

    platform::CallAnswer call(const std::string& operation) {
        return test_support::page_call(app_->backend(), "autostart:" + operation, Json::object()).answer;
    }

    // Any answer other than JSON true counts as disabled. A rejected call is recorded without
    // stopping the test.
    bool enabled() {
        auto answer = call("is_enabled");
        EXPECT_TRUE(answer.resolved) << answer.message;
        return answer.value == true;
    }

    // The entry file that the tests expect the plug-in to write under autostart in the config
    // home.
    fs::path entry() const { return config_home_ / "autostart" / "app.quenda.test.app.desktop"; }

    test_support::TemporaryFolder folder_{"quenda-autostart"};
    test_support::ScopedEnvironment environment_;
    fs::path config_home_;
    std::unique_ptr<TestApp> app_;
};

}  // namespace

TEST_F(Autostart, EnableWritesAnEntryThatStartsThisProgramAndDisableRemovesIt) {
    EXPECT_FALSE(enabled());

    ASSERT_TRUE(call("enable").resolved);
    ASSERT_TRUE(fs::exists(entry()));
    std::string text = read_file(entry());
    // rfind from position 0 checks that the text begins with the group header.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nName=Quenda Test\n"), std::string::npos) << text;
    // The Exec value is the running program's path in double quotes, the form desktop_exec_value
    // gives with no arguments.
    EXPECT_NE(text.find("\nExec=\"" + platform::program_path().string() + "\"\n"), std::string::npos) << text;
    EXPECT_TRUE(enabled());

    // Enabling twice keeps one entry.
    ASSERT_TRUE(call("enable").resolved);
    // Counts every entry in the autostart folder: a second enable must not add a file.
    EXPECT_EQ(std::distance(fs::directory_iterator(entry().parent_path()), fs::directory_iterator()), 1);

    ASSERT_TRUE(call("disable").resolved);
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(enabled());
    // Disabling what is not enabled is no failure.
    EXPECT_TRUE(call("disable").resolved);
}

TEST_F(Autostart, AnEntrySwitchedOffWithHiddenCountsAsDisabled) {
    ASSERT_TRUE(call("enable").resolved);
    std::string text = read_file(entry());
    // Appends a Hidden key to the entry's own text. Hidden=true must read as disabled and
    // Hidden=false as enabled.
    std::ofstream(entry(), std::ios::trunc) << text << "Hidden=true\n";
    EXPECT_FALSE(enabled());
    std::ofstream(entry(), std::ios::trunc) << text << "Hidden=false\n";
    EXPECT_TRUE(enabled());
    // Hidden in another group is not the entry's switch.
    std::ofstream(entry(), std::ios::trunc) << text << "[Desktop Action other]\nHidden=true\n";
    EXPECT_TRUE(enabled());
}

TEST_F(Autostart, AFolderThatCannotBeWrittenGivesAnError) {
    // A plain file named autostart takes the folder's place, so the entry cannot be written.
    std::ofstream(config_home_ / "autostart") << "a file where the folder should be";
    auto answer = call("enable");
    EXPECT_FALSE(answer.resolved);
    EXPECT_NE(answer.message.find("autostart"), std::string::npos) << answer.message;
}

TEST(DesktopExecLine, EveryCharacterOfThePathKeepsItsMeaning) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/opt/quenda/quenda", R"("/opt/quenda/quenda")"},
        {"/home/ann/My Apps/quenda", R"("/home/ann/My Apps/quenda")"},
        {"/opt/\"q\"/quenda", R"("/opt/\\"q\\"/quenda")"},
        {"/opt/$HOME/`id`/quenda", R"("/opt/\\$HOME/\\`id\\`/quenda")"},
        {"/opt/back\\slash/quenda", R"("/opt/back\\\\slash/quenda")"},
        {"/opt/100%/quenda %u", R"("/opt/100%%/quenda %%u")"},
        {"/opt/semi;colon|pipe&amp'quote/q", R"("/opt/semi;colon|pipe&amp'quote/q")"},
    };
    for (const auto& [path, exec] : cases) EXPECT_EQ(plugins::desktop_exec_value(path, {}), exec) << path;
    // Each extra argument is quoted on its own, so "a b" stays one argument.
    EXPECT_EQ(plugins::desktop_exec_value("/opt/quenda", {"--hidden", "a b"}), R"("/opt/quenda" "--hidden" "a b")");
}
