/* Counts a process's calls into the C heap (malloc, calloc, realloc, free and the aligned forms),
 * from every thread and every library, the GL driver's included, which the benchmarks' operator
 * new counter never sees. Loaded with LD_PRELOAD; at exit it writes one line
 *
 *   heap calls: N (malloc M, free F)
 *
 * to the file named by HEAP_CALLS_OUT, or to standard error. tools/measure.py runs the game twice
 * with it, for two frame counts, and reads the difference per frame. A program that finds
 * HeapCallsAllocations (dlsym) can read the count of allocations so far itself, as the render
 * benchmarks do around their frames. CMake builds it as
 * build/<preset>/tools/libheap-calls.so; it works with glibc, whose allocator it calls through. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* block);

static atomic_ullong allocations;
static atomic_ullong frees;

unsigned long long HeapCallsAllocations(void)
{
    return atomic_load_explicit(&allocations, memory_order_relaxed);
}

void* malloc(size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_realloc(block, size);
}

void free(void* block)
{
    if (block)
        atomic_fetch_add_explicit(&frees, 1, memory_order_relaxed);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block && size)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size)
{
    return memalign((size_t)sysconf(_SC_PAGESIZE), size);
}

/* Written with write(2) from a stack buffer: stdio at exit may itself allocate. */
__attribute__((destructor)) static void Report(void)
{
    const unsigned long long m = atomic_load(&allocations);
    const unsigned long long f = atomic_load(&frees);
    char line[128];
    const int n = snprintf(line, sizeof line, "heap calls: %llu (malloc %llu, free %llu)\n", m + f, m, f);
    const char* path = getenv("HEAP_CALLS_OUT");
    int fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : 2;
    if (fd < 0)
        fd = 2;
    if (n > 0) {
        ssize_t written = write(fd, line, (size_t)n);
        (void)written;
    }
    if (fd != 2)
        close(fd);
}
