// The file scope on a real temporary home: the configured directories and their direct
// children, normalisation against "..", "//" and symbolic-link escapes, and the files and
// folders added at run time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "config/app_config.hpp"
#include "headless/headless.hpp"
#include "platform/file_scope.hpp"
#include "test_support/scoped_environment.hpp"

namespace fs = std::filesystem;
using platform::FileScope;

namespace {

// Each test gets its own home directory under the temporary directory, named by process id and
// test name. HOME and the XDG variables point into it before a headless application starts, so the
// scope's directories resolve inside that home.
class FileScopeOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // weakly_canonical resolves links in the temporary directory path, so expected paths match
        // the resolved form that check returns.
        home_ = fs::weakly_canonical(fs::temp_directory_path()) /
                ("quenda-home-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same name may have left.
        fs::remove_all(home_);
        fs::create_directories(home_);
        environment_.set("HOME", home_.string());
        environment_.set("XDG_CONFIG_HOME", (home_ / ".config").string());
        environment_.set("XDG_DATA_HOME", (home_ / ".local/share").string());
        environment_.set("XDG_CACHE_HOME", (home_ / ".cache").string());
        environment_.set("XDG_STATE_HOME", (home_ / ".local/state").string());

        auto config = quenda::app_config();
        ASSERT_TRUE(config);
        identifier_ = config->identifier;
        auto context = platform::headless::test_context();
        context.config = std::move(*config);
        context.grants = quenda::grant_table();
        // The options are defaults; only the configuration and grant table matter here.
        app_ = std::make_unique<platform::headless::TestApp>(platform::headless::TestApp::Options{}, std::move(context));
        auto handle = app_->started();
        ASSERT_TRUE(handle) << handle.error();
        handle_ = *handle;

        // The application data directory is the identifier under XDG_DATA_HOME. It gets a direct
        // child file, a subfolder and a grandchild, while Documents holds files outside every
        // configured directory.
        data_ = home_ / ".local/share" / identifier_;
        documents_ = home_ / "Documents";
        fs::create_directories(data_ / "backups");
        fs::create_directories(documents_ / "reports");
        touch(data_ / ".quenda.bin");
        touch(data_ / "backups" / "old.json");
        touch(documents_ / "secret.txt");
        touch(documents_ / "reports" / "q1.txt");
    }
    // Destroys the application before deleting the directory tree it was started on.
    void TearDown() override {
        app_.reset();
        fs::remove_all(home_);
    }

    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    // A fresh scope from the configured patterns, as a new start of the program would have.
    std::unique_ptr<FileScope> fresh_scope() {
        // Builds a separate scope from the table's allow and deny patterns and the application's
        // directories. Additions made through file_scope(handle_) do not reach it.
        auto table = quenda::grant_table();
        return std::make_unique<FileScope>(table->file_scope_allow, table->file_scope_deny,
                                           platform::app_scope_directories(handle_));
    }

    fs::path home_, data_, documents_;
    std::string identifier_;
    test_support::ScopedEnvironment environment_;
    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
};

}  // namespace

TEST_F(FileScopeOnDisk, ConfiguredDirectoriesAndTheirDirectChildren) {
    auto scope = fresh_scope();
    EXPECT_TRUE(scope->problems().empty());
    const std::string data = data_.string();
    struct Case {
        std::string path;
        bool allowed;
    };
    // Direct children count whether or not they exist. data + "-evil" shares the directory's text
    // as a prefix but not as a path component, so it is refused.
    const Case cases[] = {
        {data, true},
        {data + "/.quenda.bin", true},
        {data + "/not-yet-written.json", true},
        {data + "/backups", true},
        {(home_ / ".config" / identifier_).string(), true},
        {(home_ / ".config" / identifier_ / "settings.json").string(), true},
        {(home_ / ".cache" / identifier_ / "icon.png").string(), true},
        {(home_ / ".local/state" / identifier_ / "logs" / "quenda.log").string(), true},
        // Two levels down, beside the directories, above them, elsewhere.
        {data + "/backups/old.json", false},
        {data + "/new-folder/file.json", false},
        {(home_ / ".local/share" / "another.app" / "data.bin").string(), false},
        {(home_ / ".local/share").string(), false},
        {data + "-evil/x", false},
        {(documents_ / "secret.txt").string(), false},
        {"/etc/passwd", false},
        {"/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(scope->allows(c.path), c.allowed) << c.path;
}

TEST_F(FileScopeOnDisk, DotDotDoubleSlashAndRelativeTricksAreResolvedFirst) {
    auto scope = fresh_scope();
    const std::string data = data_.string();
    struct Case {
        std::string path;
        bool allowed;
    };
    // Paths are normalised before matching: data/../<identifier>/x lands back in the data
    // directory, while relative and empty paths are refused outright.
    const Case cases[] = {
        {data + "/./.quenda.bin", true},
        {data + "/backups/../.quenda.bin", true},
        {data + "//.quenda.bin", true},
        {data + "/", true},
        {data + "/../" + identifier_ + "/x", true},
        {data + "/../../../Documents/secret.txt", false},
        {data + "/..", false},
        {data + "//backups//old.json", false},
        {data + "/backups/./old.json", false},
        {data + "/../other.app/x", false},
        {"//etc/passwd", false},
        {".quenda.bin", false},
        {"../" + identifier_ + "/.quenda.bin", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(scope->allows(c.path), c.allowed) << '"' << c.path << '"';
    // The four-character string keeps its embedded NUL byte, and such a path is refused.
    EXPECT_FALSE(scope->allows(fs::path(data + std::string("/a\0b", 4))));

    // check returns the normalised path on success, and an error naming the path on refusal.
    auto normalised = scope->check(data + "/backups/..//.quenda.bin");
    ASSERT_TRUE(normalised) << normalised.error();
    EXPECT_EQ(*normalised, data_ / ".quenda.bin") << "the plug-in opens what was checked";
    auto refused = scope->check(documents_ / "secret.txt");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("secret.txt"), std::string::npos) << refused.error();
}

TEST_F(FileScopeOnDisk, SymbolicLinksCannotLeadOutside) {
    // Four links are made inside the data directory: to a folder outside, to a file outside, to an
    // outside file that does not exist, and to a folder inside.
    fs::create_directory_symlink(documents_, data_ / "docs-link");
    fs::create_symlink(documents_ / "secret.txt", data_ / "secret-link");
    fs::create_symlink(documents_ / "created-later.txt", data_ / "dangling-link");
    fs::create_directory_symlink(data_ / "backups", data_ / "backups-link");
    auto scope = fresh_scope();
    const std::string data = data_.string();
    for (const std::string& path : {data + "/docs-link", data + "/docs-link/secret.txt", data + "/secret-link",
                                   data + "/dangling-link", data + "/backups-link/old.json"}) {
        EXPECT_FALSE(scope->allows(path)) << path;
    }
    // A link that stays inside is followed like any other path.
    EXPECT_TRUE(scope->allows(data + "/backups-link"));
    // ".." is resolved before links are followed, and the plug-in opens the path that was
    // checked, so "link/.." never reaches the link target's parent.
    auto through_link = scope->check(data + "/docs-link/../.quenda.bin");
    ASSERT_TRUE(through_link) << through_link.error();
    EXPECT_EQ(*through_link, data_ / ".quenda.bin");
}

TEST_F(FileScopeOnDisk, PickedFileIsAdmittedExactly) {
    // file_scope returns the application's own scope by reference. What allow_file adds there
    // changes later checks, as the last lines show.
    auto& scope = platform::file_scope(handle_);
    const auto secret = documents_ / "secret.txt";
    EXPECT_FALSE(scope.allows(secret));
    ASSERT_TRUE(scope.allow_file(secret));
    EXPECT_TRUE(scope.allows(secret));
    // The ".." form normalises to the admitted file, while its siblings, its folder and a path
    // beneath it stay refused.
    EXPECT_TRUE(scope.allows(documents_ / "reports" / ".." / "secret.txt"));
    EXPECT_FALSE(scope.allows(documents_ / "other.txt"));
    EXPECT_FALSE(scope.allows(documents_));
    EXPECT_FALSE(scope.allows(secret / "child"));

    // A file named in a save dialog need not exist yet.
    ASSERT_TRUE(scope.allow_file(documents_ / "Quenda_2024-01-01_10-00-00.json"));
    EXPECT_TRUE(scope.allows(documents_ / "Quenda_2024-01-01_10-00-00.json"));

    // allow_file reports failure for a relative path instead of admitting anything.
    EXPECT_FALSE(scope.allow_file("relative/file.txt"));
    // Every later check of the application sees the addition.
    EXPECT_TRUE(platform::file_scope(handle_).allows(secret));
    EXPECT_EQ(&platform::file_scope(handle_), &scope);
}

TEST_F(FileScopeOnDisk, PickedFolderAdmitsChildrenRecursivePickAdmitsDescendants) {
    auto& scope = platform::file_scope(handle_);
    // false admits the folder and its direct children only; true, below, admits every descendant.
    ASSERT_TRUE(scope.allow_directory(documents_, false));
    EXPECT_TRUE(scope.allows(documents_));
    EXPECT_TRUE(scope.allows(documents_ / "secret.txt"));
    EXPECT_TRUE(scope.allows(documents_ / "reports"));
    EXPECT_FALSE(scope.allows(documents_ / "reports" / "q1.txt"));
    // A sibling whose name merely begins with the folder's name is not inside it, and ".." is
    // resolved before matching.
    EXPECT_FALSE(scope.allows(home_ / "Documents-other" / "x"));
    EXPECT_FALSE(scope.allows(documents_ / ".." / "elsewhere.txt"));

    const auto downloads = home_ / "Downloads";
    ASSERT_TRUE(scope.allow_directory(downloads, true));
    EXPECT_TRUE(scope.allows(downloads));
    EXPECT_TRUE(scope.allows(downloads / "a" / "b" / "c.txt"));
    EXPECT_FALSE(scope.allows(home_ / "Downloads2" / "x"));
    EXPECT_FALSE(scope.allows(downloads / ".." / ".bashrc"));
}

TEST_F(FileScopeOnDisk, AdditionsLastOnlyAsLongAsTheProcess) {
    ASSERT_TRUE(platform::file_scope(handle_).allow_directory(documents_, true));
    EXPECT_TRUE(platform::file_scope(handle_).allows(documents_ / "reports" / "q1.txt"));
    // What the next start begins with: the configured patterns alone.
    auto next_start = fresh_scope();
    // The fresh scope lacks the recursive Documents addition yet keeps the configured data
    // directory.
    EXPECT_FALSE(next_start->allows(documents_ / "reports" / "q1.txt"));
    EXPECT_TRUE(next_start->allows(data_ / ".quenda.bin"));
}

TEST(FileScopeResolution, UnresolvablePatternsAdmitNothing) {
    // With no directories given, each of the five patterns fails to resolve and is listed as a
    // problem, and the scope admits nothing.
    FileScope no_home({"$APPDATA", "$APPDATA/*", "$UNKNOWN/*", "relative/path", "/tmp/*/x"}, {}, {});
    EXPECT_EQ(no_home.problems().size(), 5u);
    EXPECT_FALSE(no_home.allows("/tmp/x"));

    FileScope::Directories directories;
    directories.data = "/srv/quenda-data";
    // Only the data directory is known, so $APPLOG in the deny list cannot resolve. The whole
    // scope then refuses even paths its allow list covers.
    FileScope broken_deny({"$APPDATA/**"}, {"$APPLOG/*"}, directories);
    EXPECT_FALSE(broken_deny.allows("/srv/quenda-data/file")) << "a deny list that does not resolve refuses all";

    // A resolved deny pattern wins over the allow pattern for everything under private.
    FileScope denied({"$APPDATA/**"}, {"$APPDATA/private/**"}, directories);
    EXPECT_TRUE(denied.allows("/srv/quenda-data/public/file"));
    EXPECT_FALSE(denied.allows("/srv/quenda-data/private/file"));
}
