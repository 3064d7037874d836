#include "x11/global_shortcut_grabber.hpp"

#include <algorithm>

#include "error_trap.hpp"
#include "key_names.hpp"

namespace platform::x11 {

GlobalShortcutGrabber::GlobalShortcutGrabber(Display* display)
    : display_(display), root_(DefaultRootWindow(display)) {
    auto masks = modifier_masks(display);
    alt_mask_ = masks.alt;
    super_mask_ = masks.super;
    num_lock_mask_ = masks.num_lock;
    // Without this, a held key reaches us as a stream of release/press pairs; with it, as
    // presses only, which match() folds into the first one.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
}

GlobalShortcutGrabber::~GlobalShortcutGrabber() {
    for (const auto& grab : grabs_) release_grab(grab);
    XFlush(display_);
}

std::vector<unsigned> GlobalShortcutGrabber::lock_variants() const {
    // A grab matches the modifier state exactly, so Caps Lock or Num Lock being on would hide
    // the shortcut unless it is grabbed with them too.
    std::vector<unsigned> variants{0, LockMask};
    if (num_lock_mask_ != 0 && num_lock_mask_ != LockMask) {
        variants.push_back(num_lock_mask_);
        variants.push_back(num_lock_mask_ | LockMask);
    }
    return variants;
}

void GlobalShortcutGrabber::release_grab(const Grab& grab) {
    for (unsigned variant : lock_variants()) XUngrabKey(display_, grab.keycode, grab.modifiers | variant, root_);
}

Status GlobalShortcutGrabber::grab(const Shortcut& shortcut) {
    std::string text = shortcut.text();
    for (auto& grab : grabs_) {
        if (grab.shortcut.text() == text) {
            ++grab.count;
            return Status::success();
        }
    }
    KeySym keysym = keysym_for_key_code(shortcut.key);
    if (keysym == NoSymbol) return make_error("shortcut " + text + ": `" + shortcut.key + "` is not a key that can be grabbed");
    KeyCode keycode = XKeysymToKeycode(display_, keysym);
    if (keycode == 0) return make_error("shortcut " + text + ": no key of this keyboard gives `" + shortcut.key + "`");

    Grab grab{shortcut, keycode, x_modifiers(shortcut.modifiers, {alt_mask_, super_mask_, num_lock_mask_}), 1};
    for (const auto& other : grabs_) {
        if (other.keycode == grab.keycode && other.modifiers == grab.modifiers)
            return make_error("shortcut " + text + " is the same key combination as " + other.shortcut.text() + " on this keyboard");
    }

    ErrorTrap trap(display_);
    for (unsigned variant : lock_variants())
        XGrabKey(display_, keycode, grab.modifiers | variant, root_, False, GrabModeAsync, GrabModeAsync);
    if (!trap.sync()) {
        // Take back the variants that did succeed: a shortcut is grabbed whole or not at all.
        release_grab(grab);
        XSync(display_, False);
        if (trap.error_code() == BadAccess)
            return make_error("shortcut " + text + " is held by another program: " + trap.error_text());
        return make_error("shortcut " + text + " cannot be grabbed: " + trap.error_text());
    }
    grabs_.push_back(std::move(grab));
    return Status::success();
}

Status GlobalShortcutGrabber::ungrab(const Shortcut& shortcut) {
    std::string text = shortcut.text();
    auto found = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& grab) { return grab.shortcut.text() == text; });
    if (found == grabs_.end()) return make_error("shortcut " + text + " is not grabbed");
    if (--found->count > 0) return Status::success();
    {
        ErrorTrap trap(display_);
        release_grab(*found);
        trap.sync();
    }
    unsigned keycode = found->keycode;
    std::erase_if(held_, [&](const HeldKey& held) { return held.keycode == keycode; });
    grabs_.erase(found);
    return Status::success();
}

std::optional<ShortcutReport> GlobalShortcutGrabber::match(const XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) return std::nullopt;
    const XKeyEvent& key = event.xkey;
    if (key.window != root_) return std::nullopt;

    auto held = std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.keycode == key.keycode; });
    if (event.type == KeyRelease) {
        // The release ends the grab that the press started, whatever modifiers are still down.
        if (held == held_.end()) return std::nullopt;
        ShortcutReport report{held->shortcut, ShortcutState::released};
        held_.erase(held);
        return report;
    }
    if (held != held_.end()) return std::nullopt;  // auto-repeat of a key already down

    unsigned relevant = ControlMask | ShiftMask | alt_mask_ | super_mask_;
    unsigned state = key.state & relevant;
    for (const auto& grab : grabs_) {
        if (grab.keycode == key.keycode && grab.modifiers == state) {
            held_.push_back(HeldKey{grab.keycode, grab.shortcut});
            return ShortcutReport{grab.shortcut, ShortcutState::pressed};
        }
    }
    return std::nullopt;
}

std::vector<Shortcut> GlobalShortcutGrabber::grabbed() const {
    std::vector<Shortcut> out;
    for (const auto& grab : grabs_) out.push_back(grab.shortcut);
    return out;
}

}  // namespace platform::x11
