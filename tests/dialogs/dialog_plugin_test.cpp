// The dialog plug-in: what a pick adds to the file scope (and only after the pick), what each
// dialog answers, which arguments it refuses, and who may call it at all.

#include <gtest/gtest.h>

#include "dialog_app.hpp"

using namespace dialog_tests;

namespace {

class DialogPlugin : public ::testing::Test {
protected:
    DialogApp app;
};

TEST_F(DialogPlugin, AFilePickedInOpenIsAdmittedExactlyAndOnlyAfterThePick) {
    const fs::path board = app.documents() / "board.json";
    const fs::path sibling = app.documents() / "other.json";
    write_file(board, "{\"groups\": []}");
    write_file(sibling, "{}");
    EXPECT_EQ(app.rejection("fs:read_text_file", {{"path", board.string()}}), "forbidden path: " + board.string());

    app.queue(Json::array({{{"dialog", "open"}, {"answer", {board.string()}}}}));
    Json picked = app.value("dialog:open", {{"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}});
    // The page uses the path at once: the scope already holds it when the answer arrives.
    EXPECT_EQ(picked, board.string());
    EXPECT_EQ(app.value("fs:read_text_file", {{"path", board.string()}}), "{\"groups\": []}");
    EXPECT_FALSE(app.admitted(sibling));
    EXPECT_FALSE(app.admitted(app.documents())) << "a picked file does not open its folder";
    EXPECT_EQ(app.queued(), Json::array()) << "the answer is taken from the queue";
}

TEST_F(DialogPlugin, EveryFileOfAMultiplePickIsAdmittedAndTheAnswerIsAList) {
    const fs::path a = app.documents() / "a.json", b = app.home() / "Desktop" / "b.json", c = app.documents() / "c.json";
    for (const auto& file : {a, b, c}) write_file(file, "x");
    app.queue(Json::array({{{"dialog", "open"}, {"answer", {a.string(), b.string()}}},
                           {{"dialog", "open"}, {"answer", {c.string()}}}}));

    EXPECT_EQ(app.value("dialog:open", {{"multiple", true}}), Json({a.string(), b.string()}));
    EXPECT_TRUE(app.admitted(a));
    EXPECT_TRUE(app.admitted(b));
    EXPECT_FALSE(app.admitted(c));
    // One file picked in a multiple dialog is still a list.
    EXPECT_EQ(app.value("dialog:open", {{"multiple", true}}), Json({c.string()}));
    EXPECT_TRUE(app.admitted(c));
}

TEST_F(DialogPlugin, AFolderPickAdmitsItsChildrenAndWithRecursionEverythingBelow) {
    const fs::path plain = app.home() / "Backups", deep = app.home() / "Archive";
    for (const auto& folder : {plain, deep}) {
        write_file(folder / "child.json", "1");
        write_file(folder / "sub" / "grandchild.json", "2");
    }
    EXPECT_FALSE(app.admitted(plain / "child.json"));

    app.queue(Json::array({{{"dialog", "open"}, {"answer", plain.string()}},
                           {{"dialog", "open"}, {"answer", deep.string()}}}));
    EXPECT_EQ(app.value("dialog:open", {{"directory", true}}), plain.string());
    EXPECT_EQ(app.value("dialog:open", {{"directory", true}, {"recursive", true}}), deep.string());

    struct Case {
        fs::path path;
        bool admitted;
    } cases[] = {
        {plain, true},
        {plain / "child.json", true},
        {plain / "new-backup.json", true},  // a file yet to be written there
        {plain / "sub", true},
        {plain / "sub" / "grandchild.json", false},
        {plain / "sub" / ".." / ".." / "Archive.json", false},
        {app.home(), false},
        {deep / "child.json", true},
        {deep / "sub" / "grandchild.json", true},
        {deep / "sub" / "new" / "later.json", true},
        {deep.string() + "-sibling", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app.admitted(c.path), c.admitted) << c.path;

    // A backup written into the picked folder lands there.
    const fs::path backup = plain / "Quenda_2025-4-9_15-05-07.json";
    EXPECT_EQ(app.value("fs:write_text_file", {{"path", backup.string()}, {"contents", "{}"}}), nullptr);
    EXPECT_TRUE(fs::exists(backup));
}

TEST_F(DialogPlugin, AFileNamedInSaveIsAdmittedForWritingAndNothingElse) {
    const fs::path target = app.documents() / "Quenda_2025-4-9_15-05-07.json";
    app.queue(Json::array({{{"dialog", "save"}, {"answer", target.string()}}}));
    EXPECT_EQ(app.rejection("fs:write_text_file", {{"path", target.string()}, {"contents", "{}"}}),
              "forbidden path: " + target.string());

    Json saved = app.value("dialog:save", {{"defaultPath", target.filename().string()},
                                           {"filters", {{{"name", target.filename().string()}, {"extensions", {"json"}}}}}});
    EXPECT_EQ(saved, target.string());
    EXPECT_EQ(app.value("fs:write_text_file", {{"path", target.string()}, {"contents", "{\n  \"groups\": []\n}"}}), nullptr);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(app.admitted(app.documents() / "other.json"));
}

TEST_F(DialogPlugin, CancelledDialogsAnswerNothingAndAdmitNothing) {
    app.queue(Json::array({
        {{"dialog", "open"}, {"answer", nullptr}},
        {{"dialog", "open"}, {"answer", nullptr}},
        {{"dialog", "save"}, {"answer", nullptr}},
        {{"dialog", "ask"}, {"answer", false}},
        {{"dialog", "confirm"}, {"answer", false}},
    }));
    EXPECT_EQ(app.value("dialog:open", {{"directory", true}}), nullptr);
    EXPECT_EQ(app.value("dialog:open", {{"multiple", true}}), nullptr);
    EXPECT_EQ(app.value("dialog:save", {{"defaultPath", "board.json"}}), nullptr);
    EXPECT_EQ(app.value("dialog:ask", {{"message", "Delete?"}}), false);
    EXPECT_EQ(app.value("dialog:confirm", {{"message", "Reset?"}}), false);
    EXPECT_EQ(app.queued(), Json::array());
    EXPECT_FALSE(app.admitted(app.documents() / "board.json"));
}

TEST_F(DialogPlugin, MessageAskAndConfirmShowThePagesTextsAndAnswer) {
    app.add_toolbar_window("qd-search-site");
    app.queue(Json::array({
        {{"dialog", "message"}},
        {{"dialog", "ask"}, {"answer", true}},
        {{"dialog", "confirm"}, {"answer", true}},
    }));
    EXPECT_EQ(app.value("dialog:message", {{"message", "Saved"}, {"title", "Export"}, {"kind", "info"}}), nullptr);
    EXPECT_EQ(app.value("dialog:ask", {{"message", "Keep it?"}, {"kind", "warning"}, {"okLabel", "Keep"}, {"cancelLabel", "Drop"}}),
              true);
    EXPECT_EQ(app.value("dialog:confirm", {{"message", "Delete group?"}, {"title", "deleteGroup"}, {"kind", "error"}},
                        "qd-search-site_toolbar"),
              true);

    Json seen = app.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Json({{"dialog", "message"}, {"window", "main"}, {"title", "Export"}, {"message", "Saved"},
                             {"kind", "info"}, {"okLabel", ""}, {"cancelLabel", ""}}));
    EXPECT_EQ(seen[1]["okLabel"], "Keep");
    EXPECT_EQ(seen[1]["cancelLabel"], "Drop");
    EXPECT_EQ(seen[1]["kind"], "warning");
    // A toolbar page's dialog belongs to its own webapp window.
    EXPECT_EQ(seen[2]["window"], "qd-search-site");
    EXPECT_EQ(seen[2]["kind"], "error");
}

TEST_F(DialogPlugin, FileDialogsReceiveTheTitleStartAndFiltersThePageGave) {
    app.queue(Json::array({{{"dialog", "open"}, {"answer", nullptr}}, {{"dialog", "save"}, {"answer", nullptr}}}));
    app.value("dialog:open", {{"title", "Import"},
                              {"defaultPath", app.documents().string()},
                              {"filters", {{{"name", "JSON"}, {"extensions", {"json", ".JSON"}}}, {{"name", "All"}, {"extensions", {"*"}}}}},
                              {"multiple", false},
                              {"directory", false}});
    app.value("dialog:save", {{"defaultPath", "Quenda_1.json"}, {"multiple", true}});
    Json seen = app.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Json({{"dialog", "open"},
                             {"window", "main"},
                             {"title", "Import"},
                             {"defaultPath", app.documents().string()},
                             {"filters", {{{"name", "JSON"}, {"extensions", {"json", "JSON"}}}, {{"name", "All"}, {"extensions", {"*"}}}}},
                             {"multiple", false},
                             {"directory", false}}));
    // Save picks one file whatever the page says.
    EXPECT_EQ(seen[1]["dialog"], "save");
    EXPECT_EQ(seen[1]["defaultPath"], "Quenda_1.json");
    EXPECT_EQ(seen[1]["multiple"], false);
}

TEST_F(DialogPlugin, BadArgumentsAreRefusedBeforeAnyDialogShows) {
    app.queue(Json::array({{{"dialog", "open"}, {"answer", nullptr}}}));
    struct Case {
        std::string command;
        Json args;
        std::string rejection;
    } cases[] = {
        {"dialog:open", {{"multiple", "yes"}},
         "invalid args `multiple` for command `dialog:open`: invalid type: string \"yes\", expected a boolean"},
        {"dialog:open", {{"directory", 1}},
         "invalid args `directory` for command `dialog:open`: invalid type: integer `1`, expected a boolean"},
        {"dialog:open", {{"title", 5}}, "invalid args `title` for command `dialog:open`: invalid type: integer `5`, expected a string"},
        {"dialog:open", {{"filters", "json"}},
         "invalid args `filters` for command `dialog:open`: invalid type: string \"json\", expected a sequence of filters"},
        {"dialog:open", {{"filters", {{{"name", "JSON"}}}}},
         "invalid args `filters` for command `dialog:open`: invalid filter {\"name\":\"JSON\"}, expected {name: string, extensions: [string]}"},
        {"dialog:save", {{"filters", {{{"name", "Any"}, {"extensions", {"*.json"}}}}}},
         "invalid args `filters` for command `dialog:save`: invalid extension \"*.json\" in filter Any, expected a file ending such as \"json\", or \"*\""},
        {"dialog:save", {{"filters", {{{"name", "None"}, {"extensions", Json::array()}}}}},
         "invalid args `filters` for command `dialog:save`: filter None names no extension"},
        {"dialog:save", {{"defaultPath", {"a"}}},
         "invalid args `defaultPath` for command `dialog:save`: invalid type: sequence, expected a string"},
        {"dialog:message", Json::object(), "invalid args `message` for command `dialog:message`: command dialog:message missing required key message"},
        {"dialog:ask", {{"message", "?"}, {"kind", "fatal"}},
         "invalid args `kind` for command `dialog:ask`: invalid value: string \"fatal\", expected \"info\", \"warning\" or \"error\""},
        {"dialog:confirm", {{"message", "?"}, {"okLabel", false}},
         "invalid args `okLabel` for command `dialog:confirm`: invalid type: boolean `false`, expected a string"},
        {"dialog:open", {{"directory", true}, {"remember", "../backup"}},
         "invalid args `remember` for command `dialog:open`: invalid value: expected 1 to 64 letters, digits, \"-\" and \"_\""},
        {"dialog:open", {{"remember", "backupDir"}},
         "invalid args `remember` for command `dialog:open`: invalid value: only a single folder pick is remembered"},
        {"dialog:open", {{"directory", true}, {"multiple", true}, {"remember", "backupDir"}},
         "invalid args `remember` for command `dialog:open`: invalid value: only a single folder pick is remembered"},
    };
    for (const auto& c : cases) EXPECT_EQ(app.rejection(c.command, c.args), c.rejection) << c.command << " " << c.args.dump();
    EXPECT_EQ(app.queued().size(), 1u) << "no dialog was shown, so no answer was taken";
    EXPECT_EQ(app.requests(), Json::array());
}

TEST_F(DialogPlugin, AFolderPickedToBeRememberedStaysAdmittedAcrossRestarts) {
    const fs::path backups = app.home() / "Backups", archive = app.home() / "Archive", once = app.home() / "Once";
    for (const auto& folder : {backups, archive, once}) fs::create_directories(folder);
    app.queue(Json::array({{{"dialog", "open"}, {"answer", backups.string()}},
                           {{"dialog", "open"}, {"answer", once.string()}}}));
    EXPECT_EQ(app.value("dialog:open", {{"directory", true}, {"remember", "backupDir"}}), backups.string());
    EXPECT_EQ(app.value("dialog:open", {{"directory", true}}), once.string());

    app.restart();
    // A backup written after the restart lands in the remembered folder; the other pick was for
    // one run only.
    const fs::path backup = backups / "Quenda_2025-4-9_15-05-07.json";
    EXPECT_EQ(app.value("fs:write_text_file", {{"path", backup.string()}, {"contents", "{}"}}), nullptr);
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_FALSE(app.admitted(once / "x.json"));
    EXPECT_FALSE(app.admitted(backups / "sub" / "deeper.json"));

    // A new pick under the same name replaces the folder.
    app.queue(Json::array({{{"dialog", "open"}, {"answer", archive.string()}}}));
    EXPECT_EQ(app.value("dialog:open", {{"directory", true}, {"recursive", true}, {"remember", "backupDir"}}), archive.string());
    app.restart();
    EXPECT_FALSE(app.admitted(backups / "x.json"));
    EXPECT_TRUE(app.admitted(archive / "sub" / "deeper.json"));
}

TEST_F(DialogPlugin, PagesCannotWriteTheListOfRememberedFolders) {
    const fs::path data = app.home().parent_path() / "xdg" / "XDG_DATA_HOME" / platform::headless::test_context().config.identifier;
    const fs::path list = data / "file-scope" / "remembered-folders.json";
    const Json forged = {{"folders", {{"backupDir", {{"path", app.home().string()}, {"recursive", true}}}}}};
    fs::create_directories(data);
    // The data directory's own files are the pages', the list below it is not.
    EXPECT_EQ(app.value("fs:write_text_file", {{"path", (data / "notes.json").string()}, {"contents", "{}"}}), nullptr);
    // The page may make the list's folder (a child of the data directory), not write into it.
    EXPECT_EQ(app.value("fs:mkdir", {{"path", list.parent_path().string()}, {"options", {{"recursive", true}}}}), nullptr);
    EXPECT_EQ(app.rejection("fs:write_text_file", {{"path", list.string()}, {"contents", forged.dump()}}),
              "forbidden path: " + list.string());
    EXPECT_FALSE(fs::exists(list));

    // A list that is damaged, or names what is no folder, admits nothing and starts nothing wrong.
    for (const std::string& text : {std::string("not json"), forged.dump().substr(0, 20),
                                     Json{{"folders", {{"x", {{"path", "relative/dir"}}}, {"../y", {{"path", "/"}}}}}}.dump()}) {
        write_file(list, text);
        app.restart();
        EXPECT_FALSE(app.admitted(app.documents() / "a.json")) << text;
        EXPECT_FALSE(app.admitted(fs::path("/etc/hostname"))) << text;
    }
}

TEST_F(DialogPlugin, RemotePagesCannotShowDialogs) {
    app.add_remote_page("site");
    const fs::path secret = app.documents() / "secret.txt";
    write_file(secret, "secret");
    app.queue(Json::array({{{"dialog", "open"}, {"answer", secret.string()}}}));
    for (const char* command : {"dialog:open", "dialog:save", "dialog:message", "dialog:ask", "dialog:confirm"}) {
        auto answer = app.call(command, {{"message", "hi"}}, "site");
        EXPECT_FALSE(answer.answer.resolved) << command;
        EXPECT_NE(answer.answer.message.find("not allowed"), std::string::npos) << answer.answer.message;
    }
    EXPECT_EQ(app.queued().size(), 1u);
    EXPECT_FALSE(app.admitted(secret));
}

// The test setting picks only what the test names, and refuses what it cannot answer.
TEST_F(DialogPlugin, TestAnswersThatDoNotFitTheDialogFailItAndAdmitNothing) {
    const fs::path a = app.documents() / "a.json", b = app.documents() / "b.json";
    struct Case {
        Json queue;
        std::string command;
        Json args;
        std::string rejection;
    } cases[] = {
        {Json::array(), "dialog:open", Json::object(), "no test answer is queued for this open dialog in "},
        {Json::array({{{"dialog", "save"}, {"answer", a.string()}}}), "dialog:open", Json::object(),
         "the next test answer in "},
        {Json::array({{{"dialog", "open"}, {"answer", {a.string(), b.string()}}}}), "dialog:open", Json::object(),
         "test answer for the open dialog: 2 paths for a dialog that picks one"},
        {Json::array({{{"dialog", "save"}, {"answer", "board.json"}}}), "dialog:save", Json::object(),
         "test answer for the save dialog: not an absolute path: board.json"},
        {Json::array({{{"dialog", "save"}, {"answer", {a.string()}}}}), "dialog:save", Json::object(),
         "test answer for the save dialog: a path must be a string"},
        {Json::array({{{"dialog", "confirm"}, {"answer", "yes"}}}), "dialog:confirm", {{"message", "?"}},
         "test answer for the confirm dialog: the answer must be true or false"},
    };
    for (const auto& c : cases) {
        app.queue(c.queue);
        std::string refused = app.rejection(c.command, c.args);
        EXPECT_EQ(refused.rfind(c.rejection, 0), 0u) << refused;
        EXPECT_EQ(app.queued(), c.queue) << "a failed dialog leaves the queue as it was";
    }
    EXPECT_FALSE(app.admitted(a));
    EXPECT_FALSE(app.admitted(b));
}

TEST(DialogPluginWithoutAnswers, DialogsFailClearlyWhenNoOneCanAnswerThem) {
    DialogApp app(false);
    EXPECT_EQ(app.rejection("dialog:open", Json::object()),
              "no one can answer a dialog here: set QUENDA_TEST_DIALOG_ANSWERS to a file of queued answers");
    EXPECT_EQ(app.rejection("dialog:confirm", {{"message", "?"}}),
              "no one can answer a dialog here: set QUENDA_TEST_DIALOG_ANSWERS to a file of queued answers");
}

}  // namespace
