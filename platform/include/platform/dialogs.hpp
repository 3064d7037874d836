#pragma once
// File and message dialogs, as the backend shows them. Methods are called on the event-loop
// thread and return at once: a dialog never blocks the loop. The answer comes later, also on
// the event-loop thread, exactly once (a dialog that goes away without a choice answers
// "nothing picked" or false).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace platform {

// One entry of a file dialog's type list: "JSON" with the extensions {"json"}.
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot; "*" is any file
};

struct FileDialogRequest {
    enum class Mode { open, save };
    Mode mode = Mode::open;
    // The window the dialog belongs to (it stays above it); may have gone by the time the
    // dialog shows, and then the dialog stands alone.
    std::string window_label;
    std::string title;  // empty: the system's own title
    // Where to start: a folder, a file in a folder, or (for save) only a file name.
    std::optional<std::filesystem::path> default_path;
    std::vector<FileFilter> filters;
    bool multiple = false;   // open: more than one may be picked
    bool directory = false;  // open: folders are picked instead of files
};

// What the user picked: the absolute paths (one unless several were allowed), or nothing when
// the dialog was cancelled or closed.
using FilePick = std::optional<std::vector<std::filesystem::path>>;
using FilePickAnswer = std::function<void(Result<FilePick>)>;

struct MessageDialogRequest {
    // message: one button; ask: Yes and No; confirm: OK and Cancel.
    enum class Buttons { ok, yes_no, ok_cancel };
    enum class Level { info, warning, error };
    Buttons buttons = Buttons::ok;
    Level level = Level::info;
    std::string window_label;
    std::string title;
    std::string message;
    std::string ok_label;      // the first button (OK or Yes); empty: the system's own label
    std::string cancel_label;  // the second button (Cancel or No); empty: the system's own label
};

// True when the first button (OK, Yes) was chosen; false for the other button or a dialog
// closed without a choice.
using MessageAnswer = std::function<void(Result<bool>)>;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void pick_files(const FileDialogRequest& request, FilePickAnswer answer) = 0;
    virtual void show_message(const MessageDialogRequest& request, MessageAnswer answer) = 0;
};

// The application's dialogs, or null when this system has none. On the event-loop thread.
Dialogs* dialogs(const AppHandle& app);

}  // namespace platform
