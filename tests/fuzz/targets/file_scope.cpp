// The file scope on any path: a normalised path is absolute and holds no "." or ".." part,
// normalising it again changes nothing, and what the scope admits lies inside one of its
// folders.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../fuzz_check.hpp"
#include "platform/file_scope.hpp"

namespace fs = std::filesystem;

namespace {

// The run's own folders: root lies in the temporary folder under the process id, data is what the
// scope's "$APPDATA" stands for, and picked is added to the scope by hand.
struct Folders {
    fs::path root;
    fs::path data;
    fs::path picked;
};

const Folders& folders() {
    static const Folders made = [] {
        Folders f;
        f.root = fs::temp_directory_path() / ("quenda-fuzz-scope-" + std::to_string(::getpid()));
        fs::create_directories(f.root);
        // Made canonical before data and picked are built from it, so that all three are absolute
        // and free of links and "." or ".." parts.
        f.root = fs::canonical(f.root);
        f.data = f.root / "data";
        f.picked = f.root / "picked";
        fs::create_directories(f.data / "sub");
        fs::create_directories(f.picked / "deep");
        std::error_code ignored;
        // A link inside data that leads back to root, so an input can reach outside both folders
        // through it.
        fs::create_symlink(f.root, f.data / "up", ignored);
        return f;
    }();
    return made;
}

platform::FileScope& scope() {
    static platform::FileScope made = [] {
        platform::FileScope::Directories directories;
        directories.data = folders().data;
        return platform::FileScope({"$APPDATA", "$APPDATA/*"}, {}, directories);
    }();
    // Added once per process; the check after it runs on every call, so a failed addition ends
    // each run.
    static bool added = [] { return made.allow_directory(folders().picked, true).ok(); }();
    FUZZ_CHECK(added, "the picked folder could not be added");
    return made;
}

// For example, /r/data/sub against /r/data gives "sub" (inside), and /r/picked gives "../picked"
// (outside); a result that cannot be formed is empty and counts as outside.
bool inside(const fs::path& path, const fs::path& folder) {
    auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Relative texts are also tried below the data folder, where most of the scope is.
    for (const fs::path& path : {fs::path(text), folders().data / text}) {
        auto normal = platform::FileScope::normalise(path);
        if (normal) {
            FUZZ_CHECK(normal->is_absolute(), "a normalised path is relative");
            for (const auto& part : *normal) FUZZ_CHECK(part != "." && part != "..", "a normalised path keeps . or ..");
            auto again = platform::FileScope::normalise(*normal);
            FUZZ_CHECK(again && *again == *normal, "normalising a normalised path changes it");
        }
        // The raw path goes to the check, not the normalised one; what it admits must be that
        // normalised form.
        auto checked = scope().check(path);
        if (checked) {
            FUZZ_CHECK(normal && *checked == *normal, "the scope admits another path than the normalised one");
            FUZZ_CHECK(inside(*checked, folders().data) || inside(*checked, folders().picked),
                       "the scope admits a path outside its folders");
        }
    }
    return 0;
}
