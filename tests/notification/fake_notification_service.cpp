/*
 * Plays the desktop notification service on a given D-Bus bus for tests. The constructor starts a
 * private GLib main loop on its own thread and, on that thread, connects, registers the object the
 * introspection XML describes and claims the service name, throwing if a step fails. Incoming
 * calls reach on_call on the loop thread and are recorded under a mutex that the accessors also
 * take to copy them out. close_by_user and invoke_action emit signals through run, which hands
 * work to the loop thread and blocks until it is done; the destructor stops the loop.
 */
#include "fake_notification_service.hpp"

#include <gio/gio.h>

#include <future>
#include <stdexcept>
#include <thread>

namespace notification_tests {

namespace {

// Declares the interface registered below; Notify's argument types must match the format string
// on_call unpacks them with, and only these four methods get an answer.
constexpr const char* introspection = R"XML(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)XML";

}  // namespace

// The connection and registration are touched only inside work done on the loop thread, while
// notifies, closes, information and next_id are also read from test threads and so change only
// under the mutex.
struct FakeNotificationService::Impl {
    std::vector<std::string> capabilities;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;
    GDBusConnection* connection = nullptr;
    guint registration = 0;

    mutable std::mutex mutex;
    std::vector<NotifyCall> notifies;
    std::vector<std::uint32_t> closes;
    int information = 0;
    std::uint32_t next_id = 1;

    // Runs work on the loop thread and blocks until it has finished, so callers may capture locals
    // by reference. The job is heap-allocated and freed by the destroy callback after dispatch,
    // while the promise can stay on this frame because the wait keeps the frame alive.
    void run(std::function<void()> work) {
        std::promise<void> done;
        auto finished = done.get_future();
        struct Job {
            std::function<void()> work;
            std::promise<void>* done;
        };
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* job = static_cast<Job*>(data);
                job->work();
                job->done->set_value();
                return G_SOURCE_REMOVE;
            },
            new Job{std::move(work), &done}, [](gpointer data) { delete static_cast<Job*>(data); });
        finished.wait();
    }

    // A null destination broadcasts the signal, and the flush writes it to the bus before run
    // hands control back to the test.
    void emit(const char* signal, GVariant* parameters) {
        g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", signal, parameters, nullptr);
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    }

    // Returns at once once the loop is gone, so the constructor's failure path and the destructor
    // may both call it. The connection closes and the quit is requested from inside run; the loop
    // stops after that work returns, and only then are the thread joined and loop and context
    // released.
    void shut_down() {
        if (!loop) return;
        run([this] {
            if (connection) {
                if (registration) g_dbus_connection_unregister_object(connection, registration);
                g_dbus_connection_close_sync(connection, nullptr, nullptr);
                g_object_unref(connection);
                connection = nullptr;
            }
            g_main_loop_quit(loop);
        });
        thread.join();
        g_main_loop_unref(loop);
        g_main_context_unref(context);
        loop = nullptr;
    }

    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        std::string name = method;
        if (name == "GetCapabilities") {
            GVariantBuilder list;
            g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
            for (const auto& capability : self->capabilities) g_variant_builder_add(&list, "s", capability.c_str());
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &list));
        } else if (name == "GetServerInformation") {
            {
                std::lock_guard lock(self->mutex);
                ++self->information;
            }
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "fake", "quenda tests", "1.0", "1.2"));
        } else if (name == "Notify") {
            NotifyCall call;
            const gchar *app_name, *app_icon, *summary, *body;
            GVariantIter *actions, *hints;
            gint32 timeout;
            // The &s formats borrow strings from parameters, so each is copied into call at once;
            // both iterators are freed after being drained.
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app_name, &call.replaces_id, &app_icon, &summary, &body,
                          &actions, &hints, &timeout);
            call.app_name = app_name;
            call.app_icon = app_icon;
            call.summary = summary;
            call.body = body;
            const gchar* action;
            while (g_variant_iter_next(actions, "&s", &action)) call.actions.emplace_back(action);
            const gchar* key;
            GVariant* value;
            while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
                // Hint values are kept as GVariant's printed text without type annotations, so
                // tests compare them as plain strings.
                gchar* printed = g_variant_print(value, FALSE);
                call.hints[key] = printed;
                g_free(printed);
                g_variant_unref(value);
            }
            g_variant_iter_free(actions);
            g_variant_iter_free(hints);
            {
                std::lock_guard lock(self->mutex);
                // A nonzero replaces_id is answered unchanged and leaves next_id alone. Two new
                // notifications get 1 and 2; a Notify replacing 7 then answers 7, and the next new
                // one gets 3.
                call.answered_id = call.replaces_id ? call.replaces_id : self->next_id++;
                self->notifies.push_back(call);
            }
            // The call is recorded before the reply goes out, so a client that already holds its
            // id finds it in notify_calls.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", call.answered_id));
        } else if (name == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(self->mutex);
                self->closes.push_back(id);
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
            // The reply is sent before the NotificationClosed signal, which carries reason 3 here
            // against 2 from close_by_user.
            self->emit("NotificationClosed", g_variant_new("(uu)", id, 3u));
        }
    }
};

// All bus work is done inside run on the loop thread, which makes the private context its thread
// default while the loop runs.
FakeNotificationService::FakeNotificationService(const std::string& bus_address, std::vector<std::string> capabilities)
    : impl_(std::make_unique<Impl>()) {
    impl_->capabilities = std::move(capabilities);
    impl_->context = g_main_context_new();
    impl_->loop = g_main_loop_new(impl_->context, FALSE);
    impl_->thread = std::thread([impl = impl_.get()] {
        g_main_context_push_thread_default(impl->context);
        g_main_loop_run(impl->loop);
        g_main_context_pop_thread_default(impl->context);
    });
    std::string failure;
    impl_->run([&] {
        GError* error = nullptr;
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        impl_->connection = g_dbus_connection_new_for_address_sync(bus_address.c_str(), flags, nullptr, nullptr, &error);
        if (!impl_->connection) {
            failure = error->message;
            g_error_free(error);
            return;
        }
        // Closing the connection in shut_down must not end the test process.
        g_dbus_connection_set_exit_on_close(impl_->connection, FALSE);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
        // Static because the vtable must outlive the registration; the user data is the Impl that
        // on_call casts back.
        static const GDBusInterfaceVTable vtable = {Impl::on_call, nullptr, nullptr, {}};
        impl_->registration = g_dbus_connection_register_object(impl_->connection, "/org/freedesktop/Notifications",
                                                                node->interfaces[0], &vtable, impl_.get(), nullptr, &error);
        g_dbus_node_info_unref(node);
        if (!impl_->registration) {
            failure = error->message;
            g_error_free(error);
            return;
        }
        // Asks the bus for the service name with flag 4 and a 5-second timeout; any answer other
        // than 1 is reported as the name being taken.
        GVariant* reply = g_dbus_connection_call_sync(
            impl_->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr, &error);
        if (!reply) {
            failure = error->message;
            g_error_free(error);
            return;
        }
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        if (result != 1) failure = "the name org.freedesktop.Notifications is taken";
    });
    // No destructor runs when a constructor throws, and a still-joinable std::thread ends the
    // program when destroyed, so the loop is stopped and joined here first.
    if (!failure.empty()) {
        impl_->shut_down();
        throw std::runtime_error("fake notification service: " + failure);
    }
}

FakeNotificationService::~FakeNotificationService() { impl_->shut_down(); }

// Each accessor returns a copy taken under the mutex, a snapshot that later calls leave unchanged.
std::vector<NotifyCall> FakeNotificationService::notify_calls() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->notifies;
}

std::vector<std::uint32_t> FakeNotificationService::close_calls() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->closes;
}

int FakeNotificationService::information_calls() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->information;
}

// Emits only the signal: nothing is added to close_calls, and the id is not checked against the
// ones handed out.
void FakeNotificationService::close_by_user(std::uint32_t id) {
    impl_->run([&] { impl_->emit("NotificationClosed", g_variant_new("(uu)", id, 2u)); });
}

void FakeNotificationService::invoke_action(std::uint32_t id, const std::string& action) {
    impl_->run([&] { impl_->emit("ActionInvoked", g_variant_new("(us)", id, action.c_str())); });
}

}  // namespace notification_tests
