#pragma once
// Picks numbers 0..count-1 in a shuffled order: every number comes once before any comes again,
// and a new round never begins with the number the last round ended on (when count > 1), so the
// same level is never played twice in a row.
#include <vector>

namespace Harrowmint {

class NoRepeatRandom {
public:
    // A number in [0, count); -1 when count is 0 or less. A change of count starts a new round.
    int Next(int count);

private:
    void Refill(int count);

    std::vector<int> _bag; // numbers still to give in this round, taken from the back
    int _count = 0;
    int _last = -1;
};

} // namespace Harrowmint
