#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations { 0 };

// --- tracing (WH_ALLOC_TRACE) ---------------------------------------------------------------
// Kept in fixed tables: the trace must not allocate what it counts.
constexpr int TraceDepth = 24;
constexpr int TraceStacks = 1024;
struct TracedStack {
    void* frames[TraceDepth];
    int depth;
    std::uint64_t count;
    std::size_t firstSize;
};
TracedStack g_stacks[TraceStacks];
int g_stackCount = 0;
std::uint64_t g_untraced = 0; // allocations past a full table
const char* g_tracePath = nullptr;
std::atomic<int> g_traceDepth { 0 };
thread_local bool g_inTrace = false;

void WriteTrace()
{
    std::FILE* out = std::fopen(g_tracePath, "w");
    if (!out)
        return;
    g_inTrace = true;
    // Most allocations first.
    for (int i = 1; i < g_stackCount; ++i)
        for (int j = i; j > 0 && g_stacks[j].count > g_stacks[j - 1].count; --j)
            std::swap(g_stacks[j], g_stacks[j - 1]);
    for (int i = 0; i < g_stackCount; ++i) {
        std::fprintf(out, "== %llu allocations, the first of %zu bytes\n",
            static_cast<unsigned long long>(g_stacks[i].count), g_stacks[i].firstSize);
        std::fflush(out);
        // Frame 0 is Trace itself, frame 1 the allocator.
        backtrace_symbols_fd(g_stacks[i].frames + 2, g_stacks[i].depth - 2, fileno(out));
    }
    if (g_untraced)
        std::fprintf(
            out, "== %llu allocations with stacks beyond the table\n", static_cast<unsigned long long>(g_untraced));
    std::fclose(out);
}

void Trace(std::size_t size)
{
    if (g_traceDepth.load(std::memory_order_relaxed) == 0 || g_inTrace)
        return;
    g_inTrace = true;
    void* frames[TraceDepth];
    const int depth = backtrace(frames, TraceDepth);
    int i = 0;
    while (i < g_stackCount
        && !(g_stacks[i].depth == depth && std::memcmp(g_stacks[i].frames, frames, sizeof(void*) * depth) == 0))
        ++i;
    if (i < g_stackCount) {
        ++g_stacks[i].count;
    } else if (g_stackCount < TraceStacks) {
        TracedStack& stack = g_stacks[g_stackCount++];
        std::memcpy(stack.frames, frames, sizeof frames);
        stack.depth = depth;
        stack.count = 1;
        stack.firstSize = size;
    } else {
        ++g_untraced;
    }
    g_inTrace = false;
}

void Count(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
}

// Bullet takes its memory from its own allocator (plain malloc), past operator new: routed here,
// its allocations count too. Its default aligned allocator pads and aligns on top of this one.
void* BulletAlloc(std::size_t size)
{
    Count(size);
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p)
{
    std::free(p);
}

// Installed before main, so before any Bullet world exists. Blocks Bullet took earlier came from
// malloc as well and are freed alike.
const bool g_bulletRouted = [] {
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    return true;
}();
} // namespace

namespace Bench {
std::uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

AllocationTrace::AllocationTrace()
{
    // Read once; the file is written at exit.
    static const bool tracing = [] {
        g_tracePath = std::getenv("WH_ALLOC_TRACE");
        if (!g_tracePath || !*g_tracePath)
            return false;
        // backtrace loads its unwinder on first use: done here, outside any traced scope.
        void* frame[1];
        backtrace(frame, 1);
        std::atexit(&WriteTrace);
        return true;
    }();
    if (tracing)
        g_traceDepth.fetch_add(1, std::memory_order_relaxed);
}

AllocationTrace::~AllocationTrace()
{
    if (g_tracePath && *g_tracePath)
        g_traceDepth.fetch_sub(1, std::memory_order_relaxed);
}
} // namespace Bench

void* operator new(std::size_t size)
{
    Count(size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    Count(size);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return operator new(size, align);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
