#pragma once
// Counts heap allocations made by this process, so a benchmark can report allocations per
// operation next to its time.
//
// Where they come from: run a benchmark with WH_ALLOC_TRACE=FILE in the environment, and every
// allocation made while an AllocationTrace is alive has its call stack kept; at exit FILE lists
// each distinct stack, with how many allocations it made and the size of the first, as
// backtrace_symbols writes them (turn the offsets into lines with addr2line -f -C -e BENCH).
// Without the variable an AllocationTrace costs one test of a flag.
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope()
        : _start(AllocationCount())
    {
    }
    std::uint64_t Count() const { return AllocationCount() - _start; }

private:
    std::uint64_t _start;
};

// Keeps the call stacks of the allocations made while it lives (see above). Scopes nest.
class AllocationTrace {
public:
    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
};

} // namespace Bench
