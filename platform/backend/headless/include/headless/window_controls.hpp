#pragma once
// The window controls of the in-memory backend: the window records of HeadlessBackend, plus what
// a desktop keeps for a window that the records do not (maximized, minimized, always on top),
// the screens and the pointer. Each change is also written to the window record's
// `operations` ("hide", "maximize", "always_on_top:true", ...), so a test sees what a page did.

#include <map>
#include <vector>

#include "core/window_controls.hpp"
#include "headless/headless.hpp"

namespace platform::headless {

class HeadlessWindowControls final : public WindowControls {
public:
    explicit HeadlessWindowControls(HeadlessBackend& backend);

    // --- WindowControls ---
    std::vector<std::string> window_labels() override;
    std::vector<WebviewPlacement> webviews() override;
    WindowState window_state(const std::string& label) override;
    std::string theme() override;
    std::vector<MonitorInfo> monitors() override;
    std::optional<MonitorInfo> current_monitor(const std::string& label) override;
    Result<PhysicalPosition> cursor_position() override;
    Status hide(const std::string& label) override;
    Status close(const std::string& label) override;
    Status center(const std::string& label) override;
    Status set_always_on_top(const std::string& label, bool on_top) override;
    Status set_maximized(const std::string& label, bool maximized) override;
    Status set_minimized(const std::string& label, bool minimized) override;
    Status start_dragging(const std::string& label) override;
    Status resize(const std::string& label, LogicalSize size) override;

    // --- the desktop a test sets up (any thread) ---
    // Screens; none set: one primary screen of the backend's screen size at (0, 0).
    void set_monitors(std::vector<MonitorInfo> monitors);
    void set_cursor(PhysicalPosition position);
    void set_theme(std::string theme);

    // --- what the user does (any thread; returns once the loop has handled it) ---
    // Drags the window so that its top-left corner is here: the window's watchers hear it moved.
    void user_moves(const std::string& label, PhysicalPosition position);
    // Gives the window the focus (the others lose it), or takes it away.
    void user_focuses(const std::string& label, bool focused);

private:
    struct Extra {
        bool maximized = false;
        bool minimized = false;
        bool fullscreen = false;
        bool always_on_top = false;
        bool enabled = true;
    };
    // Under the backend's state lock.
    Extra& extra_locked(const std::string& label);
    std::vector<MonitorInfo> monitors_locked() const;
    void record(const std::string& label, std::string operation);

    HeadlessBackend& backend_;
    std::map<std::string, Extra> extra_;  // by window label; under the backend's state lock
    std::vector<MonitorInfo> monitors_;
    PhysicalPosition cursor_;
    std::string theme_ = "light";
};

// The backend's window controls, with the test's settings and actions.
HeadlessWindowControls& controls_of(HeadlessBackend& backend);

}  // namespace platform::headless
