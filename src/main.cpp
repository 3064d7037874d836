#include <cstdio>

#include "lib/app_main.hpp"

int main() {
#if QUENDA_DESKTOP_BUILD
    return quenda::app_main();
#else
    // Built without the configuration library or the desktop backend: there is no window to
    // show yet.
    std::puts("Quenda: the desktop window is not available in this build yet.");
    return 0;
#endif
}
