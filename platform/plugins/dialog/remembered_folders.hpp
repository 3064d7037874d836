#pragma once
// Folders that the user picked in a folder dialog whose page asked for the pick to be kept (the
// backup folder, say): they are admitted to the file scope again at every start. The list is
// the platform's own, in a folder below the application's data directory that no page may
// write (the file scope admits only the data directory's direct children), so a page cannot
// widen the scope by itself: only a real pick in a dialog adds to the list.
//
// File: <data directory>/file-scope/remembered-folders.json
//   {"folders": {"<name>": {"path": "/home/u/Backups", "recursive": false}, ...}}
// One folder per name; a later pick under the same name replaces the earlier one.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace plugins::dialog {

struct RememberedFolder {
    std::string name;
    std::filesystem::path folder;
    bool recursive = false;
};

// A name a page may keep a pick under: 1 to 64 letters, digits, "-" and "_".
bool valid_remember_name(const std::string& name);

std::filesystem::path remembered_folders_file(const std::filesystem::path& data_directory);

// The folders of the list; a missing, unreadable or damaged list gives none, and entries that
// are not absolute paths are left out.
std::vector<RememberedFolder> load_remembered_folders(const std::filesystem::path& file);

// Keeps the folder under its name, replacing what the name held.
platform::Status remember_folder(const std::filesystem::path& file, const RememberedFolder& folder);

// Admits every kept folder that is still a folder to the application's file scope.
void admit_remembered_folders(const platform::AppHandle& app);

}  // namespace plugins::dialog
