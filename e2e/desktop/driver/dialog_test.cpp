// The dialog and clipboard plug-ins on the desktop backend, in the program's own host: a real
// GTK file chooser answered by typing, message dialogs answered by keys, the system clipboard
// shared with another program (xclip), and the test setting that answers dialogs without
// showing them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "desktop_session.hpp"
#include "session_checks.hpp"
#include "test_support/wait_until.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class DialogDesktopTest : public ::testing::Test {
protected:
    void start(std::map<std::string, std::string> env = {}) {
        session = std::make_unique<DesktopSession>(DesktopSession::Options{E2E_HOST, {}, std::move(env)});
        ASSERT_TRUE(session_ready(*session));
    }

    void TearDown() override {
        if (session) screenshot_test(*session, "dialog");
    }

    PageResult invoke(const std::string& command, const Json& args) { return session->run("main", invoke_script(command, args)); }

    // Starts a call whose answer comes later (a dialog waits for a person); `await_call` collects it.
    void begin_call(const std::string& name, const std::string& command, const Json& args) {
        auto begun = session->run("main", "window.__calls = window.__calls || {}; window.__calls[" + Json(name).dump() +
                                              "] = window.__QUENDA__.invoke(" + Json(command).dump() + ", " + args.dump() +
                                              ").then((value) => ({value}), (error) => ({error: String(error)})); return true;");
        ASSERT_TRUE(begun.ok) << begun.error;
    }
    Json await_call(const std::string& name) {
        auto result = session->run("main", "return await window.__calls[" + Json(name).dump() + "];");
        EXPECT_TRUE(result.ok) << result.error;
        return result.value;
    }

    std::optional<WindowFacts> wait_window(const std::string& title) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (auto facts = find_window(session->display(), title); facts && facts->mapped) return facts;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    // Keys go to the dialog: there is no window manager to give it the focus.
    void keys_to(const WindowFacts& window, const std::string& xdotool_arguments) {
        session->run_on_display("xdotool windowfocus --sync " + std::to_string(window.id));
        session->run_on_display("xdotool " + xdotool_arguments);
    }

    std::unique_ptr<DesktopSession> session;
};

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(DialogDesktopTest, ARealFileChooserPicksTheTypedFileAndTheScopeAdmitsItAtOnce) {
    start();
    const fs::path board = session->home() / "Documents" / "board.json";
    write_text(board, "{\"groups\": []}");
    auto before = invoke("fs:read_text_file", {{"path", board.string()}});
    EXPECT_FALSE(before.ok);
    EXPECT_NE(before.error.find("forbidden path"), std::string::npos) << before.error;

    begin_call("pick", "dialog:open", {{"title", "Import board"}, {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}});
    auto chooser = wait_window("Import board");
    ASSERT_TRUE(chooser) << "no file chooser appeared";
    // The page is not held up while the chooser is open.
    EXPECT_EQ(invoke("get_os_type", Json::object()).value, "Windows");
    // The location entry first: a "/" typed into the file list opens it too, but swallows the
    // key that follows while it appears.
    keys_to(*chooser, "key ctrl+l");
    std::this_thread::sleep_for(300ms);
    keys_to(*chooser, "type --delay 20 " + board.string());
    std::this_thread::sleep_for(300ms);
    keys_to(*chooser, "key Return");

    EXPECT_EQ(await_call("pick"), Json({{"value", board.string()}}));
    EXPECT_EQ(invoke("fs:read_text_file", {{"path", board.string()}}).value, "{\"groups\": []}");
    EXPECT_FALSE(invoke("fs:read_text_file", {{"path", (board.parent_path() / "other.json").string()}}).ok);
}

TEST_F(DialogDesktopTest, MessageDialogsAnswerTheButtonChosen) {
    start();
    begin_call("reset", "dialog:confirm", {{"title", "Reset board"}, {"message", "Replace the board?"}, {"kind", "warning"}});
    auto dialog = wait_window("Reset board");
    ASSERT_TRUE(dialog) << "no confirmation dialog appeared";
    keys_to(*dialog, "key Return");  // OK is the default button
    EXPECT_EQ(await_call("reset"), Json({{"value", true}}));

    begin_call("delete", "dialog:ask", {{"title", "Delete group"}, {"message", "Delete it?"}});
    dialog = wait_window("Delete group");
    ASSERT_TRUE(dialog);
    keys_to(*dialog, "key Escape");
    EXPECT_EQ(await_call("delete"), Json({{"value", false}}));
}

TEST_F(DialogDesktopTest, TheClipboardIsSharedWithOtherPrograms) {
    start();
    const std::string link = "https://example.com/?q=搜索";
    ASSERT_TRUE(invoke("clipboard:write_text", {{"text", link}}).ok);
    EXPECT_EQ(session->run_on_display("xclip -selection clipboard -o"), link);

    const fs::path text_file = session->home() / "from-xclip.txt";
    write_text(text_file, "typed elsewhere");
    session->run_on_display("xclip -selection clipboard -i " + text_file.string() + " >/dev/null");
    // xclip takes the selection from a child of its own, a moment after the command returns.
    Json pasted;
    test_support::wait_until([&] {
        pasted = invoke("clipboard:read_text", Json::object()).value;
        return pasted == "typed elsewhere";
    });
    EXPECT_EQ(pasted, "typed elsewhere");
    EXPECT_EQ(invoke("clipboard:read_image", Json::object()).value, nullptr);

    // An image written by the page is a PNG for other programs, and comes back pixel for pixel.
    const Json image = {{"width", 2}, {"height", 1}, {"rgba", "/wAA/wCAAP8="}};  // red, green
    ASSERT_TRUE(invoke("clipboard:write_image", {{"image", image}}).ok);
    const std::string png = session->run_on_display("xclip -selection clipboard -t image/png -o");
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(invoke("clipboard:read_image", Json::object()).value, image);

    ASSERT_TRUE(invoke("clipboard:clear", Json::object()).ok);
    EXPECT_EQ(invoke("clipboard:read_text", Json::object()).value, nullptr);
}

TEST_F(DialogDesktopTest, TheTestSettingAnswersDialogsWithoutShowingThem) {
    const fs::path answers = fs::temp_directory_path() / ("quenda-dialog-answers-" + std::to_string(::getpid()) + ".json");
    write_text(answers, "[]");
    start({{"QUENDA_TEST_DIALOG_ANSWERS", answers.string()}});
    // Each dialog reads the queue when it opens, so it may be filled once the program runs.
    const fs::path target = session->home() / "Documents" / "Quenda_1.json";
    fs::create_directories(target.parent_path());
    write_text(answers, Json::array({{{"dialog", "save"}, {"answer", target.string()}}}).dump());

    auto saved = invoke("dialog:save", {{"title", "Export board"}, {"defaultPath", "Quenda_1.json"}});
    EXPECT_EQ(saved.value, target.string()) << saved.error;
    EXPECT_FALSE(find_window(session->display(), "Export board"));
    auto written = invoke("fs:write_text_file", {{"path", target.string()}, {"contents", "{}"}});
    EXPECT_TRUE(written.ok) << written.error;
    EXPECT_NE(session->error_output().find("dialogs are answered from " + answers.string()), std::string::npos);

    std::error_code ignored;
    fs::remove(answers, ignored);
    fs::remove(answers.string() + ".requests", ignored);
}

}  // namespace
}  // namespace e2e
