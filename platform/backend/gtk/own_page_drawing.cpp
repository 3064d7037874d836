/*
 * Switches an own page between direct and composited drawing. draw_own_page_directly_while_opaque
 * starts the settings with hardware acceleration off and injects a script that posts true or false
 * to the quendaTranslucency handler. follow_own_page_translucency routes that handler's messages
 * to on_translucency, which sets the view's acceleration policy to match. The name in the script
 * and handler_name must agree; otherwise the script finds no handler and returns without posting
 * anything.
 */
#include "own_page_drawing.hpp"

#include <string>

namespace platform::gtk {

namespace {

// Also forms the detail of the signal connected in follow_own_page_translucency.
constexpr const char* handler_name = "quendaTranslucency";

// Tells the host whether the product of the root's and the body's opacity is below 1: once the
// document has started, then whenever a change of their style or class changes the answer (the
// board sets its opacity in the body's style, the toolbar in the root's).
constexpr const char* watch_script = R"JS((function () {
  'use strict';
  const post = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quendaTranslucency;
  if (!post) return;
  // The first check always tells: after a reload the view may still be drawn as the last page was.
  let told = null;
  const opacity = (element) => (element ? Number(getComputedStyle(element).opacity) : 1);
  function check() {
    const translucent = opacity(document.documentElement) * opacity(document.body) < 1;
    if (translucent === told) return;
    told = translucent;
    post.postMessage(translucent);
  }
  const watched = { attributes: true, attributeFilter: ['style', 'class'] };
  const observer = new MutationObserver(check);
  function start() {
    observer.observe(document.documentElement, watched);
    if (document.body) observer.observe(document.body, watched);
    check();
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, { once: true });
  else start();
  addEventListener('load', check);
})();)JS";

void set_composited(WebKitWebView* view, bool composited) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    // Composited means always accelerated; direct drawing means never.
    const auto policy = composited ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
    // The policy is written only when it changes, since the first check after every reload posts
    // even an unchanged answer.
    if (webkit_settings_get_hardware_acceleration_policy(settings) != policy)
        webkit_settings_set_hardware_acceleration_policy(settings, policy);
}

gboolean on_translucency(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer view) {
    // Anything but a boolean true, including a malformed message, counts as opaque and is drawn
    // directly.
    set_composited(WEBKIT_WEB_VIEW(view), jsc_value_is_boolean(message) && jsc_value_to_boolean(message));
    // The reply gets null so the page's pending message settles; returning TRUE marks the message
    // as handled.
    JSCValue* nothing = jsc_value_new_null(jsc_value_get_context(message));
    webkit_script_message_reply_return_value(reply, nothing);
    g_object_unref(nothing);
    return TRUE;
}

}  // namespace

void draw_own_page_directly_while_opaque(WebKitUserContentManager* manager, WebKitSettings* settings) {
    // Every own page starts drawn directly; the script's first check moves it to the compositor if
    // the page starts translucent.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // Injected into the top frame only, at document start, so it runs early in every load of the
    // page.
    WebKitUserScript* script = webkit_user_script_new(watch_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

void follow_own_page_translucency(WebKitUserContentManager* manager, WebKitWebView* view) {
    // g_signal_connect_object ends the connection when the view is finalized, so a message
    // arriving after that calls nothing.
    g_signal_connect_object(manager, (std::string("script-message-with-reply-received::") + handler_name).c_str(),
                            G_CALLBACK(on_translucency), view, G_CONNECT_DEFAULT);
    // No world name is given, so the handler lives in the default script world, where the watch
    // script runs.
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler_name, nullptr);
}

}  // namespace platform::gtk
