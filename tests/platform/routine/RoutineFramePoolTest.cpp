// Routine frames: blocks are reused, a dry class or an oversized frame falls back to the heap
// with one warning, and routines run the same whichever memory their frame took.
#include "support/EngineFixture.h"

#include "routine/RoutineFramePool.h"
#include "scene/GameObject.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

class RoutineFramePool : public EngineFixture {
protected:
    static constexpr Kiln::RoutineFramePool::SizeClass Classes[] = { { 64, 2 }, { 256, 1 } };
    Kiln::RoutineFramePool pool { Classes };

    int Warnings(const std::string& text) const
    {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == LogLevel::Warning && line.text.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(RoutineFramePool, AFreedBlockIsHandedOutAgainAndFramesTakeTheSmallestClassThatHolds)
{
    void* a = pool.Allocate(40);
    void* b = pool.Allocate(48);
    EXPECT_NE(a, b);
    Kiln::RoutineFramePool::Free(a);
    EXPECT_EQ(pool.Allocate(8), a);
    // Too big for the 64-byte blocks with their header: the next class.
    void* big = pool.Allocate(100);
    EXPECT_EQ(pool.Counts().blocksInUse, 3u);
    EXPECT_EQ(pool.Counts().heapFramesTaken, 0u);
    // Every byte of a frame is its own.
    std::memset(big, 0xab, 100);
    std::memset(a, 0xcd, 48);
    EXPECT_EQ(static_cast<unsigned char*>(big)[99], 0xab);
    for (void* p : { a, b, big })
        Kiln::RoutineFramePool::Free(p);
    EXPECT_EQ(pool.Counts().blocksInUse, 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RoutineFramePool, ADryClassAndAnOversizedFrameFallBackToTheHeapWithOneWarningEach)
{
    std::vector<void*> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(pool.Allocate(40));
    EXPECT_EQ(pool.Counts().blocksInUse, 2u);
    EXPECT_EQ(pool.Counts().heapFramesInUse, 3u);
    EXPECT_EQ(Warnings("frame blocks of 64 bytes are in use"), 1);
    frames.push_back(pool.Allocate(5000));
    frames.push_back(pool.Allocate(6000));
    EXPECT_EQ(Warnings("frame of 5000 bytes is larger than the largest block (240 bytes)"), 1);
    EXPECT_EQ(Warnings("larger than the largest block"), 1);
    for (void* p : frames)
        std::memset(p, 0x5a, 40);
    for (void* p : frames)
        Kiln::RoutineFramePool::Free(p);
    const auto counts = pool.Counts();
    EXPECT_EQ(counts.blocksInUse, 0u);
    EXPECT_EQ(counts.heapFramesInUse, 0u);
    EXPECT_EQ(counts.heapFramesTaken, 5u);
    // With blocks free again the class serves from them.
    void* again = pool.Allocate(40);
    EXPECT_EQ(pool.Counts().heapFramesTaken, 5u);
    Kiln::RoutineFramePool::Free(again);
}

TEST_F(RoutineFramePool, BlocksThatAreNotAMultipleOfTheHeaderAreRefused)
{
    constexpr Kiln::RoutineFramePool::SizeClass odd[] = { { 100, 4 } };
    EXPECT_THROW(Kiln::RoutineFramePool { odd }, std::invalid_argument);
}

class Counter : public Component {
public:
    std::vector<int> finished;
    int large = 0;

    Routine CountFrames(int id, int frames)
    {
        int seen = 0;
        for (int i = 0; i < frames; ++i) {
            co_await WaitOneFrame {};
            ++seen;
        }
        if (seen == frames)
            finished.push_back(id);
    }
    // Its frame holds the array across the wait: larger than any block.
    Routine Large()
    {
        std::array<int, 2000> values {};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<int>(i);
        co_await WaitOneFrame {};
        for (int v : values)
            large += v;
    }
};

TEST_F(RoutineFramePool, RoutinesRunAlikeFromReusedBlocksFromTheHeapWhenDryAndWhenOversized)
{
    GameObject& object = Make("counter");
    auto& counter = object.AddComponent<Counter>();
    RunFrames(1);
    Kiln::RoutineFramePool& shared = Kiln::RoutineFramePool::Shared();
    const auto before = shared.Counts();

    // One after another: each ends before the next starts, so all take the same few blocks.
    for (int i = 0; i < 200; ++i) {
        counter.StartRoutine(counter.CountFrames(i, 1));
        RunFrames(1);
    }
    EXPECT_EQ(counter.finished.size(), 200u);
    EXPECT_EQ(shared.Counts().heapFramesTaken, before.heapFramesTaken);
    EXPECT_EQ(shared.Counts().blocksInUse, before.blocksInUse);

    // Side by side, more than every class holds together: the rest take the heap and still run.
    counter.finished.clear();
    constexpr int many = 400;
    for (int i = 0; i < many; ++i)
        counter.StartRoutine(counter.CountFrames(i, 3));
    EXPECT_GT(shared.Counts().heapFramesTaken, before.heapFramesTaken);
    counter.StartRoutine(counter.Large());
    RunFrames(3);
    ASSERT_EQ(counter.finished.size(), static_cast<std::size_t>(many));
    for (int i = 0; i < many; ++i)
        EXPECT_EQ(counter.finished[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(counter.large, 1999 * 2000 / 2);
    EXPECT_EQ(shared.Counts().blocksInUse, before.blocksInUse);
    EXPECT_EQ(shared.Counts().heapFramesInUse, before.heapFramesInUse);

    // Stopped routines give their blocks back too, also those stopped with their object.
    counter.StartRoutine(counter.CountFrames(-1, 10));
    const RoutineHandle stopped = counter.StartRoutine(counter.CountFrames(-2, 10));
    counter.StopRoutine(stopped);
    object.SetActive(false);
    EXPECT_EQ(shared.Counts().blocksInUse, before.blocksInUse);
}

} // namespace
} // namespace Kiln::Testing
