#pragma once
// The paths of file-system calls: absolute, or relative to one of the application's base
// directories, and always inside the file scope (with its run-time additions) once normalised.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/call.hpp"
#include "platform/result.hpp"

namespace plugins::files {

struct ScopedPath {
    std::string shown;             // as the page named it (base directory joined), for messages
    std::filesystem::path lexical; // "." and ".." resolved, symbolic links not followed
    std::filesystem::path checked; // normalised by the scope, symbolic links followed: what to open
};

// Reads the argument `key` (a path) with the base directory named by options[`base_key`]:
// "AppConfig", "AppData", "AppLocalData", "AppCache" or "AppLog". A relative path without a base
// directory is refused; a path outside the scope is refused with "forbidden path: <path>".
platform::Result<ScopedPath> read_scoped_path(const platform::Call& call, std::string_view key,
                                              const platform::Json& options, std::string_view base_key);

}  // namespace plugins::files
