#include "headless/headless.hpp"

#include "core/app_state.hpp"
#include "platform/runtime.hpp"

namespace platform::headless {

namespace {

std::string address_text(const WebviewAddress& address) {
    if (const auto* page = std::get_if<AppPage>(&address)) {
        std::string path = page->path;
        if (path.empty() || path[0] != '/') path = "/" + path;
        return std::string(own_origin) + path;
    }
    return std::get<Url>(address).href();
}

bool is_own_url(const std::string& url) { return url.rfind(std::string(own_origin) + "/", 0) == 0; }

}  // namespace

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() { stop_input(); }

Status HeadlessBackend::start(detail::AppState& app) {
    app_ = &app;
    loop_thread_ = std::this_thread::get_id();
    return Status::success();
}

void HeadlessBackend::post(std::function<void()> task) {
    {
        std::lock_guard lock(queue_mutex_);
        if (exit_code_) return;  // the loop has ended: the task is dropped
        queue_.push_back(std::move(task));
    }
    queue_ready_.notify_one();
}

bool HeadlessBackend::on_loop_thread() const { return std::this_thread::get_id() == loop_thread_; }

int HeadlessBackend::run_loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(queue_mutex_);
            queue_ready_.wait(lock, [this] { return !queue_.empty() || exit_code_; });
            if (exit_code_) {
                queue_.clear();
                return *exit_code_;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

void HeadlessBackend::quit(int code) {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(queue_mutex_);
        if (!exit_code_) exit_code_ = code;
        dropped.swap(queue_);
    }
    queue_ready_.notify_all();
    // Dropped queries see a broken promise outside the lock.
    dropped.clear();
}

bool HeadlessBackend::window_exists(const std::string& label) const {
    std::lock_guard lock(state_mutex_);
    return windows_.count(label) != 0;
}

Status HeadlessBackend::create_window(const WindowOptions& options) {
    std::lock_guard lock(state_mutex_);
    WindowRecord window;
    window.options = options;
    window.title = options.title;
    window.inner_size = options.inner_size;
    window.position = options.position;
    window.decorations = options.decorations;
    window.visible = options.visible;
    window.focused = options.focused && options.visible;
    window.scale_factor = default_scale_factor;
    if (options.page) {
        WebviewRecord webview;
        webview.label = options.label;
        webview.window_label = options.label;
        webview.options.label = options.label;
        webview.options.address = AppPage{*options.page};
        webview.options.user_agent = options.user_agent;
        webview.options.transparent = options.transparent;
        webview.options.zoom_hotkeys = options.zoom_hotkeys;
        webview.options.drag_drop = options.file_drop;
        webview.options.auto_resize = true;
        webview.options.size = options.inner_size;
        webview.url = address_text(webview.options.address);
        webview.size = options.inner_size;
        webview.own_page = true;
        window.webviews.push_back(options.label);
        webviews_[options.label] = std::move(webview);
    }
    windows_[options.label] = std::move(window);
    window_order_.push_back(options.label);
    return Status::success();
}

Status HeadlessBackend::show_window(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    auto& window = windows_.at(label);
    window.visible = true;
    window.operations.push_back("show");
    return Status::success();
}

Status HeadlessBackend::focus_window(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    for (auto& [other, record] : windows_) record.focused = false;
    auto& window = windows_.at(label);
    window.focused = true;
    window.operations.push_back("focus");
    return Status::success();
}

Status HeadlessBackend::set_window_decorations(const std::string& label, bool decorations) {
    std::lock_guard lock(state_mutex_);
    auto& window = windows_.at(label);
    window.decorations = decorations;
    window.operations.push_back(decorations ? "decorations:true" : "decorations:false");
    return Status::success();
}

Status HeadlessBackend::set_window_title(const std::string& label, const std::string& title) {
    std::lock_guard lock(state_mutex_);
    auto& window = windows_.at(label);
    window.title = title;
    window.operations.push_back("title");
    return Status::success();
}

Status HeadlessBackend::set_window_position(const std::string& label, LogicalPosition position) {
    std::lock_guard lock(state_mutex_);
    auto& window = windows_.at(label);
    window.position = position;
    window.operations.push_back("position");
    return Status::success();
}

Result<double> HeadlessBackend::window_scale_factor(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    return windows_.at(label).scale_factor;
}

bool HeadlessBackend::webview_exists(const std::string& label) const {
    std::lock_guard lock(state_mutex_);
    return webviews_.count(label) != 0;
}

Status HeadlessBackend::add_child_webview(const std::string& window_label, const ChildWebviewOptions& options) {
    std::lock_guard lock(state_mutex_);
    WebviewRecord webview;
    webview.label = options.label;
    webview.window_label = window_label;
    webview.options = options;
    webview.url = address_text(options.address);
    webview.size = options.size;
    webview.position = options.position;
    webview.own_page = std::holds_alternative<AppPage>(options.address);
    webviews_[options.label] = std::move(webview);
    windows_.at(window_label).webviews.push_back(options.label);
    return Status::success();
}

Status HeadlessBackend::set_webview_size(const std::string& label, LogicalSize size) {
    std::lock_guard lock(state_mutex_);
    webviews_.at(label).size = size;
    return Status::success();
}

Result<std::string> HeadlessBackend::webview_url(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    return webviews_.at(label).url;
}

Status HeadlessBackend::navigate_webview(const std::string& label, const std::string& url) {
    std::lock_guard lock(state_mutex_);
    auto& webview = webviews_.at(label);
    webview.navigations.push_back(url);
    webview.url = url;
    webview.own_page = is_own_url(url);
    return Status::success();
}

Status HeadlessBackend::eval_in_webview(const std::string& label, const std::string& script) {
    std::lock_guard lock(state_mutex_);
    webviews_.at(label).evaluated.push_back(script);
    return Status::success();
}

Result<bool> HeadlessBackend::devtools_open(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    return webviews_.at(label).devtools_open;
}

Status HeadlessBackend::show_devtools(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    webviews_.at(label).devtools_open = true;
    return Status::success();
}

Status HeadlessBackend::hide_devtools(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    webviews_.at(label).devtools_open = false;
    return Status::success();
}

void HeadlessBackend::deliver_event(const EventDelivery& delivery) {
    std::lock_guard lock(state_mutex_);
    deliveries_.push_back(delivery);
    for (const auto& listener : listeners_) {
        if (listener.event != delivery.event || !webviews_.count(listener.webview_label)) continue;
        bool reaches = !delivery.target || !listener.target || *listener.target == *delivery.target;
        if (reaches) received_.push_back(ReceivedEvent{listener.webview_label, delivery.event, delivery.payload});
    }
}

PhysicalSize HeadlessBackend::primary_screen_size() { return screen; }

Status HeadlessBackend::install_input_hook(InputHook hook) {
    if (auto failing = failing_hooks.find(hook); failing != failing_hooks.end()) return make_error(failing->second);
    std::lock_guard lock(state_mutex_);
    hooks_.push_back(hook);
    return Status::success();
}

void HeadlessBackend::wait_for_input(const std::function<void(const InputEvent&)>& deliver) {
    std::unique_lock lock(input_mutex_);
    waiting_for_input_ = true;
    input_ready_.notify_all();
    for (;;) {
        input_ready_.wait(lock, [this] { return input_stopped_ || !input_queue_.empty(); });
        if (input_stopped_) break;
        InputEvent event = input_queue_.front();
        input_queue_.pop_front();
        lock.unlock();
        bool hooked;
        {
            std::lock_guard state_lock(state_mutex_);
            bool is_mouse = event.kind != InputEvent::Kind::key_press && event.kind != InputEvent::Kind::key_release;
            hooked = std::find(hooks_.begin(), hooks_.end(), is_mouse ? InputHook::mouse : InputHook::keyboard) !=
                           hooks_.end();
        }
        if (hooked) deliver(event);
        lock.lock();
    }
    waiting_for_input_ = false;
}

Status HeadlessBackend::grab_shortcut(const Shortcut& shortcut) {
    if (taken_shortcuts.count(shortcut.text())) return make_error("shortcut " + shortcut.text() + " is held by another program");
    std::lock_guard lock(state_mutex_);
    grabbed_.push_back(shortcut.text());
    return Status::success();
}

Status HeadlessBackend::ungrab_shortcut(const Shortcut& shortcut) {
    std::lock_guard lock(state_mutex_);
    auto found = std::find(grabbed_.begin(), grabbed_.end(), shortcut.text());
    if (found == grabbed_.end()) return make_error("shortcut " + shortcut.text() + " is not grabbed");
    grabbed_.erase(found);
    return Status::success();
}

std::optional<WindowRecord> HeadlessBackend::window(const std::string& label) const {
    std::lock_guard lock(state_mutex_);
    auto found = windows_.find(label);
    if (found == windows_.end()) return std::nullopt;
    return found->second;
}

std::optional<WebviewRecord> HeadlessBackend::webview(const std::string& label) const {
    std::lock_guard lock(state_mutex_);
    auto found = webviews_.find(label);
    if (found == webviews_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> HeadlessBackend::window_labels() const {
    std::lock_guard lock(state_mutex_);
    return window_order_;
}

std::vector<EventDelivery> HeadlessBackend::deliveries() const {
    std::lock_guard lock(state_mutex_);
    return deliveries_;
}

std::vector<ReceivedEvent> HeadlessBackend::received_events() const {
    std::lock_guard lock(state_mutex_);
    return received_;
}

std::vector<InputHook> HeadlessBackend::installed_hooks() const {
    std::lock_guard lock(state_mutex_);
    return hooks_;
}

std::vector<std::string> HeadlessBackend::grabbed_shortcuts() const {
    std::lock_guard lock(state_mutex_);
    return grabbed_;
}

bool HeadlessBackend::waiting_for_input() const {
    std::lock_guard lock(input_mutex_);
    return waiting_for_input_;
}

void HeadlessBackend::listen(const std::string& webview_label, const std::string& event, std::optional<std::string> target) {
    std::lock_guard lock(state_mutex_);
    listeners_.push_back(Listener{webview_label, event, std::move(target)});
}

void HeadlessBackend::resize_window(const std::string& label, PhysicalSize size) {
    post([this, label, size] {
        {
            std::lock_guard lock(state_mutex_);
            auto found = windows_.find(label);
            if (found == windows_.end()) return;
            found->second.inner_size = LogicalSize{size.width / found->second.scale_factor,
                                                   size.height / found->second.scale_factor};
        }
        detail::deliver_window_event(*app_, label, WindowResized{size});
    });
    drain();
}

void HeadlessBackend::set_scale_factor(const std::string& label, double scale_factor) {
    std::lock_guard lock(state_mutex_);
    if (auto found = windows_.find(label); found != windows_.end()) found->second.scale_factor = scale_factor;
}

void HeadlessBackend::close_window(const std::string& label) {
    post([this, label] {
        {
            std::lock_guard lock(state_mutex_);
            auto found = windows_.find(label);
            if (found == windows_.end()) return;
            for (const auto& webview : found->second.webviews) webviews_.erase(webview);
            windows_.erase(found);
            window_order_.erase(std::remove(window_order_.begin(), window_order_.end(), label), window_order_.end());
        }
        detail::deliver_window_event(*app_, label, WindowDestroyed{});
        detail::forget_window(*app_, label);
    });
    drain();
}

std::future<PageAnswer> HeadlessBackend::call(const std::string& webview_label, const std::string& command,
                                              CallPayload payload) {
    auto promise = std::make_shared<std::promise<PageAnswer>>();
    auto answer = promise->get_future();
    post([this, webview_label, command, payload = std::move(payload), promise]() mutable {
        CallSource source;
        {
            std::lock_guard lock(state_mutex_);
            auto found = webviews_.find(webview_label);
            if (found == webviews_.end()) {
                promise->set_value(PageAnswer{CallAnswer{false, nullptr, "no web view " + webview_label}, true, false});
                return;
            }
            source.window_label = found->second.window_label;
            source.webview_label = webview_label;
            source.kind = found->second.own_page ? CallerKind::own_page : CallerKind::remote_page;
            source.page_url = found->second.url;
        }
        detail::receive_call(*app_, command, std::move(payload), std::move(source),
                             [this, promise](CallAnswer answer) {
                                 promise->set_value(PageAnswer{std::move(answer), on_loop_thread(), on_worker_thread()});
                             });
    });
    return answer;
}

std::future<PageAnswer> HeadlessBackend::call_from_page(const std::string& webview_label, const std::string& command,
                                                        Json args) {
    return call(webview_label, command, CallPayload(std::move(args)));
}

std::future<PageAnswer> HeadlessBackend::call_from_page_bytes(const std::string& webview_label,
                                                              const std::string& command, RawBytes bytes) {
    return call(webview_label, command, CallPayload(std::move(bytes)));
}

void HeadlessBackend::press_shortcut(const Shortcut& shortcut, ShortcutState state) {
    post([this, shortcut, state] {
        {
            std::lock_guard lock(state_mutex_);
            if (std::find(grabbed_.begin(), grabbed_.end(), shortcut.text()) == grabbed_.end()) return;
        }
        detail::deliver_shortcut_event(*app_, shortcut, state);
    });
    drain();
}

void HeadlessBackend::input(const InputEvent& event) {
    {
        std::lock_guard lock(input_mutex_);
        input_queue_.push_back(event);
    }
    input_ready_.notify_all();
}

void HeadlessBackend::stop_input() {
    {
        std::lock_guard lock(input_mutex_);
        input_stopped_ = true;
    }
    input_ready_.notify_all();
}

void HeadlessBackend::drain() {
    if (on_loop_thread()) return;
    std::promise<void> done;
    auto finished = done.get_future();
    post([&done] { done.set_value(); });
    // A loop that has ended runs nothing more: give up after a while rather than hang.
    finished.wait_for(std::chrono::seconds(10));
}

}  // namespace platform::headless

namespace platform {

// The builder of a program linked with this backend.
AppBuilder::AppBuilder() : AppBuilder(std::make_unique<headless::HeadlessBackend>()) {}

}  // namespace platform
