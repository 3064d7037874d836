// The updater plug-in against a real update server on 127.0.0.1 and signatures made by the
// minisign tool: what it offers, what it installs, and that anything that does not verify
// leaves the program file exactly as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "plugins/plugins.hpp"
#include "test_support/files.hpp"
#include "test_support/minisign_tool.hpp"
#include "updater/updater_plugin.hpp"
#include "updater_fixture.hpp"

using namespace quenda_test;
using test_support::minisign_sign;
using test_support::make_minisign_keys;
using test_support::HttpReply;
using test_support::read_file;
using test_support::write_file;

namespace {

class Updater : public UpdaterFixture {};

// Splits at each newline, replaces line index (counted from 0), then joins with a newline after
// every line, so the result always ends in one. A final newline in the input adds no empty line:
// "a\nb\nc" with index 2 and "X" gives "a\nb\nX\n". lines.at throws if index is past the last
// line.
std::string replace_line(const std::string& text, std::size_t index, const std::string& line) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    lines.at(index) = line;
    std::string joined;
    for (const auto& l : lines) joined += l + "\n";
    return joined;
}

}  // namespace

TEST_F(Updater, InstallsOnlyPackagesWhoseSignatureVerifies) {
    struct Case {
        const char* name;
        bool installs;
        const char* error;  // part of the rejection text
        std::function<void(Updater&, std::string& signature, HttpReply& package)> spoil;
    };
    const std::vector<Case> cases = {
        {"pre-hashed signature", true, "", [](Updater&, std::string&, HttpReply&) {}},
        {"legacy signature", true, "",
         [](Updater& t, std::string& signature, HttpReply&) { signature = minisign_sign(t.keys_, t.package_file_, true); }},
        {"signed with another key", false, "another key",
         [](Updater& t, std::string& signature, HttpReply&) {
             auto other = make_minisign_keys(t.folder_, "other");
             signature = minisign_sign(other, t.package_file_, false);
         }},
        {"one byte of the package flipped", false, "does not match",
         [](Updater&, std::string&, HttpReply& package) { package.body[package.body.size() / 2] ^= 0x01; }},
        {"download cut short", false, "ended early",
         [](Updater&, std::string&, HttpReply& package) { package.cut_after = package.body.size() / 2; }},
        {"trusted comment changed", false, "trusted comment",
         [](Updater&, std::string& signature, HttpReply&) {
             signature = replace_line(signature, 2, "trusted comment: timestamp:1\tfile:quenda\tversion:9.9.9");
         }},
        {"signature that is no minisign text", false, "not a minisign signature",
         [](Updater&, std::string& signature, HttpReply&) { signature = "just some text"; }},
        {"package missing on the server", false, "HTTP status 404",
         [](Updater&, std::string&, HttpReply& package) { package.status = 404; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the old program with mode 0751, because an earlier
        // installing case replaced the file.
        write_file(target_, old_program);
        ::chmod(target_.c_str(), 0751);
        // The false flag gives the default pre-hashed signature; the legacy case signs again with
        // true.
        std::string signature = minisign_sign(keys_, package_file_, false);
        HttpReply package{200, package_};
        // Both the signature and the reply start out valid, and spoil breaks at most one thing
        // about them.
        c.spoil(*this, signature, package);
        server_.route("/quenda", package);
        publish("1.5.0", signature);
        // Each case gets a fresh app, and the reset at the end of the loop stops it before the
        // next start.
        start();

        auto answer = check_and_install();
        if (c.installs) {
            EXPECT_TRUE(answer.answer.resolved) << answer.answer.message;
            EXPECT_EQ(read_file(target_), package_);
            struct stat info {};
            ASSERT_EQ(::stat(target_.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0751u);
            expect_no_leftovers();
        } else {
            EXPECT_FALSE(answer.answer.resolved);
            EXPECT_NE(answer.answer.message.find(c.error), std::string::npos) << answer.answer.message;
            expect_program_unchanged();
        }
        app_.reset();
    }
}

TEST_F(Updater, OffersOnlyHigherVersions) {
    // Each pair gives a version and whether it is offered over the running 1.4.8. The pre-release
    // 1.4.8-beta.1 ranks below 1.4.8, and 1.4.8+build.7 ranks equal because build metadata is
    // ignored. 1.10.0 is newer because parts compare as numbers, not as text.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1.4.8", false}, {"1.4.7", false}, {"0.9.9", false}, {"1.4.8-beta.1", false},
        {"1.4.9", true},  {"1.10.0", true}, {"2.0.0-rc.1", true}, {"1.4.8+build.7", false},
    };
    // The first manifest offers the running version itself, so the app starts with nothing newer
    // to find.
    publish("1.4.8", minisign_sign(keys_, package_file_, false));
    start();
    for (const auto& [version, offered] : cases) {
        SCOPED_TRACE(version);
        // Each publish replaces the manifest, and the check that follows reads the new one from
        // the server.
        publish(version, minisign_sign(keys_, package_file_, false));
        auto check = call("updater:check");
        ASSERT_TRUE(check.answer.resolved) << check.answer.message;
        if (!offered) {
            EXPECT_TRUE(check.answer.value.is_null()) << check.answer.value.dump();
            continue;
        }
        const Json& update = check.answer.value;
        EXPECT_EQ(update["version"], version);
        EXPECT_EQ(update["currentVersion"], "1.4.8");
        EXPECT_EQ(update["date"], "2024-05-01T10:00:00Z");
        EXPECT_EQ(update["body"], "Faster tiles");
        EXPECT_TRUE(update["rid"].is_number_unsigned());
    }
    // Checks alone never touch the program file.
    expect_program_unchanged();
}

TEST_F(Updater, ReportsDownloadProgressOnThePagesChannel) {
    server_.route("/quenda", {200, package_});
    publish("1.5.0", minisign_sign(keys_, package_file_, false));
    start();
    // The page listens on the event name that progress channel "7" uses, so it receives the
    // updater-download-7 events.
    app_->backend().listen("main", plugins::updater_progress_event("7"), std::nullopt);

    // Channel 7 must match the "7" the page listens on above.
    auto answer = check_and_install(7);
    ASSERT_TRUE(answer.answer.resolved) << answer.answer.message;
    app_->backend().drain();

    std::vector<Json> events;
    for (const auto& received : app_->backend().received_events())
        if (received.event == "updater-download-7") events.push_back(received.payload);
    // At least four events means Started, two or more Progress events, then Finished. The 300 KiB
    // package arrives in several pieces.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), (Json{{"event", "Started"}, {"data", {{"contentLength", package_.size()}}}}));
    EXPECT_EQ(events.back(), (Json{{"event", "Finished"}}));
    std::uint64_t total = 0;
    // Every event between the first and the last must be Progress. Their chunk lengths must add up
    // to exactly the package size, so no byte is missed or counted twice.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        ASSERT_EQ(events[i]["event"], "Progress") << events[i].dump();
        total += events[i]["data"]["chunkLength"].get<std::uint64_t>();
    }
    EXPECT_EQ(total, package_.size());
}

TEST_F(Updater, DownloadsFirstThenInstallsOnRequest) {
    server_.route("/quenda", {200, package_});
    publish("1.5.0", minisign_sign(keys_, package_file_, true));
    start();
    auto check = call("updater:check");
    ASSERT_TRUE(check.answer.resolved) << check.answer.message;
    Json rid = check.answer.value["rid"];

    // Install with a valid rid is refused until a download has completed for it.
    auto early = call("updater:install", {{"rid", rid}});
    EXPECT_FALSE(early.answer.resolved);
    EXPECT_NE(early.answer.message.find("not been downloaded"), std::string::npos) << early.answer.message;

    auto download = call("updater:download", {{"rid", rid}, {"onEvent", "page-3"}});
    ASSERT_TRUE(download.answer.resolved) << download.answer.message;
    // Download alone leaves the program file untouched; only install replaces it.
    expect_program_unchanged();

    auto install = call("updater:install", {{"rid", rid}});
    ASSERT_TRUE(install.answer.resolved) << install.answer.message;
    EXPECT_EQ(read_file(target_), package_);
}

TEST_F(Updater, RefusesBadRequestsAndBadManifests) {
    start();
    // No check has run, so no update id exists yet.
    auto unknown = call("updater:download_and_install", {{"rid", 999999}});
    EXPECT_FALSE(unknown.answer.resolved);
    EXPECT_NE(unknown.answer.message.find("no update with resource id 999999"), std::string::npos);

    // A channel name holding a quote and script text is refused as an invalid argument.
    auto bad_channel = call("updater:download", {{"rid", 1}, {"onEvent", "x\"); alert(1"}});
    EXPECT_FALSE(bad_channel.answer.resolved);
    EXPECT_NE(bad_channel.answer.message.find("invalid args `onEvent`"), std::string::npos) << bad_channel.answer.message;

    const std::vector<std::pair<std::string, std::string>> manifests = {
        {"not json at all", "not a JSON object"},
        {R"({"version": "1.5.0", "notes": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "JSON text nested deeper than 512 levels"},
        {R"({"notes": "x"})", "no \"version\""},
        {R"({"version": "one point five"})", "is not a version"},
        {R"({"version": "1.5.0", "platforms": {"windows-x86_64": {"url": "http://x/y", "signature": "s"}}})",
         "offers no package for linux-x86_64"},
        {R"({"version": "1.5.0", "platforms": {"linux-x86_64": {"url": "file:///bin/sh", "signature": "s"}}})",
         "only http and https addresses"},
    };
    for (const auto& [manifest, error] : manifests) {
        SCOPED_TRACE(manifest);
        // Each bad manifest replaces the route, and the check must name what is wrong with it.
        server_.route("/quenda-latest.json", {200, manifest});
        auto check = call("updater:check");
        EXPECT_FALSE(check.answer.resolved);
        EXPECT_NE(check.answer.message.find(error), std::string::npos) << check.answer.message;
    }
    // A server error is reported with its HTTP status.
    server_.route("/quenda-latest.json", {500, "down"});
    auto down = call("updater:check");
    EXPECT_FALSE(down.answer.resolved);
    EXPECT_NE(down.answer.message.find("HTTP status 500"), std::string::npos) << down.answer.message;
    expect_program_unchanged();
}

// The page gives a found update back when its dialog closes: the program then holds nothing of
// it, and the id cannot be used again.
TEST_F(Updater, AnUpdateGivenBackIsGone) {
    server_.route("/quenda", {200, package_});
    publish("1.5.0", minisign_sign(keys_, package_file_, true));
    start();
    auto check = call("updater:check");
    ASSERT_TRUE(check.answer.resolved) << check.answer.message;
    const Json rid = check.answer.value["rid"];

    // resources:close gives the update back. A second close of the same id is refused as invalid.
    auto released = call("resources:close", {{"rid", rid}});
    EXPECT_TRUE(released.answer.resolved) << released.answer.message;
    auto again = call("resources:close", {{"rid", rid}});
    EXPECT_FALSE(again.answer.resolved);
    EXPECT_NE(again.answer.message.find("is invalid"), std::string::npos) << again.answer.message;
    auto install = call("updater:download_and_install", {{"rid", rid}});
    EXPECT_FALSE(install.answer.resolved);
    EXPECT_NE(install.answer.message.find("no update with resource id"), std::string::npos) << install.answer.message;
    // No request for the package was ever made, so nothing was downloaded before the update was
    // given back.
    EXPECT_EQ(server_.hits("/quenda"), 0);
    expect_program_unchanged();

    // A second check offers the update again, under a new id.
    auto second = call("updater:check");
    ASSERT_TRUE(second.answer.resolved) << second.answer.message;
    // The update is found again, but under a different id from the one given back.
    EXPECT_NE(second.answer.value["rid"], rid);
}
