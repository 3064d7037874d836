#pragma once
// The arguments of the dialog plug-in's calls, read into the requests a backend shows.
//
//   open    {title?, defaultPath?, filters?, multiple?, directory?, recursive?, remember?}
//   save    {title?, defaultPath?, filters?}
//   message, ask, confirm {message, title?, kind?, okLabel?, cancelLabel?}
//
// filters: [{name, extensions: ["json", ...]}]; kind: "info", "warning" or "error". A missing
// or null optional argument takes its default; one of the wrong type refuses the call with the
// bridge's argument error text.

#include <string>
#include <variant>

#include "platform/call.hpp"
#include "platform/dialogs.hpp"

namespace plugins::dialog {

struct OpenRequest {
    platform::FileDialogRequest dialog;
    // For a folder pick: grant everything below the folder, not only what lies directly in it.
    bool recursive = false;
    // For a single folder pick: keep the folder admitted across restarts under this name
    // (remembered_folders.hpp).
    std::string remember;
};

platform::ArgResult<OpenRequest> read_open_request(const platform::Call& call);
platform::ArgResult<platform::FileDialogRequest> read_save_request(const platform::Call& call);
platform::ArgResult<platform::MessageDialogRequest> read_message_request(const platform::Call& call,
                                                                         platform::MessageDialogRequest::Buttons buttons);

}  // namespace plugins::dialog
