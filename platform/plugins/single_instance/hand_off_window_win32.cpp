#include "hand_off_window_win32.hpp"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <future>

#include "wide_text_win32.hpp"

namespace plugins::single_instance {

namespace {

std::wstring class_name(const std::string& identifier) { return wide_from_utf8(identifier + "-sic"); }
std::wstring window_title(const std::string& identifier) { return wide_from_utf8(identifier + "-siw"); }

// Reads the system's error first: building the text may change it.
std::string system_error(const char* what) {
    DWORD error = ::GetLastError();
    return std::string(what) + " failed, system error " + std::to_string(error);
}

LRESULT CALLBACK hand_off_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace

struct HandOffWindow::Shared {
    std::wstring class_name;
    std::wstring title;
    HandOffReceiver receive;
    std::atomic<bool> stopping{false};
    DWORD thread_id = 0;  // set before `created` is
    std::promise<platform::Status> created;

    // On the window's own thread, for the window's whole life.
    void serve() {
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = hand_off_window_procedure;
        window_class.hInstance = instance;
        window_class.lpszClassName = class_name.c_str();
        if (!::RegisterClassExW(&window_class) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            created.set_value(platform::make_error(system_error("RegisterClassExW")));
            return;
        }
        // Never shown, never activated, never in the way of the pointer: it only receives.
        HWND window = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT,
                                        class_name.c_str(), title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr,
                                        nullptr, instance, this);
        if (!window) {
            created.set_value(platform::make_error(system_error("CreateWindowExW")));
            ::UnregisterClassW(class_name.c_str(), instance);
            return;
        }
        thread_id = ::GetCurrentThreadId();
        created.set_value(platform::Status::success());

        // A message sent from another process reaches the procedure from inside this wait.
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
        ::DestroyWindow(window);
        ::UnregisterClassW(class_name.c_str(), instance);
    }

    LRESULT copy_data(const COPYDATASTRUCT* data) {
        // Anything on the desktop may send this window messages: only a hand-off of sane size
        // is read.
        if (stopping || !data || data->dwData != hand_off_data_tag || !data->lpData || data->cbData > max_hand_off_bytes)
            return FALSE;
        try {
            std::string text(static_cast<const char*>(data->lpData), data->cbData);
            return receive(decode_hand_off(text)) ? TRUE : FALSE;
        } catch (...) {
            // Nothing may unwind into the system's code that called the procedure.
            return FALSE;
        }
    }
};

namespace {

LRESULT CALLBACK hand_off_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_COPYDATA) {
        auto* shared = reinterpret_cast<HandOffWindow::Shared*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        return shared ? shared->copy_data(reinterpret_cast<const COPYDATASTRUCT*>(lparam)) : FALSE;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HandOver hand_over_to_window(const std::string& identifier, const std::string& message) {
    HWND window = ::FindWindowW(class_name(identifier).c_str(), window_title(identifier).c_str());
    if (!window) return HandOver::no_window;
    COPYDATASTRUCT data{};
    data.dwData = hand_off_data_tag;
    data.cbData = static_cast<DWORD>(message.size());
    data.lpData = const_cast<char*>(message.data());
    // Returns once the running instance has handled the start, or at the deadline.
    DWORD_PTR handled = 0;
    const auto timeout = static_cast<UINT>(std::chrono::milliseconds(hand_off_answer_deadline).count());
    if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, timeout, &handled))
        return ::GetLastError() == ERROR_TIMEOUT ? HandOver::no_answer : HandOver::refused;
    return handled ? HandOver::handed : HandOver::refused;
}

HandOffWindow::HandOffWindow(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {
    // The thread keeps the shared part alive: it may outlive this object (see the destructor).
    thread_ = std::thread([shared = shared_] { shared->serve(); });
}

HandOffWindow::~HandOffWindow() {
    shared_->stopping = true;
    ::PostThreadMessageW(shared_->thread_id, WM_QUIT, 0, 0);
    // The window goes away with the application; when the last reference to the application
    // is dropped by the window's thread itself, it cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else if (thread_.joinable()) thread_.join();
}

platform::Result<std::unique_ptr<HandOffWindow>> HandOffWindow::open(const std::string& identifier,
                                                                     HandOffReceiver receive) {
    auto shared = std::make_shared<Shared>();
    shared->class_name = class_name(identifier);
    shared->title = window_title(identifier);
    shared->receive = std::move(receive);
    auto created = shared->created.get_future();
    std::unique_ptr<HandOffWindow> window(new HandOffWindow(shared));
    if (auto status = created.get(); !status) {
        window->thread_.join();  // it has ended already
        window->thread_ = std::thread();
        return platform::make_error(status.error());
    }
    return window;
}

}  // namespace plugins::single_instance
