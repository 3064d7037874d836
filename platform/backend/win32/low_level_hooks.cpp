#include "win32/low_level_hooks.hpp"

#include <windows.h>

#include <optional>
#include <string>

namespace platform::win32 {

namespace {

// Where this thread's hook notifications go while it waits. The hooks are called on the thread
// that installed them, so each listener thread has its own.
thread_local const std::function<void(const InputEvent&)>* delivery = nullptr;

std::optional<InputEvent::Kind> mouse_kind(WPARAM message) {
    switch (message) {
        case WM_MOUSEMOVE: return InputEvent::Kind::mouse_move;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN: return InputEvent::Kind::button_press;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP: return InputEvent::Kind::button_release;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: return InputEvent::Kind::wheel;
        default: return std::nullopt;
    }
}

std::optional<InputEvent::Kind> key_kind(WPARAM message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: return InputEvent::Kind::key_press;
        case WM_KEYUP:
        case WM_SYSKEYUP: return InputEvent::Kind::key_release;
        default: return std::nullopt;
    }
}

void deliver(const InputEvent& event) {
    if (!delivery) return;
    try {
        (*delivery)(event);
    } catch (...) {
        // Nothing may unwind into the system's input path.
    }
}

LRESULT CALLBACK mouse_hook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        if (auto kind = mouse_kind(message)) {
            const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
            deliver(InputEvent{*kind, static_cast<std::int32_t>(info->pt.x), static_cast<std::int32_t>(info->pt.y)});
        }
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK keyboard_hook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        if (auto kind = key_kind(message)) deliver(InputEvent{*kind, 0, 0});
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

Status install_low_level_hook(InputHook hook) {
    bool mouse = hook == InputHook::mouse;
    // No module and thread 0: a low-level hook runs in this process, for the whole desktop.
    HHOOK installed = mouse ? ::SetWindowsHookExA(WH_MOUSE_LL, mouse_hook, nullptr, 0)
                            : ::SetWindowsHookExA(WH_KEYBOARD_LL, keyboard_hook, nullptr, 0);
    if (!installed) {
        DWORD error = ::GetLastError();
        return make_error(std::string("SetWindowsHookExA(") + (mouse ? "WH_MOUSE_LL" : "WH_KEYBOARD_LL") +
                          ") failed, system error " + std::to_string(error));
    }
    // The hooks stay for the thread's life; the system removes them when it ends.
    return Status::success();
}

void wait_for_hooked_input(const std::function<void(const InputEvent&)>& deliver_event) {
    delivery = &deliver_event;
    MSG message;
    (void)::GetMessageA(&message, nullptr, 0, 0);
    delivery = nullptr;
}

}  // namespace platform::win32
