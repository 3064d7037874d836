// The file-system plug-in on the real disk: the file scope (direct children of the application
// directories, run-time additions, and the ways out of it), and what each operation does.

#include <gtest/gtest.h>

#include "platform/file_scope.hpp"
#include "platform/paths.hpp"
#include "plugin_app.hpp"
#include "test_support/base64.hpp"

using namespace plugin_tests;
using test_support::decode_base64;
using test_support::encode_base64;

namespace {

// Each test gets fresh XDG homes, a started app, an existing data directory, and a folder
// "outside" beside the application directories that holds a secret file. Members are built in
// declaration order, so the XDG variables from homes_ are set before app_ is constructed.
class FsPlugin : public ::testing::Test {
protected:
    // The data directory is created here so that tests can place files in it with write_file, not
    // only through the plug-in.
    void SetUp() override {
        data_ = homes_.data_directory();
        fs::create_directories(data_);
        outside_ = homes_.root() / "outside";
        fs::create_directories(outside_);
        write_file(outside_ / "secret.txt", "secret");
    }

    // A non-string answer becomes "", so a failed read shows up as a mismatch against the expected
    // text.
    std::string read_text(const fs::path& path) {
        Json text = app_.value("fs:read_text_file", {{"path", path.string()}});
        return text.is_string() ? text.get<std::string>() : "";
    }
    Json write_text(const fs::path& path, const std::string& contents, Json options = Json::object()) {
        return app_.value("fs:write_text_file", {{"path", path.string()}, {"contents", contents}, {"options", options}});
    }
    std::string refused(const std::string& command, Json args) { return app_.rejection(command, std::move(args)); }

    TemporaryHomes homes_;
    PluginApp app_;
    fs::path data_;
    fs::path outside_;
};

// Every scope case goes through fs:exists, which answers for admitted paths and rejects the
// others.
TEST_F(FsPlugin, TheScopeAdmitsTheAppDirectoriesAndTheirDirectChildrenOnly) {
    fs::create_directories(data_ / "sub");
    write_file(data_ / "sub" / "deep.json", "{}");
    fs::create_directory_symlink(outside_, data_ / "link-dir");
    fs::create_symlink(outside_ / "secret.txt", data_ / "link-file");
    fs::create_symlink(data_ / "sub" / "deep.json", data_ / "link-deep");
    // Doubled slashes, "." and "sub/.." all resolve to a direct child and are admitted. A
    // grandchild, a ".." that leaves the directory and every symbolic link are refused, including
    // link-deep, whose target lies under the data directory. Direct children of the config and
    // cache homes are admitted too, but not deeper paths.
    const std::string data = data_.string();

    struct Case {
        std::string path;
        bool admitted;
    } cases[] = {
        {data + "/board.json", true},
        {data + "//board.json", true},
        {data + "/./board.json", true},
        {data + "/sub/../board.json", true},
        {data, true},
        {data + "/sub/deep.json", false},
        {data + "//sub//deep.json", false},
        {data + "/../escape.json", false},
        {data + "/sub/../../escape.json", false},
        {data + "/link-dir/secret.txt", false},
        {data + "/link-file", false},
        {data + "/link-deep", false},
        {(outside_ / "secret.txt").string(), false},
        {"/etc/passwd", false},
        {(homes_.root() / "CONFIG_HOME" / test_identifier / "settings.json").string(), true},
        {(homes_.root() / "CACHE_HOME" / test_identifier / "cache.bin").string(), true},
        {(homes_.root() / "CACHE_HOME" / test_identifier / "a" / "b").string(), false},
    };
    for (const auto& c : cases) {
        auto answer = app_.call("fs:exists", {{"path", c.path}});
        // For an admitted path, resolved only says the call was allowed; whether the file exists
        // is not checked here.
        EXPECT_EQ(answer.answer.resolved, c.admitted) << c.path << ": " << answer.answer.message;
        if (!c.admitted) {
            // The refusal quotes the path exactly as given, not in its normalized form.
            EXPECT_EQ(answer.answer.message, "forbidden path: " + c.path);
        }
    }
    // Refused paths are refused for writing too, and nothing lands there.
    EXPECT_EQ(refused("fs:write_text_file", {{"path", data + "/link-dir/new.txt"}, {"contents", "x"}}),
              "forbidden path: " + data + "/link-dir/new.txt");
    // The write through the directory link is refused before anything is created in the link's
    // target.
    EXPECT_FALSE(fs::exists(outside_ / "new.txt"));
    EXPECT_EQ(refused("fs:read_text_file", {{"path", data + "/link-file"}}), "forbidden path: " + data + "/link-file");
}

// A relative path is only accepted together with a named base directory, which anchors it.
TEST_F(FsPlugin, BaseDirectoriesAnchorRelativePaths) {
    write_text(data_ / "board.json", "from data");
    EXPECT_EQ(app_.value("fs:read_text_file", {{"path", "board.json"}, {"options", {{"baseDir", "AppData"}}}}),
              "from data");
    fs::path config = homes_.root() / "CONFIG_HOME" / test_identifier;
    // The config directory is itself an application directory, so fs:mkdir may create it, and
    // recursive creates its parents too.
    app_.value("fs:mkdir", {{"path", config.string()}, {"options", {{"recursive", true}}}});
    app_.value("fs:write_text_file", {{"path", "settings.json"}, {"contents", "c"}, {"options", {{"baseDir", "AppConfig"}}}});
    EXPECT_EQ(read_file(config / "settings.json"), "c");
    // A ".." that leaves the base directory is refused just like an absolute path that does.
    EXPECT_TRUE(refused("fs:exists", {{"path", "../escape"}, {"options", {{"baseDir", "AppData"}}}}).starts_with("forbidden path: "));
    // Without a baseDir, a relative path is refused before any scope check.
    EXPECT_EQ(refused("fs:exists", {{"path", "board.json"}}), "path must be absolute or name a base directory: board.json");
    EXPECT_EQ(refused("fs:exists", {{"path", "x"}, {"options", {{"baseDir", "Home"}}}}), "unknown base directory: Home");
}

TEST_F(FsPlugin, FilesAndFoldersPickedAtRunTimeJoinTheScope) {
    fs::path picked = outside_ / "backups";
    fs::create_directories(picked / "nested");
    EXPECT_TRUE(refused("fs:write_text_file", {{"path", (picked / "a.json").string()}, {"contents", "x"}}).starts_with("forbidden"));

    // The false argument picks the folder without recursion, as the assertion at the next check
    // spells out.
    ASSERT_TRUE(platform::file_scope(app_.handle()).allow_directory(picked, false));
    write_text(picked / "a.json", "backup");
    EXPECT_EQ(read_file(picked / "a.json"), "backup");
    EXPECT_TRUE(refused("fs:write_text_file", {{"path", (picked / "nested" / "b.json").string()}, {"contents", "x"}})
                    .starts_with("forbidden"))
        << "a folder picked without recursion admits only what lies directly inside";

    // A single picked file joins the scope without its folder.
    ASSERT_TRUE(platform::file_scope(app_.handle()).allow_file(outside_ / "secret.txt"));
    EXPECT_EQ(read_text(outside_ / "secret.txt"), "secret");
}

TEST_F(FsPlugin, ReadsAndWritesTextAndBytes) {
    // The file name mixes underscores and dashes, which the plug-in must write as they stand.
    fs::path file = data_ / "Quenda_2025-4-9_15-05-07.json";
    // Non-ASCII UTF-8 must come back byte for byte, both from the disk and through
    // fs:read_text_file.
    const std::string text = "{\n  \"groups\": [\"搜索\", \"ü\"]\n}";
    // A successful write resolves to null.
    EXPECT_EQ(write_text(file, text), nullptr);
    EXPECT_EQ(read_file(file), text);
    EXPECT_EQ(read_text(file), text);

    write_text(file, "short");
    EXPECT_EQ(read_file(file), "short") << "an existing file is replaced whole";
    write_text(file, "+more", {{"append", true}});
    EXPECT_EQ(read_file(file), "short+more");
    // createNew fails when the file already exists; the message contains "failed to write".
    EXPECT_NE(refused("fs:write_text_file", {{"path", file.string()}, {"contents", "x"}, {"options", {{"createNew", true}}}})
                  .find("failed to write"),
              std::string::npos);
    // create: false on a missing file also fails, and the check below shows that no file was made.
    EXPECT_NE(refused("fs:write_text_file",
                      {{"path", (data_ / "missing.txt").string()}, {"contents", "x"}, {"options", {{"create", false}}}})
                  .find("failed to write"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(data_ / "missing.txt"));

    // The explicit length keeps the embedded NUL bytes; construction from the bare literal would
    // stop at the first one.
    const std::string bytes("\x00\x01\xff\xfe binary \x80", 14);
    fs::path binary = data_ / "image.bin";
    EXPECT_EQ(app_.value("fs:write_file", {{"path", binary.string()}, {"data", encode_base64(bytes)}}), nullptr);
    EXPECT_EQ(read_file(binary), bytes);
    Json read = app_.value("fs:read_file", {{"path", binary.string()}});
    EXPECT_EQ(decode_base64(read.get<std::string>()), bytes);
    // "***" is not Base64, so the write is rejected before anything is written.
    EXPECT_NE(refused("fs:write_file", {{"path", binary.string()}, {"data", "***"}}).find("Base64"), std::string::npos);

    // Text that is not UTF-8 reads the way a text decoder reads it; a byte-order mark is dropped.
    write_file(data_ / "latin1.txt", "\xEF\xBB\xBF" "caf\xE9!");
    // The mark is dropped, the byte that is not UTF-8 becomes the replacement-character sequence,
    // and the rest stays as it was.
    EXPECT_EQ(read_text(data_ / "latin1.txt"), "caf\xEF\xBF\xBD!");
    EXPECT_NE(refused("fs:read_text_file", {{"path", (data_ / "absent.json").string()}}).find("failed to read"),
              std::string::npos);
}

TEST_F(FsPlugin, ManagesFilesAndFolders) {
    fs::path folder = data_ / "backups";
    EXPECT_EQ(app_.value("fs:exists", {{"path", folder.string()}}), false);
    app_.value("fs:mkdir", {{"path", folder.string()}});
    EXPECT_TRUE(fs::is_directory(folder));
    // Without recursive, creating a directory that exists fails; with it, as in the next call, the
    // same request succeeds.
    EXPECT_NE(refused("fs:mkdir", {{"path", folder.string()}}).find("failed to create directory"), std::string::npos);
    app_.value("fs:mkdir", {{"path", folder.string()}, {"options", {{"recursive", true}}}});

    write_text(data_ / "b.txt", "12345");
    write_text(data_ / "a.txt", "1");
    // The data directory holds only these three entries, and the expected array is in name order,
    // so the comparison also checks that order.
    Json listing = app_.value("fs:read_dir", {{"path", data_.string()}});
    EXPECT_EQ(listing, Json::parse(R"([
        {"name": "a.txt", "isDirectory": false, "isFile": true, "isSymlink": false},
        {"name": "b.txt", "isDirectory": false, "isFile": true, "isSymlink": false},
        {"name": "backups", "isDirectory": true, "isFile": false, "isSymlink": false}])"));

    // The size 5 matches "12345"; mtime is only checked to be an integer.
    Json info = app_.value("fs:stat", {{"path", (data_ / "b.txt").string()}});
    EXPECT_EQ(info["isFile"], true);
    EXPECT_EQ(info["size"], 5);
    EXPECT_TRUE(info["mtime"].is_number_integer());

    app_.value("fs:copy_file", {{"fromPath", (data_ / "b.txt").string()}, {"toPath", (data_ / "c.txt").string()}});
    EXPECT_EQ(read_file(data_ / "c.txt"), "12345");
    app_.value("fs:rename", {{"oldPath", (data_ / "c.txt").string()}, {"newPath", (data_ / "d.txt").string()}});
    EXPECT_FALSE(fs::exists(data_ / "c.txt"));
    // Truncating to len 2 keeps the first two bytes.
    app_.value("fs:truncate", {{"path", (data_ / "d.txt").string()}, {"len", 2}});
    EXPECT_EQ(read_file(data_ / "d.txt"), "12");
    // The rename's destination is checked against the scope as well as its source.
    EXPECT_TRUE(refused("fs:rename", {{"oldPath", (data_ / "d.txt").string()}, {"newPath", (outside_ / "d.txt").string()}})
                    .starts_with("forbidden path: "));

    app_.value("fs:remove", {{"path", (data_ / "d.txt").string()}});
    EXPECT_FALSE(fs::exists(data_ / "d.txt"));
    write_file(folder / "inner.json", "{}");  // below the scope, but removed with its folder
    // Removing a folder that is not empty needs recursive; without it the call fails and the
    // folder stays.
    EXPECT_NE(refused("fs:remove", {{"path", folder.string()}}).find("failed to remove"), std::string::npos);
    app_.value("fs:remove", {{"path", folder.string()}, {"options", {{"recursive", true}}}});
    EXPECT_FALSE(fs::exists(folder));

    // A link is neither removed through nor renamed through.
    fs::create_symlink(data_ / "a.txt", data_ / "link-a");
    // A link is refused even though its target is an admitted file; the message ends in " is a
    // symbolic link".
    EXPECT_EQ(refused("fs:remove", {{"path", (data_ / "link-a").string()}}),
              "forbidden path: " + (data_ / "link-a").string() + " is a symbolic link");
    EXPECT_TRUE(fs::exists(data_ / "a.txt"));
}

// Operations of the usual fs API that this plug-in does not implement get a named refusal, which
// differs from the refusal for an unknown command.
TEST_F(FsPlugin, OperationsItDoesNotOfferAreRefusedClearly) {
    for (const char* operation : {"open", "read", "write", "seek", "watch", "unwatch", "read_text_file_lines"})
        EXPECT_EQ(refused(std::string("fs:") + operation, {{"path", data_.string()}}),
                  std::string("fs:") + operation + " is not supported");
    EXPECT_EQ(refused("fs:scope-app-index", Json::object()), "Command fs:scope-app-index not found");
    // A missing argument is reported with both the key and the command.
    EXPECT_EQ(refused("fs:exists", Json::object()),
              "invalid args `path` for command `fs:exists`: command fs:exists missing required key path");
}

// A remote page may call neither plug-in. The last check shows that the refused write left the
// file unchanged.
TEST_F(FsPlugin, RemotePagesCannotUseItNorTheStore) {
    app_.add_remote_page("site", "https://example.com/");
    write_text(data_ / "a.txt", "1");
    for (auto [command, args] : {std::pair{"fs:read_text_file", Json{{"path", (data_ / "a.txt").string()}}},
                                 std::pair{"fs:write_text_file", Json{{"path", (data_ / "a.txt").string()}, {"contents", "x"}}},
                                 std::pair{"store:create_store", Json{{"path", ".quenda.bin"}}}})
        EXPECT_FALSE(app_.call(command, args, "site").answer.resolved) << command;
    EXPECT_EQ(read_file(data_ / "a.txt"), "1");
}

}  // namespace
