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
// board's opacity setting, a webapp's opacity in its toolbar), the page goes through the
// compositor, which draws every frame anew.

#include <webkit2/webkit2.h>

namespace platform::gtk {

// Sets up an own page's settings to start drawn directly, and adds to its content manager the
// script with which the page says when it turns translucent or opaque again.
void draw_own_page_directly_while_opaque(WebKitUserContentManager* manager, WebKitSettings* settings);

// Switches `view` between the two ways of drawing as its page says. Called once the view exists,
// before it loads its page.
void follow_own_page_translucency(WebKitUserContentManager* manager, WebKitWebView* view);

}  // namespace platform::gtk
