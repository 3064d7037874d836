#pragma once
// The one-message way of handing events to the own pages (page_events_messages.hpp): a frame's
// events go to the own pages' web process once, however many own pages it holds, and nothing
// comes back. Each page is handed events this way once its process has said that the module is
// there; until then, and wherever the module is missing, the page gets a script call.

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace platform::gtk {

// Has the own pages' web processes load the page-events module, when it lies beside the program.
// Called once, before the context starts a process.
void load_page_events_module(WebKitWebContext* own_pages);

// Notes, for an own page's view, whether its web process has the module. Called once the view
// exists, before it loads its page.
void follow_page_events_module(WebKitWebView* view);

// True once the view's current web process has said that the module is there.
bool page_hears_events_by_module(WebKitWebView* view);

// One message to the context's web processes: `batch` for the pages `page_ids`.
void send_events_by_module(WebKitWebContext* context, const std::vector<guint64>& page_ids, const std::string& batch);

}  // namespace platform::gtk
