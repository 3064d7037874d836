#pragma once
// Resize borders for an undecorated window. Without decorations, GTK 3 on X11 leaves a window
// no edge to resize it by; these thin input-only areas along the edges and corners (above the
// web views) show the resize cursors and start the window manager's resize drag.

#include <gtk/gtk.h>

#include <vector>

namespace platform::gtk {

class ResizeGrips {
public:
    // Adds the grips to the overlay that fills `window`; they start hidden.
    void attach(GtkWindow* window, GtkOverlay* overlay);
    void set_visible(bool visible);

private:
    std::vector<GtkWidget*> grips_;  // owned by the overlay
};

}  // namespace platform::gtk
