#pragma once
// Words: a label's short text put together in place from words and figures, so a moment of play
// that rewrites a label ("LEVEL 3", "PARKSIDE IS OPEN!") allocates nothing. What does not fit in
// its 96 bytes is cut off.
#include <charconv>
#include <cstddef>
#include <string_view>

namespace Orv::Wardhopper {

class Words {
public:
    Words& operator<<(std::string_view text)
    {
        for (char c : text)
            if (_size < sizeof _text)
                _text[_size++] = c;
        return *this;
    }
    Words& operator<<(int value)
    {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    std::string_view View() const { return { _text, _size }; }

private:
    char _text[96] {};
    std::size_t _size = 0;
};

} // namespace Orv::Wardhopper
