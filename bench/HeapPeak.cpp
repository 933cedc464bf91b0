#include "HeapPeak.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

// glibc's own entry points, which the wrappers below hand every call to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// Plain thread-locals of the program itself: reading them allocates nothing.
thread_local bool counting = false;
thread_local std::int64_t held = 0;
thread_local std::int64_t most = 0;

void took(void* pointer)
{
    if (!counting || !pointer) return;
    held += std::int64_t(malloc_usable_size(pointer));
    most = std::max(most, held);
}

void gave(void* pointer)
{
    if (!counting || !pointer) return;
    held -= std::int64_t(malloc_usable_size(pointer));
}

}

extern "C" {

void* malloc(std::size_t size)
{
    void* pointer = __libc_malloc(size);
    took(pointer);
    return pointer;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* pointer = __libc_calloc(count, size);
    took(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size)
{
    // The old block and the new one are both held until the copy is done, unless the
    // block grows in place or its pages move: counted as both, the higher figure.
    const std::int64_t before = counting && pointer ? std::int64_t(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (counting && moved) {
        const std::int64_t after = std::int64_t(malloc_usable_size(moved));
        if (moved != pointer) most = std::max(most, held + after);
        held += after - before;
        most = std::max(most, held);
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    took(pointer);
    return pointer;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    void* pointer = memalign(alignment, size);
    if (!pointer) return 12;  // ENOMEM
    *result = pointer;
    return 0;
}

void free(void* pointer)
{
    gave(pointer);
    __libc_free(pointer);
}
}

namespace HeapPeak {

void start()
{
    held = 0;
    most = 0;
    counting = true;
}

std::size_t stop()
{
    counting = false;
    return std::size_t(std::max<std::int64_t>(most, 0));
}

}
