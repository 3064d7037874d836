#pragma once
// The desktop backend: GTK 3 windows holding WebKitGTK web views, on X11. Everything here runs
// on the event-loop thread (the thread that called start) unless a method says otherwise; the
// core posts work from other threads through `post`.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/backend.hpp"
#include "event_loop.hpp"
#include "event_outbox.hpp"
#include "gobject_ptr.hpp"
#include "resize_grips.hpp"
#include "system_input.hpp"
#include "web_contexts.hpp"

namespace platform::gtk {

class GtkTrayMenus;  // gtk_tray_menus.hpp

// Own pages get the page library; content web views (remote sites) only the plug-ins' channel.
enum class PageRole { own, content };

class GtkBackend final : public Backend {
public:
    GtkBackend();
    ~GtkBackend() override;

    // --- the event loop ---
    Status start(detail::AppState& app) override;
    void post(std::function<void()> task) override;
    bool on_loop_thread() const override;
    int run_loop() override;
    void quit(int code) override;

    // --- windows (window_shell.cpp) ---
    bool window_exists(const std::string& label) const override;
    Status create_window(const WindowOptions& options) override;
    Status show_window(const std::string& label) override;
    Status focus_window(const std::string& label) override;
    Status set_window_decorations(const std::string& label, bool decorations) override;
    Status set_window_title(const std::string& label, const std::string& title) override;
    Status set_window_position(const std::string& label, LogicalPosition position) override;
    Result<double> window_scale_factor(const std::string& label) override;

    // --- web views (page_view.cpp) ---
    bool webview_exists(const std::string& label) const override;
    Status add_child_webview(const std::string& window_label, const ChildWebviewOptions& options) override;
    Status set_webview_size(const std::string& label, LogicalSize size) override;
    Result<std::string> webview_url(const std::string& label) override;
    Status navigate_webview(const std::string& label, const std::string& url) override;
    Status eval_in_webview(const std::string& label, const std::string& script) override;
    Result<bool> devtools_open(const std::string& label) override;
    Status show_devtools(const std::string& label) override;
    Status hide_devtools(const std::string& label) override;

    // --- events to pages (page_bridge.cpp), batched a frame at a time (event_outbox.hpp) ---
    void send_event(EventDelivery delivery) override;
    void send_events(std::vector<EventDelivery>& deliveries) override;
    void deliver_event(const EventDelivery& delivery) override;

    // --- the system (system_input.cpp, screen.cpp) ---
    PhysicalSize primary_screen_size() override;
    Status install_input_hook(InputHook hook) override;
    void wait_for_input(const std::function<void(const InputEvent&)>& deliver) override;
    void wait_for_input_batches(const std::function<void(std::span<const InputEvent>)>& deliver) override;
    Status grab_shortcut(const Shortcut& shortcut) override;
    Status ungrab_shortcut(const Shortcut& shortcut) override;

    // --- parts for the framework services ---
    WindowControls* window_controls() override;  // window_controls.cpp
    Dialogs* dialogs() override;                 // dialogs.cpp
    Clipboard* clipboard() override;             // clipboard.cpp
    TrayMenus* tray_menus() override;            // gtk_tray_menus.cpp

    // --- called from GTK and WebKit signal handlers ---
    void on_page_message(const std::string& label, JSCValue* message, WebKitScriptMessageReply* reply);
    void on_first_load_finished(const std::string& label);
    void on_devtools_closed(const std::string& label);
    void on_window_configure(const std::string& label, const GdkEventConfigure& event);
    void on_window_focus(const std::string& label, bool focused);
    void on_window_delete(const std::string& label);
    void on_window_scale_factor(const std::string& label);
    void on_window_destroyed(const std::string& label);

private:
    friend class GtkWindowControls;  // window_controls.hpp
    std::shared_ptr<WindowControls> window_controls_;  // made on first use
    std::shared_ptr<Dialogs> dialogs_;                 // made on first use
    std::shared_ptr<Clipboard> clipboard_;             // made on first use
    std::shared_ptr<GtkTrayMenus> tray_menus_;         // made on first use

    struct WindowEntry {
        std::string label;
        GtkWidget* window = nullptr;   // owns everything below
        GtkWidget* overlay = nullptr;
        GtkWidget* layout = nullptr;   // child web views; none in a window that shows a page
        ResizeGrips grips;
        bool resizable = true;
        std::vector<std::string> webviews;
        std::optional<PhysicalSize> last_size;
        std::optional<PhysicalPosition> last_position;
        // Where a hidden window was (GTK's units): a window manager places a window that is
        // shown again anew, so it is put back there first.
        std::optional<std::pair<int, int>> hidden_at;
        // A window made before the loop runs is shown when the loop starts (run_loop): whether
        // it then takes the focus. Empty once it has been shown or hidden, or when it was made
        // hidden or while the loop was running.
        std::optional<bool> first_show_focused;
    };

    // Scripts of different texts kept for a page that has not loaded yet: a toolbar sends two or
    // three kinds a poll (its style, its page script, the user's script), a user a few more.
    static constexpr std::size_t max_pending_scripts = 32;

    struct WebviewEntry {
        std::string label;
        std::string window_label;
        PageRole role = PageRole::own;
        WebKitWebView* view = nullptr;  // owned by its window
        GObjectPtr<WebKitUserContentManager> content_manager;
        std::string token;
        bool first_load_finished = false;
        // Evals that came before the first load ended, each text once, the oldest dropped first.
        std::vector<std::string> pending_scripts;
        bool devtools_open = false;
    };

    // What a new web view is made with.
    struct ViewSpec {
        std::string label;
        std::string window_label;
        PageRole role = PageRole::own;
        std::string uri;
        std::optional<std::string> user_agent;
        std::filesystem::path data_directory;
        std::vector<std::string> initialization_scripts;
        bool transparent = false;
        bool clipboard = false;
        bool zoom_hotkeys = false;
        bool file_drops = false;  // native file drops add to the file scope (file_drops.hpp)
    };

    Result<WebKitWebView*> make_view(const ViewSpec& spec);
    std::vector<std::string> document_start_scripts(const ViewSpec& spec, const std::string& token);
    WindowEntry* find_window_entry(const std::string& label) const;
    WebviewEntry* find_webview_entry(const std::string& label) const;
    void deliver_to_watchers(const std::string& label, const WindowEvent& event);
    void deliver_to_pages(const std::vector<EventDelivery>& batch);
    PhysicalSize measure_primary_screen() const;
    void show_first_time(WindowEntry& entry, bool focused);
    void show_windows_made_before_the_loop();

    detail::AppState* app_ = nullptr;
    EventLoop loop_;
    bool loop_started_ = false;
    std::string delivery_text_;  // the batch as the pages read it; kept, so its room is reused
    std::vector<guint64> module_pages_;  // the pages a batch goes to in one message; room kept too
    EventOutbox events_{loop_, [this](const std::vector<EventDelivery>& batch) { deliver_to_pages(batch); }};
    std::unique_ptr<WebContexts> contexts_;
    std::map<std::string, std::unique_ptr<WindowEntry>> windows_;
    std::map<std::string, std::unique_ptr<WebviewEntry>> webviews_;
    SystemInput input_;
};

}  // namespace platform::gtk
