#pragma once
// System-wide hot keys on X11: passive key grabs on the root window of a connection that the
// caller owns and reads (the desktop backend's own, so the presses arrive in its event loop).
// The caller hands each KeyPress / KeyRelease it reads to match(), which says which grabbed
// shortcut it is and whether it went down or up.
//
// Not thread-safe: every call on the thread that reads the connection. Destroy the grabber
// before the connection is closed; it releases its grabs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/global_shortcut.hpp"
#include "platform/result.hpp"
#include "x11/xlib_fwd.hpp"

namespace platform::x11 {

struct ShortcutReport {
    Shortcut shortcut;
    ShortcutState state = ShortcutState::pressed;
};

class GlobalShortcutGrabber {
public:
    explicit GlobalShortcutGrabber(Display* display);
    ~GlobalShortcutGrabber();
    GlobalShortcutGrabber(const GlobalShortcutGrabber&) = delete;
    GlobalShortcutGrabber& operator=(const GlobalShortcutGrabber&) = delete;

    // Grabs the combination, whatever the state of Num Lock and Caps Lock. Fails, grabbing
    // nothing, when another program holds it ("... is held by another program: BadAccess ...")
    // or when no key of the keyboard gives the shortcut's key. Grabbing a shortcut held already
    // by this grabber counts once more; each grab wants its ungrab.
    Status grab(const Shortcut& shortcut);
    Status ungrab(const Shortcut& shortcut);

    // For a KeyPress or KeyRelease reported on the root window: the grabbed shortcut and its
    // state. A key held down gives one press (auto-repeat is swallowed) and one release, also
    // when the modifiers are let go first. Anything else: nothing.
    std::optional<ShortcutReport> match(const XEvent& event);

    std::vector<Shortcut> grabbed() const;

private:
    struct Grab {
        Shortcut shortcut;
        unsigned keycode = 0;
        unsigned modifiers = 0;  // X modifier mask
        int count = 0;
    };
    struct HeldKey {
        unsigned keycode = 0;
        Shortcut shortcut;
    };
    void release_grab(const Grab& grab);
    std::vector<unsigned> lock_variants() const;

    Display* display_;
    unsigned long root_;
    unsigned alt_mask_;
    unsigned super_mask_;
    unsigned num_lock_mask_;
    std::vector<Grab> grabs_;
    std::vector<HeldKey> held_;
};

}  // namespace platform::x11
