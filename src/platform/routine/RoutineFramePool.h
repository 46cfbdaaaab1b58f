#pragma once
// RoutineFramePool: where the coroutine frames of routines live. A routine started during play (a
// pick-up wait, each patient's walk into the hospital) would otherwise take its frame from the heap
// every time; here frames come from blocks made once, in a few fixed sizes, and go back to their
// size's free list when the routine ends.
//
// - Each size class carves its blocks from one slab, made with the pool. The shared pool is made
//   with the first routine scheduler, so at start.
// - A frame takes the smallest class it fits in (with a small header that names its block). When
//   that class has no free block left the frame comes from the heap and the routine runs as usual;
//   the first time, a warning says so. Such a frame goes back to the heap when its routine ends.
// - A frame larger than the largest class always comes from the heap; the first one is warned
//   about with its size.
// - One lock guards the lists, though routines live on the frame-loop thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace Kiln {

class RoutineFramePool {
public:
    struct SizeClass {
        std::size_t blockBytes; // header included; a multiple of 16
        std::size_t blocks;
    };
    struct Stats {
        std::size_t blocksInUse = 0; // pooled blocks holding a frame now
        std::size_t heapFramesInUse = 0; // frames from the heap that are still alive
        std::uint64_t heapFramesTaken = 0; // frames that ever came from the heap
    };

    // Classes in rising block size.
    explicit RoutineFramePool(std::span<const SizeClass> classes);
    // Frames still out must not be freed after this; the shared pool is never destroyed.
    ~RoutineFramePool();
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;

    // Room for a frame of `bytes`, aligned for any type. Throws std::bad_alloc only when the heap
    // is out.
    void* Allocate(std::size_t bytes);
    // Gives back a frame of any pool (or of the heap fallback): its header says where it belongs.
    static void Free(void* frame) noexcept;

    Stats Counts() const;
    // The largest frame a block holds, bytes.
    std::size_t LargestPooledFrame() const;

    // The pool every routine's frame comes from: made on first use, lives as long as the process,
    // so a routine ended during exit still has somewhere to go.
    static RoutineFramePool& Shared();

private:
    struct Header;
    struct Class {
        std::size_t blockBytes;
        std::byte* slab;
        std::size_t blocks;
        Header* free; // singly linked through the blocks' headers
        bool warnedDry;
    };

    static Header*& NextFree(Header* header);
    void Release(Header& header) noexcept;

    mutable std::mutex _mutex;
    std::vector<Class> _classes;
    Stats _stats;
    bool _warnedOversized = false;
};

} // namespace Kiln
