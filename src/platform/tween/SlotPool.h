#pragma once
// SlotPool: the runner's pool of tween or sequence records. Private to tween/.
//
// - Records live in blocks that never move: growing adds a block, so a setter or callback running
//   from a slot is never moved under its own feet when it makes more tweens.
// - A slot is named by its index and a generation; returning it bumps the generation, so a stale
//   handle names nothing instead of the slot's next tween.
// - Taking and returning allocate nothing until every slot is in use (then one block is added).
//
// Record needs `generation`, `state`, `Reuse()` (fresh fields for a new use) and `Clear()` (drop
// what a finished use holds: callables, steps).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Kiln {
namespace Detail {

enum class ItemState : std::uint8_t { Free, Playing, Done };

template <class Record> class SlotPool {
public:
    // `blockSize` slots now, and as many more each time the pool runs dry.
    explicit SlotPool(std::size_t blockSize)
        : _blockSize(std::max<std::size_t>(blockSize, 1))
    {
        Grow();
    }

    Record& At(std::uint32_t index) const { return _blocks[index / _blockSize][index % _blockSize]; }
    std::size_t Capacity() const { return _blocks.size() * _blockSize; }

    // The record a handle names, or null when it is stale or no longer playing.
    Record* Playing(std::uint32_t index, std::uint32_t generation) const
    {
        if (generation == 0 || index >= Capacity())
            return nullptr;
        Record& r = At(index);
        return r.generation == generation && r.state == ItemState::Playing ? &r : nullptr;
    }

    // A free slot, reused and playing.
    std::uint32_t Take()
    {
        if (_free.empty())
            Grow();
        const std::uint32_t index = _free.back();
        _free.pop_back();
        Record& r = At(index);
        r.Reuse();
        r.state = ItemState::Playing;
        return index;
    }

    // Frees a finished slot; a slot already free, or of another generation, is left alone.
    void Release(std::uint32_t index, std::uint32_t generation)
    {
        Record& r = At(index);
        if (r.generation != generation || r.state == ItemState::Free)
            return;
        r.Clear();
        r.state = ItemState::Free;
        r.generation = r.generation == std::numeric_limits<std::uint32_t>::max() ? 1 : r.generation + 1;
        _free.push_back(index);
    }

private:
    void Grow()
    {
        const std::size_t first = Capacity();
        _blocks.push_back(std::make_unique<Record[]>(_blockSize));
        // Room for every slot, so returning one never allocates.
        _free.reserve(Capacity());
        for (std::size_t i = Capacity(); i > first; --i)
            _free.push_back(static_cast<std::uint32_t>(i - 1));
    }

    std::vector<std::unique_ptr<Record[]>> _blocks;
    std::size_t _blockSize;
    // Taken from the back: the lowest free index first, as the slots were listed.
    std::vector<std::uint32_t> _free;
};

} // namespace Detail
} // namespace Kiln
