// The backend's dialogs: GTK dialogs over the calling page's window.

#include "dialogs.hpp"

#include "gtk_backend.hpp"

namespace platform::gtk {

namespace {

// Looks up the window behind each request's label at the time of the call, then hands the dialog
// to the matching show function.
class GtkDialogs final : public Dialogs {
public:
    explicit GtkDialogs(std::function<GtkWindow*(const std::string&)> window_of) : window_of_(std::move(window_of)) {}

    void pick_files(const FileDialogRequest& request, FilePickAnswer answer) override {
        show_file_dialog(window_of_(request.window_label), request, std::move(answer));
    }
    void show_message(const MessageDialogRequest& request, MessageAnswer answer) override {
        show_message_dialog(window_of_(request.window_label), request, std::move(answer));
    }

private:
    std::function<GtkWindow*(const std::string&)> window_of_;
};

}  // namespace

Dialogs* GtkBackend::dialogs() {
    if (!dialogs_) {
        // The lambda captures the backend. An unknown label gives nullptr, so the dialog is shown
        // without a parent window.
        dialogs_ = std::make_shared<GtkDialogs>([this](const std::string& label) -> GtkWindow* {
            auto* entry = find_window_entry(label);
            return entry ? GTK_WINDOW(entry->window) : nullptr;
        });
    }
    return dialogs_.get();
}

}  // namespace platform::gtk
