#pragma once
// The label of the window or web view a GTK object belongs to, kept on the object itself: the
// signal handlers of windows, web views, their content managers and inspectors are handed only
// the object, and find their entry by this label.

#include <glib-object.h>

#include <string>

namespace platform::gtk {

inline constexpr const char* label_key = "quenda-label";

// The label set on the object; empty when it has none.
inline std::string label_of(gpointer object) {
    const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(object), label_key));
    return label ? label : "";
}

// The object keeps its own copy of the label and frees it with the object.
inline void set_label(gpointer object, const std::string& label) {
    g_object_set_data_full(G_OBJECT(object), label_key, g_strdup(label.c_str()), g_free);
}

}  // namespace platform::gtk
