// The running application's file scope: made once, on first use, from the file-scope patterns
// of its grant table and its per-user directories, and kept with the application.

#include <cstdio>
#include <mutex>

#include "core/app_state.hpp"
#include "platform/file_scope.hpp"
#include "platform/paths.hpp"

namespace platform {

namespace {

std::optional<std::filesystem::path> known(Result<std::filesystem::path> directory) {
    if (!directory) return std::nullopt;
    return std::move(*directory);
}

}  // namespace

FileScope::Directories app_scope_directories(const AppHandle& app) {
    FileScope::Directories directories;
    directories.config = known(app_config_directory(app));
    directories.data = known(app_data_directory(app));
    directories.local_data = known(app_local_data_directory(app));
    directories.cache = known(app_cache_directory(app));
    directories.log = known(app_log_directory(app));
    return directories;
}

FileScope& file_scope(const AppHandle& app) {
    auto& state = app.state();
    std::call_once(state.file_scope_once, [&] {
        std::vector<std::string> allow, deny;
        if (const auto& grants = state.context.grants) {
            allow = grants->file_scope_allow;
            deny = grants->file_scope_deny;
        }
        state.file_scope = std::make_shared<FileScope>(allow, deny, app_scope_directories(app));
        // Not fatal: the file-system calls that need the missing directory are refused instead.
        for (const auto& problem : state.file_scope->problems()) std::fprintf(stderr, "%s\n", problem.c_str());
    });
    return *state.file_scope;
}

}  // namespace platform
