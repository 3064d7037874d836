#pragma once
// File choosers and message dialogs of the desktop backend. Each shows at once, over its parent
// window when there is one, and answers from its response signal on the event-loop thread: the
// loop goes on while the dialog is open (no nested loop). A dialog that is torn down without a
// response drops its answer, and the call behind it is then rejected as dropped.

#include <gtk/gtk.h>

#include "platform/dialogs.hpp"

namespace platform::gtk {

void show_file_dialog(GtkWindow* parent, const FileDialogRequest& request, FilePickAnswer answer);
void show_message_dialog(GtkWindow* parent, const MessageDialogRequest& request, MessageAnswer answer);

}  // namespace platform::gtk
