#pragma once
// The window controls of the desktop backend: GTK's and GDK's view of each window, the
// screens of the display and the pointer. GTK works in application pixels (logical); the
// answers are physical pixels, multiplied by the window's or the screen's scale factor.

#include <map>

#include "core/window_controls.hpp"
#include "gtk_backend.hpp"

namespace platform::gtk {

class GtkWindowControls final : public WindowControls {
public:
    explicit GtkWindowControls(GtkBackend& backend);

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

private:
    GtkWindow* window_of(const std::string& label) const;

    GtkBackend& backend_;
    // What was last asked of each window's always-on-top state, by label, with the window it was
    // asked of (a later window of the same label starts afresh): GDK learns the state only from a
    // window manager, and a display may have none.
    struct OnTop {
        GtkWindow* window = nullptr;
        bool on_top = false;
    };
    std::map<std::string, OnTop> on_top_asked_;
};

}  // namespace platform::gtk
