/*
 * Keeps the remembered folders as one JSON file and reads them back. read_list loads the file and
 * checks its shape, load_remembered_folders filters its entries into RememberedFolder values, and
 * remember_folder rebuilds the whole list from those with one name replaced, then writes it
 * through write_list. admit_remembered_folders hands the loaded folders to the file scope at
 * start. Any problem reading the list gives an empty list, not an error.
 */
#include "remembered_folders.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/atomic_write.hpp"
#include "platform/file_scope.hpp"
#include "platform/json.hpp"
#include "platform/paths.hpp"
#include "shared/saved_file_status.hpp"

namespace plugins::dialog {

namespace fs = std::filesystem;
using platform::Json;

namespace {

// A list is a handful of folders; anything much larger is not one the platform wrote.
constexpr std::uintmax_t largest_list = 64 * 1024;
// The cap applies twice: entries past it are ignored when loading, and a new name is refused once
// it is reached.
constexpr std::size_t most_folders = 32;

Json read_list(const fs::path& file) {
    std::error_code error;
    auto size = fs::file_size(file, error);
    // A missing file sets error, so the first run gives an empty list without opening anything; a
    // file over 64 KiB is dropped before it is read.
    if (error || size > largest_list) return Json::object();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto list = platform::parse_json_text(text.str());
    // An unparsable or wrongly shaped list reads as empty, and the next remember_folder writes a
    // fresh list in its place.
    if (!list || !list->is_object() || !list->contains("folders") || !(*list)["folders"].is_object())
        return Json::object();
    return (*list)["folders"];
}

// Through a temporary beside the list, flushed before it replaces the list, so a crash never
// leaves half a list; the folder is made when this is the first folder kept.
platform::Status write_list(const fs::path& file, const std::string& text) {
    platform::AtomicWrite how;
    how.temporary_name = file.filename().string() + ".tmp-XXXXXX";
    how.create_folder = true;
    how.sync_folder = true;
    return shared::saved_file_status(file, platform::write_file_atomically(file, text, how));
}

}  // namespace

bool valid_remember_name(const std::string& name) {
    // "backup_2" passes; "my folder" (a space) or a 65-character name fails.
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

fs::path remembered_folders_file(const fs::path& data_directory) {
    return data_directory / "file-scope" / "remembered-folders.json";
}

std::vector<RememberedFolder> load_remembered_folders(const fs::path& file) {
    std::vector<RememberedFolder> folders;
    const Json list = read_list(file);
    for (const auto& [name, entry] : list.items()) {
        // Entries past the 32nd are ignored.
        if (folders.size() == most_folders) break;
        if (!valid_remember_name(name) || !entry.is_object() || !entry.contains("path") || !entry["path"].is_string())
            continue;
        fs::path folder = entry["path"].get<std::string>();
        // A relative path is dropped along with its entry.
        if (!folder.is_absolute()) continue;
        // Only JSON true counts; "true" as a string, or 1, gives false.
        bool recursive = entry.contains("recursive") && entry["recursive"] == true;
        folders.push_back({name, folder, recursive});
    }
    return folders;
}

platform::Status remember_folder(const fs::path& file, const RememberedFolder& folder) {
    Json folders = Json::object();
    for (const auto& kept : load_remembered_folders(file))
        if (kept.name != folder.name) folders[kept.name] = {{"path", kept.folder.string()}, {"recursive", kept.recursive}};
    // The count is taken after the entry under the same name is left out, so with 32 kept, picking
    // again under an existing name is allowed while a new name is refused.
    if (folders.size() >= most_folders) return platform::make_error("too many remembered folders");
    folders[folder.name] = {{"path", folder.folder.string()}, {"recursive", folder.recursive}};
    // The whole list is rewritten on every call, indented by two spaces.
    return write_list(file, Json{{"folders", folders}}.dump(2));
}

void admit_remembered_folders(const platform::AppHandle& app) {
    auto data = platform::app_data_directory(app);
    if (!data) return;
    auto& scope = platform::file_scope(app);
    for (const auto& kept : load_remembered_folders(remembered_folders_file(*data))) {
        std::error_code error;
        // The error_code overload does not throw; a folder that is gone or unreachable is skipped
        // for this run but stays in the list.
        if (!fs::is_directory(kept.folder, error)) continue;
        // A failure is printed and the remaining folders are still admitted.
        if (auto admitted = scope.allow_directory(kept.folder, kept.recursive); !admitted)
            std::fprintf(stderr, "remembered folder %s: %s\n", kept.name.c_str(), admitted.error().c_str());
    }
}

}  // namespace plugins::dialog
