// The store plug-in against its real file: written to disk and read back by a second process,
// one in-memory store per path for every page, atomic saves that survive the process being
// killed at any moment, and corrupt files kept aside.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

#include "plugin_app.hpp"
#include "test_support/child_process.hpp"

using namespace plugin_tests;

namespace {

// Runs the helper program and gives its standard output (without the final line feed).
std::string run_helper(const std::string& arguments, int* exit_code = nullptr) {
    // The command goes through the shell, so arguments are joined by spaces and callers must quote
    // anything the shell would split or expand (see quoted). STORE_HELPER names the helper
    // program.
    std::string command = std::string(STORE_HELPER) + " " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose waits for the helper to end and returns its wait status.
    int status = ::pclose(pipe);
    // If the caller asks for the exit code, a nonzero exit is left for the caller to judge, and a
    // helper ended by a signal reports -1. Otherwise anything but a clean exit with 0 fails the
    // test.
    if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    else EXPECT_EQ(status, 0) << command;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// Single quotes make the shell pass the text as one argument with its double quotes intact, so the
// text "Alt+W" wrapped in double quotes reaches the helper as a JSON string.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Returns only file names, sorted, so tests can compare a folder with a sorted list whatever order
// the directory is iterated in.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// app_ is declared after homes_, so the application is built after the temporary homes exist and
// is destroyed before they are.
class StorePlugin : public ::testing::Test {
protected:
    // Returns the resource id of a new handle on the store for path, opened from the named page.
    Json open(const std::string& path = ".quenda.bin", const std::string& page = "main") {
        return app_->value("store:create_store", {{"path", path}}, page);
    }
    // The relative default path resolves inside the data directory, so this is where a save of
    // open() lands.
    fs::path store_file() const { return homes_.data_directory() / ".quenda.bin"; }

    TemporaryHomes homes_;
    std::unique_ptr<PluginApp> app_ = std::make_unique<PluginApp>();
};

// Sets two keys, checks that nothing reaches disk before save, then checks the file, a second
// process reading it, and a restarted application reading that process's write.
TEST_F(StorePlugin, WhatOneProcessSavesTheNextReadsBack) {
    Json rid = open();
    Json groups = {{"groups", Json::array({{{"id", "search"}, {"name", "search"}, {"webapps", Json::array()}}})},
                   {"runFirst", true},
                   {"version", "1.0.0"}};
    app_->value("store:set", {{"rid", rid}, {"key", "apps"}, {"value", groups}});
    app_->value("store:set", {{"rid", rid}, {"key", "bossKey"}, {"value", "⌥+F"}});
    EXPECT_FALSE(fs::exists(store_file())) << "nothing is written before save";
    auto saved = app_->call("store:save", {{"rid", rid}});
    ASSERT_TRUE(saved.answer.resolved) << saved.answer.message;
    // on_loop_thread tells whether the save's work ran on the event loop thread.
    EXPECT_FALSE(saved.on_loop_thread) << "the disk write must not run on the event loop";

    // The file is a JSON object of the keys, readable by anyone.
    Json on_disk = Json::parse(read_file(store_file()));
    // Only the keys that were set appear. JSON object equality ignores key order.
    EXPECT_EQ(on_disk, (Json{{"apps", groups}, {"bossKey", "⌥+F"}}));

    // A second process opens the same file and sees everything.
    EXPECT_EQ(Json::parse(run_helper(".quenda.bin dump")), on_disk);

    // It writes a key; a restarted application (a new plug-in, nothing in memory) reads it.
    run_helper(".quenda.bin set toggleWebappsKey " + quoted("\"Alt+W\""));
    // The old application is destroyed before the new one is built, so its in-memory store is gone
    // and the reopen must read the file.
    app_.reset();
    app_ = std::make_unique<PluginApp>();
    Json reopened = open();
    // get answers [value, found]. Here found is true because the helper's save put the key on
    // disk.
    EXPECT_EQ(app_->value("store:get", {{"rid", reopened}, {"key", "toggleWebappsKey"}}), Json::array({"Alt+W", true}));
    EXPECT_EQ(app_->value("store:get", {{"rid", reopened}, {"key", "apps"}}), Json::array({groups, true}));
}

// Three handles from two pages, one through store:load, must share one in-memory store.
TEST_F(StorePlugin, EveryPageHoldsTheSameStoreOfAPath) {
    app_->add_toolbar_page();
    Json main_rid = open(".quenda.bin", "main");
    Json toolbar_rid = open(".quenda.bin", "toolbar");
    // "./" spells the same file differently and must still map to the same store.
    Json loaded_rid = app_->value("store:load", {{"path", "./.quenda.bin"}}, "toolbar");
    EXPECT_NE(main_rid, toolbar_rid) << "each open is a handle of its own";
    EXPECT_NE(loaded_rid, toolbar_rid);

    // A write in the toolbar is seen by the main page at once, before any save.
    app_->value("store:set", {{"rid", toolbar_rid}, {"key", "apps"}, {"value", {{"groups", Json::array()}}}}, "toolbar");
    EXPECT_EQ(app_->value("store:get", {{"rid", main_rid}, {"key", "apps"}}, "main"),
              Json::array({{{"groups", Json::array()}}, true}));
    // The delete goes through the store:load handle on the toolbar, and the main page's handle
    // sees the key gone at once.
    app_->value("store:delete", {{"rid", loaded_rid}, {"key", "apps"}}, "toolbar");
    EXPECT_EQ(app_->value("store:has", {{"rid", main_rid}, {"key", "apps"}}), false);

    // Another path is another store.
    Json other = open("other.json");
    app_->value("store:set", {{"rid", other}, {"key", "apps"}, {"value", 1}});
    // 0 because apps was deleted above, and the write to other.json does not touch this store.
    EXPECT_EQ(app_->value("store:length", {{"rid", main_rid}}), 0);
}

// The steps run in order on one store, and each expected answer depends on the steps before it.
TEST_F(StorePlugin, OperationsAnswerWhatThePageModuleExpects) {
    Json rid = open();
    // A step holds the operation without its "store:" prefix, its arguments without rid, and the
    // expected answer. A key set to null answers [null, true], which differs from an absent key's
    // [null, false].
    struct Step {
        const char* operation;
        Json args;
        Json answer;
    } steps[] = {
        {"get", {{"key", "apps"}}, Json::array({nullptr, false})},
        {"set", {{"key", "apps"}, {"value", nullptr}}, nullptr},
        {"get", {{"key", "apps"}}, Json::array({nullptr, true})},
        {"set", {{"key", "b"}, {"value", {1, 2.5, "x"}}}, nullptr},
        {"set", {{"key", "a"}, {"value", false}}, nullptr},
        {"has", {{"key", "a"}}, true},
        {"keys", Json::object(), {"a", "apps", "b"}},
        {"values", Json::object(), Json::array({false, nullptr, {1, 2.5, "x"}})},
        {"entries", Json::object(), Json::array({{"a", false}, {"apps", nullptr}, {"b", {1, 2.5, "x"}}})},
        {"length", Json::object(), 3},
        {"delete", {{"key", "a"}}, true},
        {"delete", {{"key", "a"}}, false},
        {"has", {{"key", "a"}}, false},
        {"clear", Json::object(), nullptr},
        {"length", Json::object(), 0},
        {"set", {{"key", "c"}, {"value", "d"}}, nullptr},
        {"reset", Json::object(), nullptr},
        {"keys", Json::object(), Json::array()},
    };
    // The same rid is added to every step. keys, values and entries come back sorted by key: b is
    // set before a, yet keys answers [a, apps, b].
    for (auto& step : steps) {
        // A copy, so adding rid leaves the table's arguments as they were for the failure message.
        Json args = step.args;
        args["rid"] = rid;
        EXPECT_EQ(app_->value(std::string("store:") + step.operation, args), step.answer)
            << step.operation << " " << step.args.dump();
    }
}

// Parent escapes, absolute paths, an empty path, the folder itself and a trailing slash must all
// be refused.
TEST_F(StorePlugin, RefusesPathsOutsideTheDataDirectoryAndBadArguments) {
    for (const char* path : {"../escape.json", "/etc/passwd", "sub/../../escape.json", "", ".", "sub/..", "a/b/"}) {
        std::string text = app_->rejection("store:create_store", {{"path", path}});
        EXPECT_FALSE(text.empty()) << path;
    }
    // Checks that no escaping path created escape.json in the DATA_HOME folder under the test
    // root.
    EXPECT_FALSE(fs::exists(homes_.root() / "DATA_HOME" / "escape.json"));
    EXPECT_EQ(app_->rejection("store:create_store", Json::object()),
              "invalid args `path` for command `store:create_store`: command store:create_store missing required key path");

    Json rid = open();
    // An id never handed out is looked up and reported by number. -1 fails argument checking
    // before any lookup.
    EXPECT_EQ(app_->rejection("store:get", {{"rid", 999999}, {"key", "x"}}), "store resource 999999 not found");
    EXPECT_NE(app_->rejection("store:get", {{"rid", -1}, {"key", "x"}}).find("expected a resource id"), std::string::npos);
    EXPECT_NE(app_->rejection("store:get", {{"rid", rid}}).find("missing required key key"), std::string::npos);
    EXPECT_NE(app_->rejection("store:set", {{"rid", rid}, {"key", "x"}}).find("missing required key value"),
              std::string::npos);
}

// Checks that a save swaps in a whole new file and that a failed save leaves the last good file in
// place.
TEST_F(StorePlugin, SaveReplacesTheFileWholeAndAFailedSaveKeepsTheOldOne) {
    Json rid = open();
    app_->value("store:set", {{"rid", rid}, {"key", "apps"}, {"value", "old"}});
    app_->value("store:save", {{"rid", rid}});
    const std::string old_text = read_file(store_file());
    // The inode number shows how the file was replaced: a rename over the old file gives a new
    // inode, while rewriting in place would keep the same one.
    struct stat before {};
    ASSERT_EQ(::stat(store_file().c_str(), &before), 0);

    // A save writes a new file and renames it over the old one: a reader never sees half a file.
    app_->value("store:set", {{"rid", rid}, {"key", "apps"}, {"value", "new"}});
    app_->value("store:save", {{"rid", rid}});
    struct stat after {};
    ASSERT_EQ(::stat(store_file().c_str(), &after), 0);
    // A new inode means the file was replaced, not rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(files_in(homes_.data_directory()), std::vector<fs::path>{".quenda.bin"}) << "no temporary file is left";
    const std::string new_text = read_file(store_file());

    // A save that fails midway (the file would grow past what this process may write) leaves the
    // last good file untouched.
    app_->value("store:set", {{"rid", rid}, {"key", "apps"}, {"value", std::string(64 * 1024, 'x')}});
    // The size limit and the SIGXFSZ handling are saved so both can be put back. With SIGXFSZ
    // ignored, a write past the limit fails with an error instead of killing the test process.
    struct rlimit saved_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    auto saved_signal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved_limit;
    // A 4096-byte limit is far below the 65536-character value, so writing the new file fails
    // partway.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // RLIMIT_FSIZE applies to the whole process, so it also binds whichever thread does the write.
    auto failed = app_->call("store:save", {{"rid", rid}});
    ::setrlimit(RLIMIT_FSIZE, &saved_limit);
    ::signal(SIGXFSZ, saved_signal);

    EXPECT_FALSE(failed.answer.resolved) << "a failed save is not reported as success";
    EXPECT_NE(failed.answer.message.find("cannot save"), std::string::npos) << failed.answer.message;
    EXPECT_EQ(read_file(store_file()), new_text);
    EXPECT_NE(new_text, old_text);
    EXPECT_EQ(files_in(homes_.data_directory()), std::vector<fs::path>{".quenda.bin"});

    // The store still holds the value; the next save that can write puts it on disk.
    app_->value("store:save", {{"rid", rid}});
    // 64 * 1024 = 65536 characters: the value held in memory through the failed save now reaches
    // disk.
    EXPECT_EQ(Json::parse(read_file(store_file()))["apps"].get<std::string>().size(), 64u * 1024);
}

// Each unreadable file must be renamed aside with its bytes unchanged, and the store must start
// empty.
TEST_F(StorePlugin, AFileThatCannotBeReadIsMovedAsideAndNeverOverwritten) {
    // Valid JSON nested 100,000 levels deep included: read, it would crash the program at every start.
    const std::string too_deep = "{\"apps\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Cases: truncated JSON, an array, a string, an empty file, invalid UTF-8 bytes, a number too
    // large for a double, and the deep nesting.
    for (const std::string& broken : {std::string("{\"apps\": "), std::string("[1, 2, 3]"), std::string("\"text\""),
                                      std::string(), std::string("\xff\xfe{}"), std::string("{\"apps\": 1e999}"), too_deep}) {
        SCOPED_TRACE(::testing::PrintToString(broken.substr(0, 20)));
        // Each case gets its own homes and application, so an earlier case's moved-aside file does
        // not affect the file count.
        TemporaryHomes homes;
        fs::path file = homes.data_directory() / ".quenda.bin";
        write_file(file, broken);
        PluginApp app;

        ::testing::internal::CaptureStderr();
        Json rid = app.value("store:create_store", {{"path", ".quenda.bin"}});
        std::string diagnostics = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.value("store:length", {{"rid", rid}}), 0) << "the store starts empty";
        EXPECT_NE(diagnostics.find("moved aside"), std::string::npos) << diagnostics;
        if (broken == too_deep) {
            // The diagnostic for the deep case must name the 512-level depth limit.
            EXPECT_NE(diagnostics.find("nested deeper than 512 levels"), std::string::npos) << diagnostics;
        }

        auto files = files_in(homes.data_directory());
        // Exactly one file means the original was moved, not copied.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files[0].string().starts_with(".quenda.bin.corrupt-")) << files[0];
        fs::path aside = homes.data_directory() / files[0];
        // The aside copy keeps the broken bytes exactly.
        EXPECT_EQ(read_file(aside), broken);

        app.value("store:set", {{"rid", rid}, {"key", "apps"}, {"value", {{"groups", Json::array()}}}});
        app.value("store:save", {{"rid", rid}});
        // A save writes a new file under the original name and leaves the aside file alone.
        EXPECT_EQ(read_file(aside), broken) << "the next save leaves the old file alone";
        EXPECT_EQ(Json::parse(read_file(file)), (Json{{"apps", {{"groups", Json::array()}}}}));
    }
}

// The last number a counting helper reported as saved, or `none` when it reported none.
long long last_saved(const std::string& output, long long none) {
    // Reads the helper's output one line at a time.
    std::istringstream lines(output);
    long long last = none;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("saved ") && !lines.eof()) last = std::stoll(line.substr(6));  // whole lines only
    return last;
}

// Runs 50 rounds, each killing a counting helper at a random moment and checking that the file on
// disk is whole.
TEST_F(StorePlugin, AProcessKilledAtAnyMomentLeavesAWholeFileWithItsLastSavedValueOrTheNext) {
    // The seed goes into the trace so a failing run can be replayed with the same pauses.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Pauses of 0 to 15 ms spread the kills over different points of the set and save cycle.
    std::uniform_int_distribution<int> pause_us(0, 15'000);
    // acknowledged carries over between rounds, because each helper counts on from what the file
    // holds.
    long long acknowledged = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        // Counts on from what the file holds, saving after every step, until it is killed.
        test_support::ChildProcess saver({{STORE_HELPER, ".quenda.bin", "count", "counter"}});
        // The kill comes only after the helper has reached its first save.
        ASSERT_TRUE(saver.read_until("saved ")) << "the saver did not get going";
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        saver.kill();
        // Collects whatever the helper printed before it died.
        saver.read_to_end();
        // With no whole "saved" line, the result is acknowledged, which the next assertion
        // rejects.
        const long long saved = last_saved(saver.output(), acknowledged);
        // Each helper starts from a file holding at least acknowledged, so its first answered save
        // must be higher.
        ASSERT_GT(saved, acknowledged) << saver.output();
        acknowledged = saved;

        const std::string text = read_file(store_file());
        // Parsing without exceptions: a torn file becomes a discarded value, which is not an
        // object.
        const Json on_disk = Json::parse(text, nullptr, false);
        ASSERT_TRUE(on_disk.is_object()) << "not a whole store file: " << text;
        ASSERT_TRUE(on_disk.contains("counter") && on_disk["counter"].is_number_integer()) << text;
        // The save that was answered last is on disk, or the one after it that the kill did not
        // stop in time; never an older one.
        EXPECT_GE(on_disk["counter"].get<long long>(), acknowledged);
        // For example, if the last line was "saved 7" and the kill came during the save of 8, the
        // file holds 7 or 8.
        EXPECT_LE(on_disk["counter"].get<long long>(), acknowledged + 1);
    }
    // The next start reads the last state, and nothing that the killed saves left behind stays.
    EXPECT_GE(Json::parse(run_helper(".quenda.bin dump"))["counter"].get<long long>(), acknowledged);
    // The dump helper's open cleared the temporaries the killed saves left, so only the store file
    // remains.
    EXPECT_EQ(files_in(homes_.data_directory()), std::vector<fs::path>{".quenda.bin"});
}

// Opening a store must remove only its own temporaries whose pid has ended, and keep all the
// others.
TEST_F(StorePlugin, OpeningRemovesOnlyTheTemporariesOfSavesWhoseProcessIsGone) {
    // A child that exits at once and is waited for gives a pid whose process has ended.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = ".quenda.bin.tmp-" + std::to_string(gone) + "-3";
    // The test process's parent is running, so a temporary carrying its pid must be kept.
    const std::string live = ".quenda.bin.tmp-" + std::to_string(::getppid()) + "-0";
    // Kept are a live pid, a pid that is not a number, and another file's temporary, even one from
    // the dead pid.
    const std::vector<std::string> kept = {live, ".quenda.bin.tmp-x-1", "other.json.tmp-" + std::to_string(gone) + "-0"};
    fs::create_directories(homes_.data_directory());
    for (const auto& name : kept) write_file(homes_.data_directory() / name, "{\"half\": ");
    write_file(homes_.data_directory() / dead, "{\"half\": ");

    // Only the dead temporary goes. No store file exists, so the store starts empty.
    Json rid = open();
    EXPECT_EQ(app_->value("store:length", {{"rid", rid}}), 0);
    std::vector<fs::path> expected(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(homes_.data_directory()), expected);
}

// Three pages save the same store at the same time, and the file must end up matching the store's
// final state.
TEST_F(StorePlugin, SavesFromSeveralPagesAtOnceLeaveTheLastState) {
    app_->add_toolbar_page("toolbar-1");
    app_->add_toolbar_page("toolbar-2");
    std::vector<std::string> pages = {"main", "toolbar-1", "toolbar-2"};
    std::vector<Json> rids;
    for (const auto& page : pages) rids.push_back(open(".quenda.bin", page));

    // Each page writes its own keys and saves after every write, without waiting for the others.
    std::vector<std::future<platform::headless::PageAnswer>> answers;
    // Keys use round % 5, so each page writes five keys twice. Rounds 5 to 9 overwrite them,
    // giving 3 × 5 = 15 keys, and toolbar-2-4 ends as 9 from round 9.
    for (int round = 0; round < 10; ++round) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            Json key = pages[p] + "-" + std::to_string(round % 5);
            // Calls are queued without waiting, so sets and saves from different pages interleave.
            answers.push_back(app_->backend().call_from_page(
                pages[p], "store:set", {{"rid", rids[p]}, {"key", key}, {"value", round}}));
            answers.push_back(app_->backend().call_from_page(pages[p], "store:save", {{"rid", rids[p]}}));
        }
    }
    for (auto& answer : answers) {
        auto got = wait_answer(answer, "set or save");
        EXPECT_TRUE(got.answer.resolved) << got.answer.message;
    }
    // A final save after every answer has come back makes the file reflect the last in-memory
    // state.
    app_->value("store:save", {{"rid", rids[0]}});
    // Entries are read through toolbar-1's handle and compared with the file saved through the
    // main page's handle.
    Json entries = app_->value("store:entries", {{"rid", rids[1]}});
    Json expected = Json::object();
    for (const auto& entry : entries) expected[entry[0].get<std::string>()] = entry[1];
    EXPECT_EQ(expected.size(), 15u);
    EXPECT_EQ(expected["toolbar-2-4"], 9);
    EXPECT_EQ(Json::parse(read_file(store_file())), expected);
    EXPECT_EQ(files_in(homes_.data_directory()), std::vector<fs::path>{".quenda.bin"});
}

}  // namespace
