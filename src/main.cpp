#include <cstdio>

int main() {
    std::puts("Quenda: the desktop window is not available in this build yet.");
    return 0;
}
