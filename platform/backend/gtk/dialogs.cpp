// The backend's dialogs: GTK dialogs over the calling page's window, or, when the test setting
// QUENDA_TEST_DIALOG_ANSWERS is present, the test's queued answers and no dialog at all
// (core/dialog_test_answers.hpp).

#include "dialogs.hpp"

#include <cstdio>

#include "core/dialog_test_answers.hpp"
#include "gtk_backend.hpp"

namespace platform::gtk {

namespace {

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
    if (dialogs_) return dialogs_.get();
    if (auto file = test_dialog_answers_file()) {
        // Said out loud, so a variable left set by accident does not go unnoticed.
        std::fprintf(stderr, "dialogs are answered from %s (%s, a test setting); no dialog is shown\n",
                     file->c_str(), test_dialog_answers_variable);
        dialogs_ = std::make_shared<TestAnswerDialogs>(*file, [this](std::function<void()> task) { post(std::move(task)); });
    } else {
        dialogs_ = std::make_shared<GtkDialogs>([this](const std::string& label) -> GtkWindow* {
            auto* entry = find_window_entry(label);
            return entry ? GTK_WINDOW(entry->window) : nullptr;
        });
    }
    return dialogs_.get();
}

}  // namespace platform::gtk
