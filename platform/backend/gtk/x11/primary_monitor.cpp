#include "x11/primary_monitor.hpp"

#include "xlib.hpp"

namespace platform::x11 {

namespace {

bool primary_from_monitors(Display* display, Window root, MonitorRect& rect) {
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (!monitors) return false;
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        if (!monitors[i].primary) continue;
        rect = {monitors[i].x, monitors[i].y, static_cast<unsigned>(monitors[i].width),
                static_cast<unsigned>(monitors[i].height)};
        found = true;
    }
    XRRFreeMonitors(monitors);
    return found;
}

bool primary_from_output(Display* display, Window root, MonitorRect& rect) {
    RROutput output = XRRGetOutputPrimary(display, root);
    if (output == None) return false;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return false;
    bool found = false;
    if (XRROutputInfo* info = XRRGetOutputInfo(display, resources, output)) {
        if (info->crtc != None) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
                // A CRTC's size already accounts for rotation.
                rect = {crtc->x, crtc->y, crtc->width, crtc->height};
                found = crtc->width != 0 && crtc->height != 0;
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    return found;
}

}  // namespace

MonitorRect primary_monitor(Display* display) {
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    MonitorRect rect{0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                     static_cast<unsigned>(DisplayHeight(display, screen))};
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor)) return rect;
    MonitorRect primary;
    bool has_monitors = major > 1 || (major == 1 && minor >= 5);
    if (has_monitors ? primary_from_monitors(display, root, primary)
                     : (major == 1 && minor >= 3 && primary_from_output(display, root, primary)))
        return primary;
    return rect;
}

}  // namespace platform::x11
