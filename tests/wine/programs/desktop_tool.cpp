// What the Wine tests do on the Windows desktop, as another program would:
//   move X Y [X Y ...]   moves the pointer to each point of the primary screen in turn, with
//                        SendInput (absolute moves), one input at a time
//   keys                 presses and releases Shift with SendInput
//   hold-lock NAME       creates the named mutex NAME, writes "holding" and keeps it until its
//                        standard input closes
// Exit code 0 when everything was done, 1 otherwise (with the reason on standard error).

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "%s (system error %lu)\n", what.c_str(), ::GetLastError());
    return 1;
}

bool send(INPUT input) { return ::SendInput(1, &input, sizeof input) == 1; }

// Absolute moves address the primary screen as 0 to 65535 on each axis; the system takes
// floor(value * size / 65536) as the pixel, so the value is rounded up.
LONG absolute(long pixel, int size) { return static_cast<LONG>((pixel * 65536 + size - 1) / size); }

int move_pointer(const std::vector<long>& points) {
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return fail("no screen size");
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = absolute(points[i], width);
        input.mi.dy = absolute(points[i + 1], height);
        if (!send(input)) return fail("SendInput refused a move");
    }
    return 0;
}

int keys() {
    for (DWORD flags : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_SHIFT;
        input.ki.dwFlags = flags;
        if (!send(input)) return fail("SendInput refused a key");
    }
    return 0;
}

int hold_lock(const std::string& name) {
    std::wstring wide(name.begin(), name.end());
    HANDLE lock = ::CreateMutexW(nullptr, TRUE, wide.c_str());
    if (!lock) return fail("CreateMutexW failed");
    std::printf("holding\n");
    std::fflush(stdout);
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    ::CloseHandle(lock);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The tests read bytes: no "\r" before each line end.
    _setmode(_fileno(stdout), _O_BINARY);
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "move" && args.size() % 2 == 1) {
        std::vector<long> points;
        for (std::size_t i = 1; i < args.size(); ++i) points.push_back(std::strtol(args[i].c_str(), nullptr, 10));
        return move_pointer(points);
    }
    if (args.size() == 1 && args[0] == "keys") return keys();
    if (args.size() == 2 && args[0] == "hold-lock") return hold_lock(args[1]);
    std::fprintf(stderr, "usage: wine_desktop_tool move X Y [X Y ...] | keys | hold-lock NAME\n");
    return 2;
}
