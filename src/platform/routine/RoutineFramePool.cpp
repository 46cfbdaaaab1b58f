#include "routine/RoutineFramePool.h"

#include "log/Log.h"

#include <new>
#include <stdexcept>
#include <string>

namespace Kiln {

// Before every frame, pooled or not: whose block it is. Frames need no more alignment than the
// heap gives (16 bytes), so 16 bytes of header keep the frame behind it aligned.
struct alignas(16) RoutineFramePool::Header {
    RoutineFramePool* owner;
    std::int32_t classIndex; // -1: the frame came from the heap
};

namespace {

constexpr std::size_t HeaderBytes = 16;


// Frames seen in play take 100 to 300 bytes (more in debug builds); a few dozen run at once at
// most (a pick-up wait or two, a walk per patient in the ambulance, window fades). 72 KiB in all.
constexpr RoutineFramePool::SizeClass SharedClasses[] = {
    { 128, 64 },
    { 256, 64 },
    { 512, 32 },
    { 1024, 16 },
    { 2048, 8 },
};

} // namespace

// A free block keeps the next free block's header where its frame will go.
RoutineFramePool::Header*& RoutineFramePool::NextFree(Header* header)
{
    static_assert(sizeof(Header) == HeaderBytes);
    return *reinterpret_cast<Header**>(reinterpret_cast<std::byte*>(header) + HeaderBytes);
}

RoutineFramePool::RoutineFramePool(std::span<const SizeClass> classes)
{
    _classes.reserve(classes.size());
    for (const SizeClass& wanted : classes) {
        Class c { wanted.blockBytes, nullptr, wanted.blocks, nullptr, false };
        if (wanted.blockBytes < HeaderBytes + sizeof(Header*) || wanted.blockBytes % HeaderBytes != 0)
            throw std::invalid_argument("RoutineFramePool: a block of " + std::to_string(wanted.blockBytes)
                + " bytes is not a multiple of 16 "
                  "with room for a frame");
        c.slab = static_cast<std::byte*>(::operator new(wanted.blockBytes* wanted.blocks));
        // Threaded back to front, so the first block is handed out first.
        for (std::size_t i = wanted.blocks; i-- > 0;) {
            auto* header
                = new (c.slab + i * wanted.blockBytes) Header { this, static_cast<std::int32_t>(_classes.size()) };
            NextFree(header) = c.free;
            c.free = header;
        }
        _classes.push_back(c);
    }
}

RoutineFramePool::~RoutineFramePool()
{
    for (Class& c : _classes)
        ::operator delete(c.slab);
}

void* RoutineFramePool::Allocate(std::size_t bytes)
{
    std::unique_lock lock(_mutex);
    for (std::size_t i = 0; i < _classes.size(); ++i) {
        Class& c = _classes[i];
        if (bytes + HeaderBytes > c.blockBytes)
            continue;
        if (Header* header = c.free) {
            c.free = NextFree(header);
            ++_stats.blocksInUse;
            return reinterpret_cast<std::byte*>(header) + HeaderBytes;
        }
        // Dry: the heap stands in, the routine is none the worse.
        const bool warn = !c.warnedDry;
        c.warnedDry = true;
        ++_stats.heapFramesInUse;
        ++_stats.heapFramesTaken;
        lock.unlock();
        if (warn)
            Log::Warning("Routines: all " + std::to_string(c.blocks) + " frame blocks of "
                + std::to_string(c.blockBytes)
                + " bytes are in use; more routines of this size take their frames from the heap");
        auto* header = new (::operator new(bytes + HeaderBytes)) Header { this, -1 };
        return reinterpret_cast<std::byte*>(header) + HeaderBytes;
    }
    const bool warn = !_warnedOversized;
    _warnedOversized = true;
    ++_stats.heapFramesInUse;
    ++_stats.heapFramesTaken;
    lock.unlock();
    if (warn)
        Log::Warning("Routines: a routine's frame of " + std::to_string(bytes)
            + " bytes is larger than the largest block (" + std::to_string(LargestPooledFrame())
            + " bytes); such frames come from the heap");
    auto* header = new (::operator new(bytes + HeaderBytes)) Header { this, -1 };
    return reinterpret_cast<std::byte*>(header) + HeaderBytes;
}

void RoutineFramePool::Free(void* frame) noexcept
{
    if (!frame)
        return;
    auto* header = reinterpret_cast<Header*>(static_cast<std::byte*>(frame) - HeaderBytes);
    header->owner->Release(*header);
}

void RoutineFramePool::Release(Header& header) noexcept
{
    std::lock_guard lock(_mutex);
    if (header.classIndex < 0) {
        --_stats.heapFramesInUse;
        ::operator delete(&header);
        return;
    }
    Class& c = _classes[static_cast<std::size_t>(header.classIndex)];
    NextFree(&header) = c.free;
    c.free = &header;
    --_stats.blocksInUse;
}

RoutineFramePool::Stats RoutineFramePool::Counts() const
{
    std::lock_guard lock(_mutex);
    return _stats;
}

std::size_t RoutineFramePool::LargestPooledFrame() const
{
    return _classes.empty() ? 0 : _classes.back().blockBytes - HeaderBytes;
}

RoutineFramePool& RoutineFramePool::Shared()
{
    // Never destroyed: routines of objects that outlive main's locals still free their frames.
    static RoutineFramePool* const shared = new RoutineFramePool(SharedClasses);
    return *shared;
}

} // namespace Kiln
