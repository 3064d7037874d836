// File choosers: GtkFileChooserNative (the desktop's portal where there is one, GTK's own
// chooser otherwise), shown window-modal over the calling page's window and answered from its
// response signal.

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dialogs.hpp"

namespace platform::gtk {

namespace fs = std::filesystem;

namespace {

// Lives as long as the response handler: a chooser that goes without a response frees it, and
// the answer is dropped with it.
struct PendingPick {
    FilePickAnswer answer;
};

void forget_pick(gpointer data, GClosure*) { delete static_cast<PendingPick*>(data); }

bool folder_exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool file_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Where a save dialog starts when the page names only a file: the user's documents folder.
fs::path documents_folder() {
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents && folder_exists(documents)) return documents;
    return g_get_home_dir();
}

void start_at(GtkFileChooser* chooser, const FileDialogRequest& request) {
    const bool save = request.mode == FileDialogRequest::Mode::save;
    if (!request.default_path) return;
    const fs::path& path = *request.default_path;
    if (path.is_relative()) {
        // A name alone ("Quenda_2025-4-9_15-05-07.json"): proposed in the documents folder.
        if (save) {
            gtk_file_chooser_set_current_folder(chooser, documents_folder().c_str());
            gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        }
        return;
    }
    if (folder_exists(path)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
        return;
    }
    if (folder_exists(path.parent_path())) gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    if (save) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    else if (file_exists(path)) gtk_file_chooser_set_filename(chooser, path.c_str());
}

// "json" -> "*.[jJ][sS][oO][nN]": GTK 3 matches patterns case by case, and "BOARD.JSON" is as
// much a JSON file as "board.json".
std::string any_case_pattern(const std::string& extension) {
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (unsigned char c : extension) {
        if (std::isalpha(c)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(c));
            pattern += static_cast<char>(std::toupper(c));
            pattern += ']';
        } else {
            pattern += static_cast<char>(c);
        }
    }
    return pattern;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
    for (const auto& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        std::string name = filter.name;
        if (name.empty()) {
            for (const auto& extension : filter.extensions) name += (name.empty() ? "*." : ", *.") + extension;
        }
        gtk_file_filter_set_name(gtk_filter, name.c_str());
        for (const auto& extension : filter.extensions)
            gtk_file_filter_add_pattern(gtk_filter, any_case_pattern(extension).c_str());
        gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the filter
    }
}

const char* default_title(const FileDialogRequest& request) {
    if (request.mode == FileDialogRequest::Mode::save) return "Save File";
    if (request.directory) return request.multiple ? "Select Folders" : "Select Folder";
    return request.multiple ? "Open Files" : "Open File";
}

std::vector<fs::path> picked_paths(GtkFileChooser* chooser) {
    std::vector<fs::path> paths;
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = names; item; item = item->next) {
        paths.emplace_back(static_cast<const char*>(item->data));
        g_free(item->data);
    }
    g_slist_free(names);
    return paths;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingPick*>(data);
    if (!pending->answer) return;  // answered already
    FilePickAnswer answer = std::move(pending->answer);
    FilePick picked;
    if (response == GTK_RESPONSE_ACCEPT) {
        auto paths = picked_paths(GTK_FILE_CHOOSER(dialog));
        if (!paths.empty()) picked = std::move(paths);
    }
    // The chooser took its last reference with it when it was made; it goes now, and `pending`
    // with it.
    g_object_unref(dialog);
    answer(std::move(picked));
}

}  // namespace

void show_file_dialog(GtkWindow* parent, const FileDialogRequest& request, FilePickAnswer answer) {
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
    if (request.mode == FileDialogRequest::Mode::save) action = GTK_FILE_CHOOSER_ACTION_SAVE;
    else if (request.directory) action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    const char* title = request.title.empty() ? default_title(request) : request.title.c_str();

    GtkFileChooserNative* native = gtk_file_chooser_native_new(title, parent, action, nullptr, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), parent != nullptr);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (request.mode == FileDialogRequest::Mode::open) gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    else gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, request.filters);
    start_at(chooser, request);

    g_signal_connect_data(native, "response", G_CALLBACK(on_response), new PendingPick{std::move(answer)}, forget_pick,
                          GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

}  // namespace platform::gtk
