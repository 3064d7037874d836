#pragma once
// The file scope: the paths that the file-system plug-in may touch. It starts with the
// configured patterns ("$APPDATA", "$APPDATA/*", ...) resolved against the application's
// directories and grows at run time by the files and folders the user picks or drops. Additions
// live in memory until the process ends; a new start begins with the configured patterns alone.
//
// Every path is normalised before it is checked ("." and ".." resolved, "//" collapsed, symbolic
// links of the existing part followed), and a plug-in must then use the path that check()
// returns, so that what was checked is what gets opened.

#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace platform {

class FileScope {
public:
    // The directories that the pattern variables stand for; a missing one admits nothing.
    struct Directories {
        std::optional<std::filesystem::path> config;      // $APPCONFIG
        std::optional<std::filesystem::path> data;        // $APPDATA
        std::optional<std::filesystem::path> local_data;  // $APPLOCALDATA
        std::optional<std::filesystem::path> cache;       // $APPCACHE
        std::optional<std::filesystem::path> log;         // $APPLOG
    };

    // Patterns are a variable or an absolute path, alone (that path exactly), followed by "/*"
    // (its direct children, one level deep) or by "/**" (everything below it). A pattern that
    // cannot be resolved admits nothing and is listed in problems(); a deny pattern that cannot
    // be resolved makes the scope refuse every path, so a broken deny list never widens access.
    FileScope(const std::vector<std::string>& allow, const std::vector<std::string>& deny,
              const Directories& directories);
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

    // The normalised path when the scope admits it; otherwise an error that names the path and
    // says why it is refused.
    Result<std::filesystem::path> check(const std::filesystem::path& path) const;
    bool allows(const std::filesystem::path& path) const { return check(path).ok(); }

    // Run-time additions, seen by every later check from any thread.
    // A file exactly (picked in an open or save dialog, or dropped).
    Status allow_file(const std::filesystem::path& path);
    // A folder and its direct children, or with `recursive` the folder and everything below it.
    Status allow_directory(const std::filesystem::path& path, bool recursive);

    // The configured patterns that could not be resolved, with the reason.
    const std::vector<std::string>& problems() const { return problems_; }

    // An absolute path with "." and ".." resolved, "//" collapsed and the symbolic links of its
    // existing part followed. Refuses relative paths, NUL characters, and a dangling symbolic
    // link as the first missing part (creating through it would land wherever it points).
    static Result<std::filesystem::path> normalise(const std::filesystem::path& path);

private:
    enum class Reach { exactly, children, descendants };
    struct Entry {
        std::filesystem::path root;  // normalised
        Reach reach = Reach::exactly;
    };
    static bool matches(const Entry& entry, const std::filesystem::path& path);
    std::optional<Entry> resolve_pattern(const std::string& pattern, const Directories& directories);

    std::vector<Entry> allow_;
    std::vector<Entry> deny_;
    bool refuse_all_ = false;
    std::vector<std::string> problems_;

    mutable std::shared_mutex added_mutex_;
    std::vector<Entry> added_;
};

// The application's directories as the file scope names them (configuration, data, local data,
// cache, log: platform/paths.hpp).
FileScope::Directories app_scope_directories(const AppHandle& app);

// The file scope of the running application, made on first use from the grant table of its
// context; one per application for the life of the process.
FileScope& file_scope(const AppHandle& app);

}  // namespace platform
