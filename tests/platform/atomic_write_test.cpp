// Replacing a file whole on the real disk: the new content and mode arrive together, and every
// failure leaves the old file as it was and no temporary behind.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_write.hpp"
#include "test_support/files.hpp"
#include "test_support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using platform::AtomicWrite;
using platform::WriteFailure;
using test_support::read_file;
using test_support::write_file;

// The names in the folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorting makes the comparison independent of directory iteration order.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned mode_of(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits. For example, a regular file's 0100644 becomes 0644.
    return status.st_mode & 07777;
}

TEST(AtomicWrite, ReplacesTheFileWithTheNewContentAndModeAndLeavesNoTemporary) {
    // With no mode given, the expected 0600 is the mode the temporary is created with, kept
    // through the rename. An XXXXXX name is made unique by the writer.
    struct Case {
        const char* what;
        std::string temporary_name;
        std::optional<unsigned> mode;
        unsigned expected_mode;
    } cases[] = {
        {"a fixed temporary name, the mode it is made with", "list.json.tmp-1", std::nullopt, 0600},
        {"a name made unique, a mode of its own", "list.json.XXXXXX", 0644, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TemporaryFolder folder("quenda-atomic");
        const fs::path file = folder.path() / "list.json";
        write_file(file, "old");
        AtomicWrite how;
        how.temporary_name = c.temporary_name;
        how.mode = c.mode;
        how.sync_folder = true;
        // The string is built with an explicit length of 9, so the bytes after the embedded NUL
        // are part of the content and must survive. An empty optional means success.
        EXPECT_FALSE(platform::write_file_atomically(file, std::string("new\0bytes", 9), how).has_value());
        EXPECT_EQ(read_file(file), std::string("new\0bytes", 9));
        EXPECT_EQ(mode_of(file), c.expected_mode);
        // The target is the folder's only entry, so the temporary was renamed into place and not
        // left beside it.
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"list.json"});
    }
}

TEST(AtomicWrite, MakesAMissingFolderOnlyWhenAsked) {
    test_support::TemporaryFolder folder("quenda-atomic");
    const fs::path file = folder.path() / "a" / "b" / "list.json";
    AtomicWrite how;
    how.temporary_name = "list.json.XXXXXX";

    // Two missing levels (a/b) and no create_folder: the failure happens when the temporary is
    // created, as ENOENT, and nothing is made.
    auto refused = platform::write_file_atomically(file, "{}", how);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->step, WriteFailure::Step::create_temporary);
    EXPECT_EQ(refused->error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(file.parent_path()));

    // With create_folder, both a and b are made before the write.
    how.create_folder = true;
    EXPECT_FALSE(platform::write_file_atomically(file, "{}", how).has_value());
    EXPECT_EQ(read_file(file), "{}");

    // A folder that cannot be made is the first step's failure.
    write_file(folder.path() / "plain", "a file, not a folder");
    // A regular file stands where a folder would go, so making the folder fails, and that is
    // reported as the create_folder step.
    auto blocked = platform::write_file_atomically(folder.path() / "plain" / "list.json", "{}", how);
    ASSERT_TRUE(blocked.has_value());
    EXPECT_EQ(blocked->step, WriteFailure::Step::create_folder);
}

TEST(AtomicWrite, AFailedStepKeepsTheOldFileAndRemovesTheTemporary) {
    test_support::TemporaryFolder folder("quenda-atomic");

    // A fixed temporary name that is taken is never written through: that file may be another
    // writer's temporary.
    const fs::path file = folder.path() / "list.json";
    write_file(file, "old");
    write_file(folder.path() / "list.json.tmp-7", "someone else's");
    AtomicWrite fixed;
    fixed.temporary_name = "list.json.tmp-7";
    // The existing "list.json.tmp-7" makes creation fail with EEXIST, and both files keep their
    // contents.
    auto taken = platform::write_file_atomically(file, "new", fixed);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->step, WriteFailure::Step::create_temporary);
    EXPECT_EQ(taken->error, std::errc::file_exists);
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(read_file(folder.path() / "list.json.tmp-7"), "someone else's");

    // A folder in the file's place cannot be renamed over: the temporary, written in full, goes.
    const fs::path occupied = folder.path() / "occupied";
    write_file(occupied / "inside", "kept");
    AtomicWrite unique;
    unique.temporary_name = "occupied.XXXXXX";
    // The target is a non-empty directory, so renaming a file over it fails. This happens only
    // after the temporary was fully written.
    auto refused = platform::write_file_atomically(occupied, "new", unique);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->step, WriteFailure::Step::rename);
    // The failure reports the temporary's path, whose XXXXXX part was filled in, and that file no
    // longer exists.
    EXPECT_TRUE(refused->temporary.filename().string().starts_with("occupied."));
    EXPECT_FALSE(fs::exists(refused->temporary));
    EXPECT_EQ(read_file(occupied / "inside"), "kept");
    // Only the earlier files remain, so neither failure left a temporary behind.
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"list.json", "list.json.tmp-7", "occupied"}));
}

}  // namespace
