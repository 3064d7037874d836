/*
 * Talks to the desktop notification service over a private GDBus session-bus connection that Impl
 * dials lazily and dials again once it is seen closed. Each public call goes through Impl::call,
 * which takes a referenced live connection under `mutex` and makes one synchronous method call.
 * Dialling and signal subscription are handed to a dedicated thread running its own GMainContext,
 * so NotificationClosed and ActionInvoked are delivered there and passed on to the BusSignals
 * handlers. The service's capability list is cached per connection and cleared whenever the
 * connection is replaced or dropped; notify uses it to decide on markup escaping and on sending
 * actions.
 */
#include "notification_bus.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace plugins::notification {

namespace {

// Well-known name, object path and interface from the freedesktop notification specification;
// signals are subscribed only for this sender, path and interface.
constexpr const char* service_name = "org.freedesktop.Notifications";
constexpr const char* service_path = "/org/freedesktop/Notifications";
constexpr const char* service_interface = "org.freedesktop.Notifications";
// Long enough for the bus to start a service that is installed but not yet running.
constexpr int call_timeout_ms = 10000;

// Texts that go out as D-Bus strings must be valid UTF-8 without NUL characters.
std::string valid_text(const std::string& text) {
    // NULs are dropped first, then g_utf8_make_valid replaces invalid byte sequences with U+FFFD,
    // so "a\0b" becomes "ab"; the GLib buffer is copied and then freed here.
    std::string without_nul;
    without_nul.reserve(text.size());
    for (char c : text)
        if (c != '\0') without_nul.push_back(c);
    gchar* valid = g_utf8_make_valid(without_nul.c_str(), static_cast<gssize>(without_nul.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

bool is_missing_service(const GError* error) {
    // Only errors that came back from the bus carry a D-Bus error name; these two names mean
    // nothing owns the service name and the bus could not start anything for it.
    if (!g_dbus_error_is_remote_error(error)) return false;
    gchar* name = g_dbus_error_get_remote_error(error);
    bool missing = g_strcmp0(name, "org.freedesktop.DBus.Error.ServiceUnknown") == 0 ||
                   g_strcmp0(name, "org.freedesktop.DBus.Error.NameHasNoOwner") == 0;
    g_free(name);
    return missing;
}

// Takes the error; the text a page gets.
std::string call_error_text(GError* error) {
    std::string text;
    if (is_missing_service(error)) {
        text = "no notification service is running on the session bus (nothing owns org.freedesktop.Notifications)";
    } else {
        // Removes GDBus's remote error name prefix from the message, so the page sees the
        // service's own text.
        g_dbus_error_strip_remote_error(error);
        text = std::string("the notification service did not answer: ") + error->message;
    }
    // The error is freed on both branches, so callers must not touch it afterwards.
    g_error_free(error);
    return text;
}

// Owns one reference to a connection and releases it on scope exit, so the connection stays alive
// for a call even if another thread drops it meanwhile; copying is deleted so the reference is
// released exactly once.
struct ConnectionRef {
    GDBusConnection* connection = nullptr;
    explicit ConnectionRef(GDBusConnection* c) : connection(c) {}
    ~ConnectionRef() {
        if (connection) g_object_unref(connection);
    }
    ConnectionRef(const ConnectionRef&) = delete;
    ConnectionRef& operator=(const ConnectionRef&) = delete;
};

}  // namespace

struct NotificationBus::Impl {
    BusSignals signals;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;

    std::mutex mutex;  // the fields below
    GDBusConnection* connection = nullptr;
    // Subscription ids returned by connect, meaningful only for `connection`; drop_connection uses
    // them to unsubscribe.
    guint closed_subscription = 0;
    guint action_subscription = 0;
    std::optional<std::vector<std::string>> capabilities;  // of the service on this connection

    // Runs `work` on the signal thread and waits for it: subscriptions belong to the main
    // context of the thread that makes them.
    void run_on_signal_thread(std::function<void()> work) {
        struct Job {
            std::function<void()> work;
            std::promise<void> done;
        };
        // GLib owns the job through the destroy notify, which deletes it after the callback has
        // run; the caller keeps only the future.
        auto* job = new Job{std::move(work), {}};
        auto done = job->done.get_future();
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* job = static_cast<Job*>(data);
                job->work();
                job->done.set_value();
                return G_SOURCE_REMOVE;
            },
            job, [](gpointer data) { delete static_cast<Job*>(data); });
        // set_value runs after work(), so anything `work` writes by reference is complete once
        // this wait returns.
        done.wait();
    }

    static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                          GVariant* parameters, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // The parameter type is checked before unpacking, so a signal with other arguments is
        // ignored rather than read with the wrong format.
        if (g_strcmp0(signal, "NotificationClosed") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 id = 0, reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            if (self->signals.closed) self->signals.closed(id, reason);
        } else if (g_strcmp0(signal, "ActionInvoked") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            guint32 id = 0;
            const gchar* action = nullptr;
            // &s borrows the string from `parameters`; it is copied into the std::string the
            // handler receives.
            g_variant_get(parameters, "(u&s)", &id, &action);
            if (self->signals.action_invoked) self->signals.action_invoked(id, action ? action : "");
        }
    }

    // Under `mutex`, on the signal thread.
    platform::Status connect() {
        GError* error = nullptr;
        // The session bus address is looked up on every dial, so a bus restarted at a new address
        // is found on the next call.
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!address) {
            std::string text = std::string("no session bus to reach a notification service: ") + error->message;
            g_error_free(error);
            return platform::make_error(text);
        }
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        // A connection of its own, flagged to authenticate as a client and register with the
        // message bus, rather than the process-wide shared session connection.
        GDBusConnection* fresh = g_dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, &error);
        g_free(address);
        if (!fresh) {
            std::string text = std::string("no session bus to reach a notification service: ") + error->message;
            g_error_free(error);
            return platform::make_error(text);
        }
        // A bus that goes away must not end the program.
        g_dbus_connection_set_exit_on_close(fresh, FALSE);
        // Subscribing from the signal thread makes on_signal run on `context`; `this` is the user
        // data, with no destroy notify.
        closed_subscription = g_dbus_connection_signal_subscribe(fresh, service_name, service_interface,
                                                                 "NotificationClosed", service_path, nullptr,
                                                                 G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
        action_subscription = g_dbus_connection_signal_subscribe(fresh, service_name, service_interface,
                                                                 "ActionInvoked", service_path, nullptr,
                                                                 G_DBUS_SIGNAL_FLAGS_NONE, on_signal, this, nullptr);
        connection = fresh;
        // A new connection may reach a different service, so any cached capabilities are cleared.
        capabilities.reset();
        return platform::Status::success();
    }

    // Under `mutex`.
    void drop_connection() {
        if (!connection) return;
        g_dbus_connection_signal_unsubscribe(connection, closed_subscription);
        g_dbus_connection_signal_unsubscribe(connection, action_subscription);
        g_object_unref(connection);
        connection = nullptr;
        capabilities.reset();
    }

    // A reference to a live connection, dialled now when there is none.
    platform::Result<GDBusConnection*> live_connection() {
        std::lock_guard lock(mutex);
        // A closed connection is released and replaced within this same call, so the call after a
        // bus loss dials again instead of failing.
        if (connection && g_dbus_connection_is_closed(connection)) drop_connection();
        if (!connection) {
            platform::Status connected;
            // `mutex` stays held while the signal thread dials; on_signal never takes it.
            run_on_signal_thread([&] { connected = connect(); });
            if (!connected) return platform::make_error(connected.error());
        }
        // The extra reference lets the lock go before the method call while the connection stays
        // alive.
        return static_cast<GDBusConnection*>(g_object_ref(connection));
    }

    // One method call of the service; the reply or the page's error text.
    platform::Result<GVariant*> call(const char* method, GVariant* parameters, const GVariantType* reply_type) {
        auto connection = live_connection();
        if (!connection) {
            // A floating GVariant from g_variant_new is freed here by sinking and unreffing it,
            // because the call that would have consumed it is never made.
            if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
            return platform::make_error(connection.error());
        }
        ConnectionRef held(*connection);
        GError* error = nullptr;
        // Blocks for up to call_timeout_ms; a null reply_type, as close passes, accepts any reply.
        // The caller owns the reply and must unref it.
        GVariant* reply = g_dbus_connection_call_sync(held.connection, service_name, service_path, service_interface,
                                                      method, parameters, reply_type, G_DBUS_CALL_FLAGS_NONE,
                                                      call_timeout_ms, nullptr, &error);
        if (!reply) return platform::make_error(call_error_text(error));
        return reply;
    }

    platform::Result<std::vector<std::string>> service_capabilities() {
        {
            std::lock_guard lock(mutex);
            // The cache is used only while its connection is open; otherwise the call below
            // redials and fetches a fresh list.
            if (capabilities && connection && !g_dbus_connection_is_closed(connection)) return *capabilities;
        }
        auto reply = call("GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"));
        if (!reply) return platform::make_error(reply.error());
        std::vector<std::string> names;
        GVariantIter* iter = nullptr;
        g_variant_get(*reply, "(as)", &iter);
        const gchar* name = nullptr;
        while (g_variant_iter_next(iter, "&s", &name)) names.emplace_back(name);
        g_variant_iter_free(iter);
        g_variant_unref(*reply);
        // The lock is not held across the call, so two threads may both query; each stores a
        // complete list.
        std::lock_guard lock(mutex);
        capabilities = names;
        return names;
    }
};

// The thread starts at once and runs its loop until the destructor quits it; `context` is pushed
// as thread default so subscriptions made on that thread dispatch there.
NotificationBus::NotificationBus(BusSignals signals) : impl_(std::make_unique<Impl>()) {
    impl_->signals = std::move(signals);
    impl_->context = g_main_context_new();
    impl_->loop = g_main_loop_new(impl_->context, FALSE);
    impl_->thread = std::thread([impl = impl_.get()] {
        g_main_context_push_thread_default(impl->context);
        g_main_loop_run(impl->loop);
        g_main_context_pop_thread_default(impl->context);
    });
}

NotificationBus::~NotificationBus() {
    // Quitting from inside the loop also works when the loop has not started running yet.
    impl_->run_on_signal_thread([impl = impl_.get()] { g_main_loop_quit(impl->loop); });
    impl_->thread.join();
    {
        std::lock_guard lock(impl_->mutex);
        // The connection is unsubscribed and released only after the thread has been joined, when
        // no handler can still be running.
        impl_->drop_connection();
    }
    g_main_loop_unref(impl_->loop);
    g_main_context_unref(impl_->context);
}

platform::Result<ServerInformation> NotificationBus::server_information() {
    auto reply = impl_->call("GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"));
    if (!reply) return platform::make_error(reply.error());
    const gchar *name = nullptr, *vendor = nullptr, *version = nullptr, *spec_version = nullptr;
    // The &s strings point into the reply, so they are copied into ServerInformation before the
    // reply is unreffed.
    g_variant_get(*reply, "(&s&s&s&s)", &name, &vendor, &version, &spec_version);
    ServerInformation information{name, vendor, version, spec_version};
    g_variant_unref(*reply);
    return information;
}

platform::Result<std::uint32_t> NotificationBus::notify(const BusNotification& notification) {
    // Capabilities come from the cache or a fresh query before each Notify; a failure here fails
    // the notification.
    auto capabilities = impl_->service_capabilities();
    if (!capabilities) return platform::make_error(capabilities.error());
    const auto offers = [&](const char* name) {
        return std::find(capabilities->begin(), capabilities->end(), name) != capabilities->end();
    };

    std::string body = valid_text(notification.body);
    // A service that reads markup would otherwise follow links and load images named in a
    // page's text.
    if (offers("body-markup")) {
        gchar* escaped = g_markup_escape_text(body.c_str(), static_cast<gssize>(body.size()));
        body = escaped;
        g_free(escaped);
    }

    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // Actions go out as a flat list of key, label, key, label; without the actions capability the
    // list is sent empty.
    if (offers("actions")) {
        for (const auto& [key, label] : notification.actions) {
            g_variant_builder_add(&actions, "s", valid_text(key).c_str());
            g_variant_builder_add(&actions, "s", valid_text(label).c_str());
        }
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // suppress-sound is the only hint ever sent.
    if (notification.suppress_sound) g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));

    // The final -1 asks the service for its default expiry; `parameters` is floating and handed to
    // call, which consumes it on both paths.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", valid_text(notification.app_name).c_str(),
                                         notification.replaces_id, valid_text(notification.app_icon).c_str(),
                                         valid_text(notification.summary).c_str(), body.c_str(), &actions, &hints, -1);
    auto reply = impl_->call("Notify", parameters, G_VARIANT_TYPE("(u)"));
    if (!reply) return platform::make_error(reply.error());
    guint32 id = 0;
    g_variant_get(*reply, "(u)", &id);
    g_variant_unref(*reply);
    return static_cast<std::uint32_t>(id);
}

platform::Status NotificationBus::close(std::uint32_t id) {
    // The reply to CloseNotification carries nothing; it is only unreffed.
    auto reply = impl_->call("CloseNotification", g_variant_new("(u)", id), nullptr);
    if (!reply) return platform::make_error(reply.error());
    g_variant_unref(*reply);
    return platform::Status::success();
}

}  // namespace plugins::notification
