#pragma once
// Money on a label: plain decimal digits, no grouping, formatted in place so a counter that
// changes every coin allocates nothing.
#include "ui/TextLabel.h"

#include <charconv>
#include <string_view>

namespace Orv::Wardhopper {

inline void SetMoneyText(Kiln::TextLabel& label, int value)
{
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    label.SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

} // namespace Orv::Wardhopper
