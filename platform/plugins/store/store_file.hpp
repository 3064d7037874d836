#pragma once
// The store file on disk: a JSON object of keys and values. Loading never loses a file that
// cannot be read: it is moved aside before the store starts empty. Saving replaces the file
// atomically, so a crash or a failed write leaves the previous file whole.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace plugins::store {

struct LoadedStore {
    platform::Json entries = platform::Json::object();
    // Set when the file could not be read and could not be moved aside either: saving would
    // overwrite it, so the store must refuse to save.
    std::optional<std::string> save_refusal;
};

// Reads the store file. A missing file gives an empty store. A file that cannot be read or is not
// a JSON object is renamed to "<name>.corrupt-<UTC time>" with a line on standard error, and
// the store starts empty. Temporary files that saves of processes now gone left beside the file
// (a process killed between writing and renaming) are removed first.
LoadedStore load_store_file(const std::filesystem::path& file);

// Writes `text` to `file` through a temporary file in the same folder ("<name>.tmp-<process
// id>-<n>"; platform/atomic_write.hpp): write, flush to disk, rename over the old file, flush the
// folder. Creates the folder when it is missing.
platform::Status save_store_file(const std::filesystem::path& file, const std::string& text);

}  // namespace plugins::store
