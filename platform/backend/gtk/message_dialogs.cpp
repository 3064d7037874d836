// Message dialogs (message, ask, confirm): a GtkMessageDialog, window-modal over the calling
// page's window, answered from its response signal. The page's texts are shown as plain text,
// never as markup or a format string.

#include "dialogs.hpp"

namespace platform::gtk {

namespace {

struct PendingMessage {
    MessageAnswer answer;
};

void forget_message(gpointer data, GClosure*) { delete static_cast<PendingMessage*>(data); }

GtkMessageType message_type(MessageDialogRequest::Level level) {
    switch (level) {
        case MessageDialogRequest::Level::info: return GTK_MESSAGE_INFO;
        case MessageDialogRequest::Level::warning: return GTK_MESSAGE_WARNING;
        case MessageDialogRequest::Level::error: return GTK_MESSAGE_ERROR;
    }
    return GTK_MESSAGE_INFO;
}

// A page's label, shown as it is: "_" would otherwise mark a mnemonic.
std::string button_text(const std::string& label, const char* gtk_default) {
    if (label.empty()) return g_dgettext("gtk30", gtk_default);
    std::string text;
    for (char c : label) {
        text += c;
        if (c == '_') text += '_';
    }
    return text;
}

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingMessage*>(data);
    if (!pending->answer) return;  // answered already
    MessageAnswer answer = std::move(pending->answer);
    // Closing the window or pressing Escape counts as the second button.
    const bool first_button = response == GTK_RESPONSE_OK;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    answer(first_button);
}

}  // namespace

void show_message_dialog(GtkWindow* parent, const MessageDialogRequest& request, MessageAnswer answer) {
    auto flags = parent ? GTK_DIALOG_MODAL : GtkDialogFlags(0);
    GtkWidget* dialog = gtk_message_dialog_new(parent, flags, message_type(request.level), GTK_BUTTONS_NONE, "%s",
                                               request.message.c_str());
    if (!request.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());

    using Buttons = MessageDialogRequest::Buttons;
    switch (request.buttons) {
        case Buttons::ok:
            gtk_dialog_add_button(GTK_DIALOG(dialog), button_text(request.ok_label, "_OK").c_str(), GTK_RESPONSE_OK);
            break;
        case Buttons::yes_no:
            gtk_dialog_add_button(GTK_DIALOG(dialog), button_text(request.cancel_label, "_No").c_str(), GTK_RESPONSE_CANCEL);
            gtk_dialog_add_button(GTK_DIALOG(dialog), button_text(request.ok_label, "_Yes").c_str(), GTK_RESPONSE_OK);
            break;
        case Buttons::ok_cancel:
            gtk_dialog_add_button(GTK_DIALOG(dialog), button_text(request.cancel_label, "_Cancel").c_str(),
                                  GTK_RESPONSE_CANCEL);
            gtk_dialog_add_button(GTK_DIALOG(dialog), button_text(request.ok_label, "_OK").c_str(), GTK_RESPONSE_OK);
            break;
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), new PendingMessage{std::move(answer)},
                          forget_message, GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace platform::gtk
