#pragma once
// The in-memory backend: windows and web views kept as records, with the same label rules and
// failures as the desktop backend. Tests run the native host on it and look at, or act on,
// what a user would see: windows, web views, scripts run, events delivered, shortcuts pressed,
// pointer moves.

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/backend.hpp"
#include "platform/app_builder.hpp"
#include "platform/call.hpp"

namespace platform::headless {

class HeadlessTrayMenus;  // headless/tray_record.hpp

// The address the own origin has in web-view URLs.
inline constexpr const char* own_origin = "quenda://localhost";

struct WindowRecord {
    WindowOptions options;  // as created
    std::string title;
    LogicalSize inner_size;
    std::optional<LogicalPosition> position;  // none: where the system put it
    bool decorations = true;
    bool visible = true;
    bool focused = false;
    double scale_factor = 1.0;
    std::vector<std::string> webviews;  // in the order added
    std::vector<std::string> operations;  // "show", "focus", "decorations:false", ... in order
};

struct WebviewRecord {
    std::string label;
    std::string window_label;
    ChildWebviewOptions options;  // as created (a window's own web view gets the window's settings)
    std::string url;
    LogicalSize size;
    LogicalPosition position;
    std::vector<std::string> evaluated;  // scripts handed to the page, in order
    std::vector<std::string> navigations;
    bool devtools_open = false;
    bool own_page = false;
};

// The answer a page got for a call, and the thread that gave it.
struct PageAnswer {
    CallAnswer answer;
    bool on_loop_thread = false;
    bool on_worker_thread = false;
};

struct ReceivedEvent {
    std::string webview_label;
    std::string event;
    Json payload;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // --- Backend ---
    Status start(detail::AppState& app) override;
    void post(std::function<void()> task) override;
    bool on_loop_thread() const override;
    int run_loop() override;
    void quit(int code) override;
    bool window_exists(const std::string& label) const override;
    Status create_window(const WindowOptions& options) override;
    Status show_window(const std::string& label) override;
    Status focus_window(const std::string& label) override;
    Status set_window_decorations(const std::string& label, bool decorations) override;
    Status set_window_title(const std::string& label, const std::string& title) override;
    Status set_window_position(const std::string& label, LogicalPosition position) override;
    Result<double> window_scale_factor(const std::string& label) override;
    bool webview_exists(const std::string& label) const override;
    Status add_child_webview(const std::string& window_label, const ChildWebviewOptions& options) override;
    Status set_webview_size(const std::string& label, LogicalSize size) override;
    Result<std::string> webview_url(const std::string& label) override;
    Status navigate_webview(const std::string& label, const std::string& url) override;
    Status eval_in_webview(const std::string& label, const std::string& script) override;
    Result<bool> devtools_open(const std::string& label) override;
    Status show_devtools(const std::string& label) override;
    Status hide_devtools(const std::string& label) override;
    void deliver_event(const EventDelivery& delivery) override;
    PhysicalSize primary_screen_size() override;
    Status install_input_hook(InputHook hook) override;
    void wait_for_input(const std::function<void(const InputEvent&)>& deliver) override;
    Status grab_shortcut(const Shortcut& shortcut) override;
    Status ungrab_shortcut(const Shortcut& shortcut) override;
    WindowControls* window_controls() override;  // window_controls.cpp
    Dialogs* dialogs() override;      // dialogs.cpp: answered from QUENDA_TEST_DIALOG_ANSWERS only
    Clipboard* clipboard() override;  // clipboard.cpp: in memory; usable from any thread
    TrayMenus* tray_menus() override;  // tray_record.cpp
    HeadlessTrayMenus& trays();        // the trays and menus shown, for a test to look at and pick in

    // --- settings a test makes before the application starts ---
    double default_scale_factor = 1.0;
    PhysicalSize screen{1920, 1080};
    // Makes installing this hook fail with the error text.
    std::map<InputHook, std::string> failing_hooks;
    // Makes grabbing a shortcut with this text fail ("Control+Shift+KeyI").
    std::set<std::string> taken_shortcuts;

    // --- what a test looks at (thread-safe snapshots) ---
    std::optional<WindowRecord> window(const std::string& label) const;
    std::optional<WebviewRecord> webview(const std::string& label) const;
    std::vector<std::string> window_labels() const;  // in creation order
    std::vector<EventDelivery> deliveries() const;
    std::vector<ReceivedEvent> received_events() const;
    std::vector<InputHook> installed_hooks() const;
    std::vector<std::string> grabbed_shortcuts() const;  // texts, in grab order
    bool waiting_for_input() const;

    // --- what a test does (from any thread) ---
    // A page listener: receives events emitted to everyone, to its target, and (without a
    // target) every targeted event too.
    void listen(const std::string& webview_label, const std::string& event, std::optional<std::string> target);
    // Resizes a window (inner size, physical pixels) and delivers the resized event.
    void resize_window(const std::string& label, PhysicalSize size);
    void set_scale_factor(const std::string& label, double scale_factor);
    // Closes a window: its web views go, its handlers get the destroyed event.
    void close_window(const std::string& label);
    // A page of the web view calls the bridge; the future gets the answer.
    std::future<PageAnswer> call_from_page(const std::string& webview_label, const std::string& command, Json args);
    std::future<PageAnswer> call_from_page_bytes(const std::string& webview_label, const std::string& command,
                                                 RawBytes bytes);
    // The user presses or releases a grabbed shortcut.
    void press_shortcut(const Shortcut& shortcut, ShortcutState state);
    // Input that the hooks observe (delivered only while the listener waits).
    void input(const InputEvent& event);
    // Ends the input listener's wait.
    void stop_input();
    // Waits until the loop has run everything posted so far.
    void drain();

private:
    friend class HeadlessWindowControls;  // headless/window_controls.hpp
    std::shared_ptr<WindowControls> window_controls_;  // made on first use
    std::shared_ptr<Dialogs> dialogs_;                 // made on first use
    std::once_flag clipboard_made_;
    std::shared_ptr<Clipboard> clipboard_;
    std::once_flag trays_made_;
    std::shared_ptr<HeadlessTrayMenus> trays_;

    std::future<PageAnswer> call(const std::string& webview_label, const std::string& command, CallPayload payload);

    detail::AppState* app_ = nullptr;
    std::thread::id loop_thread_;

    mutable std::mutex queue_mutex_;
    std::condition_variable queue_ready_;
    std::deque<std::function<void()>> queue_;
    std::optional<int> exit_code_;

    mutable std::mutex state_mutex_;  // records below; written on the loop thread
    std::map<std::string, WindowRecord> windows_;
    std::vector<std::string> window_order_;
    std::map<std::string, WebviewRecord> webviews_;
    std::vector<EventDelivery> deliveries_;
    struct Listener {
        std::string webview_label;
        std::string event;
        std::optional<std::string> target;
    };
    std::vector<Listener> listeners_;
    std::vector<ReceivedEvent> received_;
    std::vector<InputHook> hooks_;
    std::vector<std::string> grabbed_;

    mutable std::mutex input_mutex_;
    std::condition_variable input_ready_;
    std::deque<InputEvent> input_queue_;
    bool input_stopped_ = false;
    bool waiting_for_input_ = false;
};

// Runs an application on the headless backend on a thread of its own (which becomes its
// event-loop thread) and ends it when destroyed.
class TestApp {
public:
    struct Options {
        std::vector<PluginPtr> plugins;
        CommandHandler command_handler;
        SetupHook setup_hook;
        std::filesystem::path resource_directory;
        double scale_factor = 1.0;
        PhysicalSize screen{1920, 1080};
        std::map<InputHook, std::string> failing_hooks;
        std::set<std::string> taken_shortcuts;
    };

    // Starts with the given context (use test_context() for a small one).
    TestApp(Options options, AppContext context);
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // The handle once the setup hook has returned; a failed start gives the error.
    Result<AppHandle> started();
    HeadlessBackend& backend() { return *backend_; }
    // Ends the loop and gives its exit code.
    int stop(int code = 0);
    // The exit code or error of run_event_loop once it returned on its own.
    std::optional<Result<int>> finished(std::chrono::milliseconds wait);

private:
    HeadlessBackend* backend_ = nullptr;
    std::thread thread_;
    std::promise<Result<AppHandle>> started_promise_;
    std::shared_future<Result<AppHandle>> started_;
    std::promise<Result<int>> finished_promise_;
    std::shared_future<Result<int>> finished_;
    bool stopped_ = false;
};

// A small context: product "Quenda Test", identifier "app.quenda.test.app", window "main"
// showing "index.html", an own-page grant for every operation ("*") and the notification
// operations for remote pages ("notification:*").
AppContext test_context();

// The operation match of test grant tables: a key that ends in "*" names every operation that
// begins like it; any other key names its operation exactly.
bool test_operation_match(std::string_view key, std::string_view operation);

}  // namespace platform::headless
