#include "shell/NoRepeatRandom.h"

#include "core/Context.h"

#include <utility>

namespace Harrowmint {

int NoRepeatRandom::Next(int count)
{
    if (count <= 0)
        return -1;
    if (count != _count) {
        _count = count;
        _bag.clear();
        if (_last >= count)
            _last = -1;
    }
    if (_bag.empty())
        Refill(count);
    _last = _bag.back();
    _bag.pop_back();
    return _last;
}

void NoRepeatRandom::Refill(int count)
{
    Kiln::Random& random = Kiln::Context::Current().Random();
    _bag.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        _bag[static_cast<std::size_t>(i)] = i;
    // Fisher-Yates; Range(int, int) excludes its top.
    for (int i = count - 1; i > 0; --i)
        std::swap(_bag[static_cast<std::size_t>(i)], _bag[static_cast<std::size_t>(random.Range(0, i + 1))]);
    // The next pick comes from the back: keep it off the number given last.
    if (count > 1 && _bag.back() == _last)
        std::swap(_bag.back(), _bag.front());
}

} // namespace Harrowmint
