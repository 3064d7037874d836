// The dialog plug-in: file dialogs (open, save) and message dialogs (message, ask, confirm),
// shown by the backend over the calling page's window. The call is answered when the person
// answers the dialog; the event loop goes on meanwhile.
//
// What the person picks joins the file scope before the page hears of it, so the page can use
// the path at once: a picked or named file exactly, a picked folder with what lies directly in
// it (or everything below it when the page asked for `recursive`).
//
// Answers: open gives a path, or a list of paths with `multiple`, or null when cancelled; save
// a path or null; message null; ask and confirm true or false.

#include <cstdio>
#include <memory>

#include "dialog_args.hpp"
#include "platform/call_handoff.hpp"
#include "platform/dialogs.hpp"
#include "platform/file_scope.hpp"
#include "platform/paths.hpp"
#include "plugins/plugins.hpp"
#include "remembered_folders.hpp"

namespace plugins {

namespace {

using platform::Call;
using platform::FilePick;
using platform::Json;
using platform::MessageDialogRequest;
using platform::Result;

// Adds every picked path to the file scope; the first failure stops and is the answer.
platform::Status grant(const platform::AppHandle& app, const std::vector<std::filesystem::path>& paths, bool folders,
                       bool recursive) {
    auto& scope = platform::file_scope(app);
    for (const auto& path : paths) {
        auto added = folders ? scope.allow_directory(path, recursive) : scope.allow_file(path);
        if (!added) return added;
    }
    return platform::Status::success();
}

Json answer_paths(const std::vector<std::filesystem::path>& paths, bool as_list) {
    if (!as_list) return paths.front().string();
    Json list = Json::array();
    for (const auto& path : paths) list.push_back(path.string());
    return list;
}

class DialogPlugin : public platform::Plugin {
public:
    std::string name() const override { return "dialog"; }

    // The folders kept from earlier runs are admitted before any page runs.
    platform::Status initialize(const platform::AppHandle& app) override {
        dialog::admit_remembered_folders(app);
        return platform::Status::success();
    }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "open") {
            open(call);
        } else if (operation == "save") {
            save(call);
        } else if (operation == "message") {
            message(call, MessageDialogRequest::Buttons::ok);
        } else if (operation == "ask") {
            message(call, MessageDialogRequest::Buttons::yes_no);
        } else if (operation == "confirm") {
            message(call, MessageDialogRequest::Buttons::ok_cancel);
        } else {
            return false;
        }
        return true;
    }

private:
    static platform::Dialogs* dialogs_of(Call& call) {
        auto* dialogs = platform::dialogs(call.app());
        if (!dialogs) platform::reject_call(std::move(call), "dialogs are not available on this system");
        return dialogs;
    }

    static void open(Call& call) {
        auto open = platform::value_or_reject(call, dialog::read_open_request(call));
        if (!open) return;
        auto* dialogs = dialogs_of(call);
        if (!dialogs) return;
        auto app = call.app();
        auto reply = platform::answer_later(std::move(call));
        dialogs->pick_files(open->dialog, [reply, app, open = *open](Result<FilePick> picked) {
            reply(pick_answer(app, std::move(picked), open.dialog.directory, open.recursive, open.dialog.multiple,
                              open.remember));
        });
    }

    // A folder the user picked for a page that keeps it: admitted again at the next starts. A
    // list that cannot be written costs only that; the pick still serves this run.
    static void keep_pick(const platform::AppHandle& app, const dialog::RememberedFolder& folder) {
        auto data = platform::app_data_directory(app);
        auto kept = data ? dialog::remember_folder(dialog::remembered_folders_file(*data), folder)
                         : platform::Status(platform::make_error(data.error()));
        if (!kept) std::fprintf(stderr, "cannot remember the folder picked for %s: %s\n", folder.name.c_str(), kept.error().c_str());
    }

    static void save(Call& call) {
        auto request = platform::value_or_reject(call, dialog::read_save_request(call));
        if (!request) return;
        auto* dialogs = dialogs_of(call);
        if (!dialogs) return;
        auto app = call.app();
        auto reply = platform::answer_later(std::move(call));
        dialogs->pick_files(*request, [reply, app](Result<FilePick> picked) {
            reply(pick_answer(app, std::move(picked), false, false, false));
        });
    }

    static Result<Json> pick_answer(const platform::AppHandle& app, Result<FilePick> picked, bool folders, bool recursive,
                                    bool as_list, const std::string& remember = {}) {
        if (!picked) return platform::make_error(picked.error());
        if (!*picked || (*picked)->empty()) return Json(nullptr);
        const auto& paths = **picked;
        if (auto granted = grant(app, paths, folders, recursive); !granted) return platform::make_error(granted.error());
        if (!remember.empty()) keep_pick(app, {remember, paths.front(), recursive});
        return answer_paths(paths, as_list);
    }

    static void message(Call& call, MessageDialogRequest::Buttons buttons) {
        auto request = platform::value_or_reject(call, dialog::read_message_request(call, buttons));
        if (!request) return;
        auto* dialogs = dialogs_of(call);
        if (!dialogs) return;
        auto reply = platform::answer_later(std::move(call));
        dialogs->show_message(*request, [reply, buttons](Result<bool> chosen) {
            if (!chosen) reply(platform::make_error(chosen.error()));
            else if (buttons == MessageDialogRequest::Buttons::ok) reply(Json(nullptr));
            else reply(Json(*chosen));
        });
    }
};

}  // namespace

platform::PluginPtr dialog_plugin() { return std::make_shared<DialogPlugin>(); }

}  // namespace plugins
