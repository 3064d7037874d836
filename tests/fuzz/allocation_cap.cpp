// Linked into the replays (never into sanitizer builds, which have their own limit): one
// allocation of more than the cap ends the run, so that an input which makes a reader set
// aside gigabytes for what a file merely claims is caught even where the system would grant
// the memory. The largest legitimate block is an image of 8192 x 8192 RGBA pixels (256 MiB).

#include <cstdio>
#include <cstdlib>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

constexpr std::size_t allocation_cap = std::size_t(300) << 20;

void check(std::size_t size) {
    if (size <= allocation_cap) return;
    // No stdio buffers: this may run inside the allocator's callers.
    static const char text[] = "allocation cap exceeded: an input made the program ask for more than 300 MiB at once\n";
    fwrite(text, 1, sizeof text - 1, stderr);
    abort();
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    check(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > allocation_cap / size) check(allocation_cap + 1);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    check(size);
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    check(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    check(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    check(size);
    void* block = __libc_memalign(alignment, size);
    if (!block) return 12;  // ENOMEM
    *out = block;
    return 0;
}

}  // extern "C"
