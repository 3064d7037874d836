#include "x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace e2e {

namespace {

std::string window_title(Display* display, Window window) {
    Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &remaining,
                           &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

bool motif_decorated(Display* display, Window window) {
    Atom hints_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    bool decorated = true;
    if (XGetWindowProperty(display, window, hints_atom, 0, 5, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) == Success && data) {
        auto* hints = reinterpret_cast<unsigned long*>(data);
        const unsigned long decorations_flag = 1UL << 1;
        if (count >= 3 && (hints[0] & decorations_flag)) decorated = hints[2] != 0;
        XFree(data);
    }
    return decorated;
}

}  // namespace

std::optional<WindowFacts> find_window(const std::string& display_name, const std::string& title) {
    // Windows come and go while we look (a toolkit's helper windows, for one): a request about
    // a window that is gone fails, and must not end the test (Xlib's default handler exits).
    static const bool tolerant = [] {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return true;
    }();
    (void)tolerant;
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return std::nullopt;
    std::optional<WindowFacts> found;
    Window root = DefaultRootWindow(display);
    // A window manager puts each shown window into a frame of its own: the program's windows are
    // the root's children, or its children's.
    std::function<void(Window, int)> search = [&](Window parent_window, int depth) {
        Window root_return, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent_window, &root_return, &parent, &children, &count)) return;
        // Toolkits keep hidden helper windows with the application's name: a shown window wins.
        for (unsigned i = 0; i < count && !(found && found->mapped); ++i) {
            if (window_title(display, children[i]) != title) {
                if (depth == 0) search(children[i], depth + 1);
                continue;
            }
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
            WindowFacts facts;
            facts.id = children[i];
            Window ignored;
            XTranslateCoordinates(display, children[i], root, 0, 0, &facts.x, &facts.y, &ignored);
            facts.width = attributes.width;
            facts.height = attributes.height;
            facts.mapped = attributes.map_state == IsViewable;
            facts.decorated = motif_decorated(display, children[i]);
            found = facts;
        }
        if (children) XFree(children);
    };
    search(root, 0);
    XCloseDisplay(display);
    return found;
}

std::optional<Rgb> pixel_at(const std::string& display_name, int x, int y) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return std::nullopt;
    std::optional<Rgb> colour;
    // A point off the screen has no colour (and asking X for it would end the test with BadMatch).
    const int screen = DefaultScreen(display);
    if (x < 0 || y < 0 || x >= DisplayWidth(display, screen) || y >= DisplayHeight(display, screen)) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image) {
        unsigned long pixel = XGetPixel(image, 0, 0);
        colour = Rgb{static_cast<int>((pixel & image->red_mask) >> 16), static_cast<int>((pixel & image->green_mask) >> 8),
                     static_cast<int>(pixel & image->blue_mask)};
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

}  // namespace e2e
