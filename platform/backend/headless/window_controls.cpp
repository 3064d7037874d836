#include "headless/window_controls.hpp"

#include <algorithm>
#include <cmath>

#include "core/app_state.hpp"

namespace platform::headless {

namespace {

std::int32_t physical(double logical, double scale) { return static_cast<std::int32_t>(std::lround(logical * scale)); }

PhysicalSize physical(LogicalSize size, double scale) {
    return PhysicalSize{static_cast<std::uint32_t>(std::max(0L, std::lround(size.width * scale))),
                        static_cast<std::uint32_t>(std::max(0L, std::lround(size.height * scale)))};
}

long long overlap(std::int32_t a, std::uint32_t a_length, std::int32_t b, std::uint32_t b_length) {
    const long long start = std::max<long long>(a, b);
    const long long end = std::min<long long>(static_cast<long long>(a) + a_length, static_cast<long long>(b) + b_length);
    return std::max(0LL, end - start);
}

}  // namespace

WindowControls* HeadlessBackend::window_controls() {
    std::lock_guard lock(state_mutex_);
    if (!window_controls_) window_controls_ = std::make_shared<HeadlessWindowControls>(*this);
    return window_controls_.get();
}

HeadlessWindowControls& controls_of(HeadlessBackend& backend) {
    return static_cast<HeadlessWindowControls&>(*backend.window_controls());
}

HeadlessWindowControls::HeadlessWindowControls(HeadlessBackend& backend) : backend_(backend) {}

HeadlessWindowControls::Extra& HeadlessWindowControls::extra_locked(const std::string& label) {
    auto found = extra_.find(label);
    if (found != extra_.end()) return found->second;
    const auto& options = backend_.windows_.at(label).options;
    Extra extra;
    extra.maximized = options.maximized;
    extra.fullscreen = options.fullscreen;
    extra.always_on_top = options.always_on_top;
    return extra_.emplace(label, extra).first->second;
}

std::vector<MonitorInfo> HeadlessWindowControls::monitors_locked() const {
    if (!monitors_.empty()) return monitors_;
    MonitorInfo screen;
    screen.name = "Headless-1";
    screen.size = backend_.screen;
    screen.scale_factor = backend_.default_scale_factor;
    screen.primary = true;
    return {screen};
}

void HeadlessWindowControls::record(const std::string& label, std::string operation) {
    backend_.windows_.at(label).operations.push_back(std::move(operation));
}

std::vector<std::string> HeadlessWindowControls::window_labels() {
    std::lock_guard lock(backend_.state_mutex_);
    return backend_.window_order_;
}

std::vector<WebviewPlacement> HeadlessWindowControls::webviews() {
    std::lock_guard lock(backend_.state_mutex_);
    std::vector<WebviewPlacement> placements;
    for (const auto& window_label : backend_.window_order_) {
        const auto& window = backend_.windows_.at(window_label);
        for (const auto& label : window.webviews) {
            const auto& webview = backend_.webviews_.at(label);
            WebviewPlacement placement;
            placement.label = label;
            placement.window_label = window_label;
            placement.position = {physical(webview.position.x, window.scale_factor),
                                  physical(webview.position.y, window.scale_factor)};
            placement.size = physical(webview.size, window.scale_factor);
            placements.push_back(std::move(placement));
        }
    }
    return placements;
}

WindowState HeadlessWindowControls::window_state(const std::string& label) {
    std::lock_guard lock(backend_.state_mutex_);
    const auto& window = backend_.windows_.at(label);
    const Extra& extra = extra_locked(label);
    WindowState state;
    state.title = window.title;
    state.visible = window.visible;
    state.focused = window.focused;
    state.maximized = extra.maximized;
    state.minimized = extra.minimized;
    state.fullscreen = extra.fullscreen;
    state.decorated = window.decorations;
    state.resizable = window.options.resizable;
    state.closable = window.options.closable;
    state.minimizable = window.options.minimizable;
    state.maximizable = window.options.maximizable;
    state.enabled = extra.enabled;
    state.always_on_top = extra.always_on_top;
    // Without a frame, the client area is the whole window.
    LogicalPosition position = window.position.value_or(LogicalPosition{});
    state.inner_position = {physical(position.x, window.scale_factor), physical(position.y, window.scale_factor)};
    state.outer_position = state.inner_position;
    state.inner_size = physical(window.inner_size, window.scale_factor);
    state.outer_size = state.inner_size;
    return state;
}

std::string HeadlessWindowControls::theme() {
    std::lock_guard lock(backend_.state_mutex_);
    return theme_;
}

std::vector<MonitorInfo> HeadlessWindowControls::monitors() {
    std::lock_guard lock(backend_.state_mutex_);
    return monitors_locked();
}

std::optional<MonitorInfo> HeadlessWindowControls::current_monitor(const std::string& label) {
    WindowState state = window_state(label);
    std::optional<MonitorInfo> best;
    long long best_area = 0;
    for (const auto& monitor : monitors()) {
        const long long area =
            overlap(state.outer_position.x, state.outer_size.width, monitor.position.x, monitor.size.width) *
            overlap(state.outer_position.y, state.outer_size.height, monitor.position.y, monitor.size.height);
        if (area > best_area) {
            best_area = area;
            best = monitor;
        }
    }
    return best;
}

Result<PhysicalPosition> HeadlessWindowControls::cursor_position() {
    std::lock_guard lock(backend_.state_mutex_);
    return cursor_;
}

Status HeadlessWindowControls::hide(const std::string& label) {
    std::lock_guard lock(backend_.state_mutex_);
    auto& window = backend_.windows_.at(label);
    window.visible = false;
    window.focused = false;
    record(label, "hide");
    return Status::success();
}

Status HeadlessWindowControls::close(const std::string& label) {
    bool last = false;
    {
        std::lock_guard lock(backend_.state_mutex_);
        auto found = backend_.windows_.find(label);
        for (const auto& webview : found->second.webviews) backend_.webviews_.erase(webview);
        backend_.windows_.erase(found);
        auto& order = backend_.window_order_;
        order.erase(std::remove(order.begin(), order.end(), label), order.end());
        extra_.erase(label);
        last = backend_.windows_.empty();
    }
    detail::deliver_window_event(*backend_.app_, label, WindowDestroyed{});
    detail::forget_window(*backend_.app_, label);
    // As on the desktop: the program ends with its last window.
    if (last) backend_.quit(0);
    return Status::success();
}

Status HeadlessWindowControls::center(const std::string& label) {
    auto monitor = current_monitor(label);
    if (!monitor) {
        auto all = monitors();
        if (all.empty()) return make_error("there is no screen to centre window `" + label + "` on");
        monitor = all.front();
    }
    std::lock_guard lock(backend_.state_mutex_);
    auto& window = backend_.windows_.at(label);
    const PhysicalSize size = physical(window.inner_size, window.scale_factor);
    const double x = monitor->position.x + (static_cast<double>(monitor->size.width) - size.width) / 2;
    const double y = monitor->position.y + (static_cast<double>(monitor->size.height) - size.height) / 2;
    window.position = LogicalPosition{std::round(x) / window.scale_factor, std::round(y) / window.scale_factor};
    record(label, "center");
    return Status::success();
}

Status HeadlessWindowControls::set_always_on_top(const std::string& label, bool on_top) {
    std::lock_guard lock(backend_.state_mutex_);
    extra_locked(label).always_on_top = on_top;
    record(label, on_top ? "always_on_top:true" : "always_on_top:false");
    return Status::success();
}

Status HeadlessWindowControls::set_maximized(const std::string& label, bool maximized) {
    std::lock_guard lock(backend_.state_mutex_);
    extra_locked(label).maximized = maximized;
    record(label, maximized ? "maximize" : "unmaximize");
    return Status::success();
}

Status HeadlessWindowControls::set_minimized(const std::string& label, bool minimized) {
    std::lock_guard lock(backend_.state_mutex_);
    extra_locked(label).minimized = minimized;
    if (minimized) backend_.windows_.at(label).focused = false;
    record(label, minimized ? "minimize" : "unminimize");
    return Status::success();
}

Status HeadlessWindowControls::start_dragging(const std::string& label) {
    std::lock_guard lock(backend_.state_mutex_);
    record(label, "start_dragging");
    return Status::success();
}

Status HeadlessWindowControls::resize(const std::string& label, LogicalSize size) {
    PhysicalSize physical_size;
    {
        std::lock_guard lock(backend_.state_mutex_);
        auto& window = backend_.windows_.at(label);
        window.inner_size = size;
        physical_size = physical(size, window.scale_factor);
        record(label, "size");
    }
    detail::deliver_window_event(*backend_.app_, label, WindowResized{physical_size});
    return Status::success();
}

void HeadlessWindowControls::set_monitors(std::vector<MonitorInfo> monitors) {
    std::lock_guard lock(backend_.state_mutex_);
    monitors_ = std::move(monitors);
}

void HeadlessWindowControls::set_cursor(PhysicalPosition position) {
    std::lock_guard lock(backend_.state_mutex_);
    cursor_ = position;
}

void HeadlessWindowControls::set_theme(std::string theme) {
    std::lock_guard lock(backend_.state_mutex_);
    theme_ = std::move(theme);
}

void HeadlessWindowControls::user_moves(const std::string& label, PhysicalPosition position) {
    backend_.post([this, label, position] {
        {
            std::lock_guard lock(backend_.state_mutex_);
            auto found = backend_.windows_.find(label);
            if (found == backend_.windows_.end()) return;
            const double scale = found->second.scale_factor;
            found->second.position = LogicalPosition{position.x / scale, position.y / scale};
        }
        detail::deliver_window_event(*backend_.app_, label, WindowMoved{position});
    });
    backend_.drain();
}

void HeadlessWindowControls::user_focuses(const std::string& label, bool focused) {
    backend_.post([this, label, focused] {
        std::vector<std::string> lost;
        {
            std::lock_guard lock(backend_.state_mutex_);
            auto found = backend_.windows_.find(label);
            if (found == backend_.windows_.end()) return;
            if (focused)
                for (auto& [other, window] : backend_.windows_)
                    if (other != label && window.focused) {
                        window.focused = false;
                        lost.push_back(other);
                    }
            found->second.focused = focused;
        }
        for (const auto& other : lost) detail::deliver_window_event(*backend_.app_, other, WindowFocusChanged{false});
        detail::deliver_window_event(*backend_.app_, label, WindowFocusChanged{focused});
    });
    backend_.drain();
}

}  // namespace platform::headless
