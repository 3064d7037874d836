#pragma once
// How the own pages reach the screen. WebKit's compositor holds a GL context, a compositing
// thread and layer buffers for every page, which costs the own pages' web process more than
// their pages do; so an own page is drawn directly (WebKit paints it into one backing store)
// for as long as it is opaque.
//
// A page drawn directly must not be translucent: WebKit lays each repainted area over the old
// content of its backing store instead of putting it in its place, so under a compositing window
// manager whatever the translucent page showed before (a sheet that has closed, a tile before it
// was hovered) stays visible through it. While the page's root or body is translucent (the
// board's opacity setting), the page goes through the compositor, which draws every frame anew.

#include <webkit2/webkit2.h>

namespace platform::gtk {

// Sets up `settings` for an own page to start drawn directly, and has the page `view` (whose
// content manager is `manager`) say when it turns translucent or opaque again. Called before
// the view loads its page.
void draw_own_page_directly_while_opaque(WebKitUserContentManager* manager, WebKitSettings* settings);
void follow_own_page_translucency(WebKitUserContentManager* manager, WebKitWebView* view);

}  // namespace platform::gtk
