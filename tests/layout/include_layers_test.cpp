// The native sources stand in floors: a folder includes only itself and the folders below it, so
// a change to one floor never has to reach up into another. Each tree lists its folders from the
// ground up; folders of one floor do not include each other. Includes that name no listed folder
// (the platform API, the plug-ins' registration, the standard library) are below every floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Tree {
    const char* root;  // relative to the source folder
    // Floor of each folder, the ground floor first.
    std::map<std::string, int> floors;
};

const std::vector<Tree> trees = {
    {"src",
     {{"base", 0}, {"system_input", 1}, {"devtools", 1}, {"webapp_windows", 2}, {"commands", 3}, {"start", 4}}},
};

// The first folder of each quoted include of the file.
std::vector<std::string> included_folders(const fs::path& file) {
    static const std::regex include_line(R"re(^\s*#\s*include\s+"([^"/]+)/)re");
    std::vector<std::string> folders;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, include_line)) folders.push_back(match[1]);
    }
    return folders;
}

TEST(IncludeLayers, EachFolderIncludesOnlyItselfAndTheFloorsBelow) {
    for (const Tree& tree : trees) {
        const fs::path root = fs::path(QUENDA_SOURCE_DIR) / tree.root;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            const fs::path relative = fs::relative(entry.path(), root);
            if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;
            const std::string folder = relative.begin()->string();
            const auto own = tree.floors.find(folder);
            ASSERT_NE(own, tree.floors.end()) << tree.root << "/" << folder << " has no floor in the list";
            for (const std::string& included : included_folders(entry.path())) {
                const auto other = tree.floors.find(included);
                if (other == tree.floors.end() || included == folder) continue;
                EXPECT_LT(other->second, own->second)
                    << tree.root << "/" << relative.string() << " includes " << included << "/, which is not below "
                    << folder << "/";
            }
        }
    }
}

}  // namespace
