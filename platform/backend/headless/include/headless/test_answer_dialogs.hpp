#pragma once
// Dialogs answered by a test instead of a person. FOR TESTS ONLY: the program never answers
// dialogs this way.
//
// When the environment variable QUENDA_TEST_DIALOG_ANSWERS names a file, the in-memory backend
// and the desktop tests' host (e2e/desktop/host/e2e_host.cpp) answer their file and message
// dialogs from that file and show no dialog at all. The file holds a JSON list of queued answers; each dialog takes the first
// one, which must name the same kind of dialog, and the rest is written back:
//
//   [{"dialog": "open", "answer": ["/home/me/Documents/board.json"]},
//    {"dialog": "save", "answer": null},            <- cancelled
//    {"dialog": "confirm", "answer": true},
//    {"dialog": "message"}]
//
// "open" takes a list of absolute paths, one path, or null; "save" one absolute path or null;
// "ask" and "confirm" true or false; "message" needs no answer. Every request answered is
// appended, as one JSON line, to the file's name followed by ".requests", so a test can see
// what the page asked for. A queue that is empty, or that holds an answer of another kind,
// fails the dialog with a clear text and leaves the queue as it was.
//
// Whoever sets the variable picks files for the program; that is the user who starts it, who
// could pick the same files by hand. Only the paths named in the file are ever picked.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/dialogs.hpp"

namespace platform {

inline constexpr const char* test_dialog_answers_variable = "QUENDA_TEST_DIALOG_ANSWERS";

// The answers file named by the variable, when it is set and not empty.
std::optional<std::filesystem::path> test_dialog_answers_file();

class TestAnswerDialogs final : public Dialogs {
public:
    // `post` queues a task for the event loop: answers come after the call has returned, as a
    // person's would.
    TestAnswerDialogs(std::filesystem::path file, std::function<void(std::function<void()>)> post);

    void pick_files(const FileDialogRequest& request, FilePickAnswer answer) override;
    void show_message(const MessageDialogRequest& request, MessageAnswer answer) override;

private:
    std::filesystem::path file_;
    std::function<void(std::function<void()>)> post_;
};

}  // namespace platform
