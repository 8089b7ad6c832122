// SPDX-License-Identifier: GPL-3.0-or-later
// Every block of memory the process frees is overwritten first.
//
// A locked note's text and the passwords typed for it pass through the toolkit's text
// machinery, which makes and frees copies of them at every layout and keystroke; the program
// cannot reach those copies to wipe them, and freed memory keeps its bytes until it is used
// again. So the program's own free() wipes each block before handing it back, and realloc()
// never leaves a moved block behind unwiped. Linked into the program itself, these
// definitions take the place of the C library's for every library the process loads.
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLET_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QUILLET_ADDRESS_SANITIZER)
// Under the address sanitizer its own allocator serves the program; these are its entries. It
// may be asked to free before it has started, so the size comes from a query that needs no
// start-up, and only for blocks it handed out.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
extern "C" void __interceptor_free(void* p);
extern "C" void* __interceptor_malloc(size_t n);
#define QUILLET_REAL_FREE __interceptor_free
#define QUILLET_REAL_MALLOC __interceptor_malloc
namespace {
size_t HeldBy(const void* p) {
    return __sanitizer_get_ownership(p) != 0 ? __sanitizer_get_allocated_size(p) : 0;
}
} // namespace
namespace {
bool MappedAlone(const void*) {
    return false;
}
} // namespace
#else
extern "C" void __libc_free(void* p);
extern "C" void* __libc_malloc(size_t n);
extern "C" void* __libc_realloc(void* p, size_t n);
#define QUILLET_REAL_FREE __libc_free
#define QUILLET_REAL_MALLOC __libc_malloc
namespace {
size_t HeldBy(void* p) {
    return malloc_usable_size(p);
}

// A large block has pages of its own, mapped for it alone, and freeing it gives them back to
// the system: nothing in the process can read them afterwards, and the system clears them before
// any other process gets them. Wiping them first would only cost time (a 10 MB note's copies,
// freed at every keystroke of a large edit) and bring every page of them in. The C library marks
// such a block in the size word before it (its IS_MMAPPED bit).
bool MappedAlone(const void* p) {
    size_t size = 0;
    memcpy(&size, static_cast<const char*>(p) - sizeof size, sizeof size);
    return (size & 2) != 0;
}

// Blocks from 128 KiB up are mapped alone, always: the C library would otherwise raise that
// bound after the first large block is freed, keep later ones in its heap, and (wiped there)
// hold them resident for the rest of the run, so a note of megabytes would cost several times
// its size in memory long after it was read. Set before anything is allocated.
__attribute__((constructor)) void MapLargeBlocksAlone() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
} // namespace
#endif

extern "C" {

void free(void* p) noexcept {
    if (p != nullptr && !MappedAlone(p)) {
        explicit_bzero(p, HeldBy(p));
    }
    QUILLET_REAL_FREE(p);
}

void* realloc(void* p, size_t n) noexcept {
    if (p == nullptr) {
        return QUILLET_REAL_MALLOC(n);
    }
    if (n == 0) {
        free(p);
        return nullptr;
    }
    const size_t held = HeldBy(p);
    if (n <= held) {
        return p;
    }
#if !defined(QUILLET_ADDRESS_SANITIZER)
    if (MappedAlone(p)) {
        // Moved by remapping its pages, or copied and unmapped: nothing is left behind.
        return __libc_realloc(p, n);
    }
#endif
    // Moved by hand: the C library's own move would free the old block without wiping it.
    void* q = QUILLET_REAL_MALLOC(n);
    if (q == nullptr) {
        return nullptr;
    }
    memcpy(q, p, held);
    free(p);
    return q;
}

void* reallocarray(void* p, size_t count, size_t size) noexcept {
    size_t n = 0;
    if (__builtin_mul_overflow(count, size, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n);
}

} // extern "C"
