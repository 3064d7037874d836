// Dialogs answered from a test's queue of answers (headless/test_answer_dialogs.hpp).

#include "headless/test_answer_dialogs.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_write.hpp"
#include "platform/json.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// An open request is named "open" and every other mode "save"; this name is what the queued
// answer's "dialog" key must equal.
const char* dialog_name(const FileDialogRequest& request) {
    return request.mode == FileDialogRequest::Mode::open ? "open" : "save";
}

// Maps buttons to the answer kind: ok is "message", yes_no is "ask", ok_cancel is "confirm"; a
// value outside these falls back to "message".
const char* dialog_name(const MessageDialogRequest& request) {
    switch (request.buttons) {
        case MessageDialogRequest::Buttons::ok: return "message";
        case MessageDialogRequest::Buttons::yes_no: return "ask";
        case MessageDialogRequest::Buttons::ok_cancel: return "confirm";
    }
    return "message";
}

const char* level_name(MessageDialogRequest::Level level) {
    switch (level) {
        case MessageDialogRequest::Level::info: return "info";
        case MessageDialogRequest::Level::warning: return "warning";
        case MessageDialogRequest::Level::error: return "error";
    }
    return "info";
}

// Builds the request that is appended to the ".requests" log. Its "dialog" field is also what
// take_answer matches the queue's front against. "defaultPath" is null when the request has none.
Json describe(const FileDialogRequest& request) {
    Json filters = Json::array();
    for (const auto& filter : request.filters) filters.push_back({{"name", filter.name}, {"extensions", filter.extensions}});
    return {{"dialog", dialog_name(request)},
            {"window", request.window_label},
            {"title", request.title},
            {"defaultPath", request.default_path ? Json(request.default_path->string()) : Json(nullptr)},
            {"filters", filters},
            {"multiple", request.multiple},
            {"directory", request.directory}};
}

Json describe(const MessageDialogRequest& request) {
    return {{"dialog", dialog_name(request)},   {"window", request.window_label},
            {"title", request.title},           {"message", request.message},
            {"kind", level_name(request.level)}, {"okLabel", request.ok_label},
            {"cancelLabel", request.cancel_label}};
}

// Reads the whole file each time, so a test may rewrite it between dialogs. A file that is
// missing, is not JSON, or holds an object rather than a list, fails the dialog.
Result<Json> read_queue(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return make_error("cannot read the test dialog answers in " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    auto queue = parse_json_text(text.str());
    if (!queue || !queue->is_array())
        return make_error("the test dialog answers in " + file.string() + " are not a JSON list");
    return std::move(*queue);
}

Status write_queue(const fs::path& file, const Json& queue) {
    // Whole or not at all: a test that reads the file meanwhile never sees half a list.
    AtomicWrite how;
    how.temporary_name = file.filename().string() + ".writing-XXXXXX";
    auto failure = write_file_atomically(file, queue.dump(2), how);
    if (!failure) return Status::success();
    // A failed rename names the answers file. Any earlier step names the temporary file, or the
    // file's name plus ".writing" when the failure carries no temporary name.
    if (failure->step == WriteFailure::Step::rename)
        return make_error("cannot replace " + file.string() + ": " + failure->error.message());
    fs::path temporary = failure->temporary.empty() ? fs::path(file.string() + ".writing") : failure->temporary;
    return make_error("cannot write the test dialog answers to " + temporary.string());
}

// One JSON line is added per answered request. The log is opened in append mode, so lines from
// earlier runs stay.
void record_request(const fs::path& file, const Json& request) {
    fs::path log = file;
    log += ".requests";
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << request.dump() << '\n';
}

// Takes the first queued answer when it is for this kind of dialog and `convert` accepts it;
// otherwise the queue stays as it was.
template <class T>
Result<T> take_answer(const fs::path& file, const Json& request, const std::function<Result<T>(const Json&)>& convert) {
    // describe always sets "dialog" to a string, so this read cannot fail.
    const std::string dialog = request["dialog"].get<std::string>();
    auto queue = read_queue(file);
    if (!queue) return make_error(queue.error());
    if (queue->empty()) return make_error("no test answer is queued for this " + dialog + " dialog in " + file.string());
    const Json& first = queue->front();
    // For example, a queue starting with {"dialog": "save"} fails an open dialog, and the queue is
    // left untouched.
    if (!first.is_object() || first.value("dialog", Json()) != Json(dialog))
        return make_error("the next test answer in " + file.string() + " is not for a " + dialog + " dialog: " + first.dump());
    // A missing "answer" reads as null: a cancel for file dialogs, and ignored by "message".
    auto converted = convert(first.value("answer", Json(nullptr)));
    if (!converted) return make_error("test answer for the " + dialog + " dialog: " + converted.error());
    // The answer is removed only after it converted, so a rejected answer stays at the front for
    // the test to see.
    queue->erase(queue->begin());
    // When the rewrite fails, the dialog fails even though the answer converted, and the request
    // is not logged.
    if (auto written = write_queue(file, *queue); !written) return make_error(written.error());
    record_request(file, request);
    return converted;
}

// A relative path such as "board.json" is rejected, as is any non-string.
Result<fs::path> absolute_path(const Json& value) {
    if (!value.is_string()) return make_error("a path must be a string, not " + value.dump());
    fs::path path = value.get<std::string>();
    if (!path.is_absolute()) return make_error("not an absolute path: " + path.string());
    return path;
}

// Null cancels with an empty pick. A list is read as several paths only for an open dialog; for
// save, a list reaches absolute_path and fails as not a string. For example, ["/a", "/b"] for an
// open dialog without `multiple` gives "2 paths for a dialog that picks one".
Result<FilePick> pick_from(const Json& answer, const FileDialogRequest& request) {
    if (answer.is_null()) return FilePick();
    std::vector<fs::path> paths;
    if (request.mode == FileDialogRequest::Mode::open && answer.is_array()) {
        for (const auto& item : answer) {
            auto path = absolute_path(item);
            if (!path) return make_error(path.error());
            paths.push_back(std::move(*path));
        }
    } else {
        auto path = absolute_path(answer);
        if (!path) return make_error(path.error());
        paths.push_back(std::move(*path));
    }
    if (paths.empty()) return make_error("an empty list picks nothing; cancel with null");
    if (paths.size() > 1 && !request.multiple)
        return make_error(std::to_string(paths.size()) + " paths for a dialog that picks one");
    return FilePick(std::move(paths));
}

Result<bool> choice_from(const Json& answer, const MessageDialogRequest& request) {
    // An ok-only dialog ignores the answer and always reports true; ask and confirm need a
    // boolean.
    if (request.buttons == MessageDialogRequest::Buttons::ok) return true;
    if (!answer.is_boolean()) return make_error("the answer must be true or false, not " + answer.dump());
    return answer.get<bool>();
}

}  // namespace

std::optional<fs::path> test_dialog_answers_file() {
    const char* value = std::getenv(test_dialog_answers_variable);
    // An unset or empty variable turns test answers off.
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

TestAnswerDialogs::TestAnswerDialogs(fs::path file, std::function<void(std::function<void()>)> post)
    : file_(std::move(file)), post_(std::move(post)) {}

void TestAnswerDialogs::pick_files(const FileDialogRequest& request, FilePickAnswer answer) {
    // The queue is read and rewritten right away, on the calling thread. Only the delivery of the
    // result, or of its error, waits for post_, so `answer` never runs before pick_files returns.
    auto picked = take_answer<FilePick>(file_, describe(request), [&request](const Json& value) {
        return pick_from(value, request);
    });
    post_([answer = std::move(answer), picked = std::move(picked)]() mutable { answer(std::move(picked)); });
}

void TestAnswerDialogs::show_message(const MessageDialogRequest& request, MessageAnswer answer) {
    // Same order as pick_files: the file is consumed now, and the choice reaches `answer` later
    // through the posted task.
    auto chosen = take_answer<bool>(file_, describe(request), [&request](const Json& value) {
        return choice_from(value, request);
    });
    post_([answer = std::move(answer), chosen = std::move(chosen)]() mutable { answer(std::move(chosen)); });
}

}  // namespace platform
