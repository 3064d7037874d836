// The command bridge and the event bridge on the host side: a page's message becomes a call of
// the platform core on the loop thread; its one answer goes back through WebKit's reply
// object as JSON text; events reach the page library of every own page.

#include <memory>
#include <optional>

#include "core/app_state.hpp"
#include "core/page_message.hpp"
#include "gtk_backend.hpp"
#include "own_origin.hpp"
#include "page_events_channel.hpp"
#include "page_scripts.hpp"

namespace platform::gtk {

namespace {

std::string answer_text(const CallAnswer& answer) {
    Json text = answer.resolved ? Json{{"ok", true}, {"value", answer.value}} : Json{{"ok", false}, {"error", answer.message}};
    return text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// WebKit's reply object for one message. It belongs to the loop thread: it is answered and
// released there, whichever thread the call's answer comes from.
class PageReply {
public:
    PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(GObjectPtr<JSCContext>::share(context)) {}
    PageReply(const PageReply&) = delete;
    PageReply& operator=(const PageReply&) = delete;
    ~PageReply() {
        // Only a reply that never got its answer (the loop ended first) is still held here;
        // it is left to the process's end rather than released off the loop thread.
    }

    void answer(const std::string& text) {
        if (!reply_) return;
        JSCValue* value = jsc_value_new_string(context_.get(), text.c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
        webkit_script_message_reply_unref(reply_);
        reply_ = nullptr;
        context_ = GObjectPtr<JSCContext>();
    }

private:
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> context_;
};

void refuse(WebKitScriptMessageReply* reply, JSCValue* message, const std::string& why) {
    PageReply(reply, jsc_value_get_context(message)).answer(answer_text(CallAnswer{false, nullptr, why}));
}

// A string property of the message, or none.
std::optional<std::string> string_field(JSCValue* message, const char* name) {
    GObjectPtr<JSCValue> field = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(message, name));
    if (!field || !jsc_value_is_string(field.get())) return std::nullopt;
    char* text = jsc_value_to_string(field.get());
    if (!text) return std::nullopt;
    std::string value(text);
    g_free(text);
    return value;
}

// The page library's usual message, {t, c, a} with three strings and no bytes, read field by
// field: every call of a toolbar's poll is one, and two of them carry a page script. None for a
// message of another shape, which goes through its JSON text.
std::optional<Result<detail::PageMessage>> read_usual_call(JSCValue* message, const std::string& token,
                                                           std::size_t max_bytes) {
    if (!jsc_value_is_object(message) || jsc_value_is_array(message) || jsc_value_object_has_property(message, "b"))
        return std::nullopt;
    auto given_token = string_field(message, "t");
    auto command = given_token ? string_field(message, "c") : std::nullopt;
    auto args = command ? string_field(message, "a") : std::nullopt;
    if (!args) return std::nullopt;
    return detail::read_page_call(*given_token, std::move(*command), *args, token, max_bytes);
}

Result<detail::PageMessage> read_message(JSCValue* message, const std::string& token, std::size_t max_bytes) {
    if (auto usual = read_usual_call(message, token, max_bytes)) return std::move(*usual);
    char* message_text = jsc_value_to_json(message, 0);
    // A message that cannot be written as JSON (too deep for the engine) leaves an exception.
    if (!message_text) jsc_context_clear_exception(jsc_value_get_context(message));
    auto read = detail::read_page_message(message_text ? message_text : "", token, max_bytes);
    g_free(message_text);
    return read;
}

}  // namespace

void GtkBackend::on_page_message(const std::string& label, JSCValue* message, WebKitScriptMessageReply* reply) {
    WebviewEntry* entry = find_webview_entry(label);
    if (!entry) {
        refuse(reply, message, "the calling web view is gone");
        return;
    }
    const char* uri = webkit_web_view_get_uri(entry->view);
    CallSource source;
    source.window_label = entry->window_label;
    source.webview_label = entry->label;
    // Only a page of the own origin shown in a web view made for own pages speaks for the
    // application; a content web view is a remote page whatever it shows.
    source.kind = entry->role == PageRole::own && is_own_origin_url(uri) ? CallerKind::own_page : CallerKind::remote_page;
    source.page_url = uri ? uri : "";

    const std::size_t max_bytes = source.kind == CallerKind::own_page ? detail::max_own_page_message_bytes
                                                                      : detail::max_remote_page_message_bytes;
    auto read = read_message(message, entry->token, max_bytes);
    if (!read) {
        refuse(reply, message, read.error());
        return;
    }

    auto page_reply = std::make_shared<PageReply>(reply, jsc_value_get_context(message));
    EventLoop* loop = &loop_;
    EventOutbox* events = &events_;
    // Events sent before the answer go out before it, so a page hears them before its promise
    // settles.
    ReplyChannel channel = [page_reply, loop, events](CallAnswer answer) {
        std::string text = answer_text(answer);
        if (loop->on_loop_thread()) {
            events->flush();
            page_reply->answer(text);
            return;
        }
        loop->post([page_reply, events, text = std::move(text)] {
            events->flush();
            page_reply->answer(text);
        });
    };
    detail::receive_call(*app_, std::move(read->command), std::move(read->payload), std::move(source),
                         std::move(channel));
}

void GtkBackend::send_event(EventDelivery delivery) { events_.send(std::move(delivery)); }

// Through the outbox too, behind whatever waits there.
void GtkBackend::deliver_event(const EventDelivery& delivery) { events_.send(delivery); }

void GtkBackend::send_events(std::vector<EventDelivery>& deliveries) { events_.send_all(deliveries); }

// The whole batch in one message to the own pages' web process for the pages whose process has
// the page-events module, and one call for each other page, of a function that never changes,
// so that the page compiles it once; the page library calls the listeners once per event.
void GtkBackend::deliver_to_pages(const std::vector<EventDelivery>& batch) {
    write_event_batch(batch, delivery_text_);
    module_pages_.clear();
    GVariant* argument_dict = nullptr;
    for (const auto& [label, entry] : webviews_) {
        if (entry->role != PageRole::own || !is_own_origin_url(webkit_web_view_get_uri(entry->view))) continue;
        if (page_hears_events_by_module(entry->view)) {
            module_pages_.push_back(webkit_web_view_get_page_id(entry->view));
            continue;
        }
        if (!argument_dict) {
            GVariantDict arguments;
            g_variant_dict_init(&arguments, nullptr);
            g_variant_dict_insert_value(&arguments, event_batch_argument, g_variant_new_string(delivery_text_.c_str()));
            argument_dict = g_variant_ref_sink(g_variant_dict_end(&arguments));
        }
        webkit_web_view_call_async_javascript_function(entry->view, event_delivery_function, -1, argument_dict, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    }
    if (argument_dict) g_variant_unref(argument_dict);
    if (module_pages_.empty()) return;
    if (auto own_pages = contexts_->own_pages()) send_events_by_module(*own_pages, module_pages_, delivery_text_);
}

}  // namespace platform::gtk
