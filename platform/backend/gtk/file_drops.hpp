#pragma once
// Native file drops onto a web view: files and folders dragged in from another program (a file
// manager, say) and dropped. The web view's own drag-and-drop stays as it is: the page still
// gets its drop events, and the watcher only looks on, acting just before WebKit hands the drop
// to the page.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_scope.hpp"
#include "platform/geometry.hpp"

namespace platform::gtk {

struct FileDrop {
    std::vector<std::filesystem::path> paths;  // local files and folders, in the order dropped
    PhysicalPosition position;                 // where, in the inner area of the view's window
};

// Calls `on_drop` on the event-loop thread for every drop onto `view` that names local files,
// before the page sees that drop. Drags that start inside this program (a page dragging a link
// or text it made up) are no file drops and are left alone. Lives as long as the view.
void watch_file_drops(WebKitWebView* view, std::function<void(const FileDrop&)> on_drop);

// The local paths named by the URIs of a "text/uri-list", in order: file URIs of this machine.
// Other schemes, and file URIs that name another host, name nothing here.
std::vector<std::filesystem::path> local_paths_of_uris(const std::vector<std::string>& uris);

// Adds what a drop names to the file scope: a file exactly, a folder with everything below it.
// A path that does not exist (gone since the drag began) adds nothing.
void admit_dropped_paths(FileScope& scope, const std::vector<std::filesystem::path>& paths);

}  // namespace platform::gtk
