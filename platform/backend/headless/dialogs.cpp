// Dialogs of the in-memory backend. Nobody can answer a dialog here, so a test queues the
// answers in the file that QUENDA_TEST_DIALOG_ANSWERS names (headless/test_answer_dialogs.hpp);
// without it every dialog fails with a text that says so.

#include "headless/headless.hpp"
#include "headless/test_answer_dialogs.hpp"

namespace platform::headless {

namespace {

class UnansweredDialogs final : public Dialogs {
public:
    void pick_files(const FileDialogRequest&, FilePickAnswer answer) override { answer(make_error(why)); }
    void show_message(const MessageDialogRequest&, MessageAnswer answer) override { answer(make_error(why)); }

private:
    static constexpr const char* why =
        "no one can answer a dialog here: set QUENDA_TEST_DIALOG_ANSWERS to a file of queued answers";
};

}  // namespace

Dialogs* HeadlessBackend::dialogs() {
    if (!dialogs_) {
        if (auto file = test_dialog_answers_file())
            dialogs_ = std::make_shared<TestAnswerDialogs>(*file, [this](std::function<void()> task) { post(std::move(task)); });
        else
            dialogs_ = std::make_shared<UnansweredDialogs>();
    }
    return dialogs_.get();
}

}  // namespace platform::headless
