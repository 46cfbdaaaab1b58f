#pragma once
// Text from outside (a file, a recording, a user's key) made safe to quote in a one-line message:
// line breaks and tabs become \n \r \t, other control characters and bytes that are not whole,
// shortest-form UTF-8 become \xHH; everything else (CJK text too) stands as it is. The message
// can then neither break its line, drive the terminal it is printed on, nor be unprintable.
#include <string>
#include <string_view>

namespace Kiln {

std::string PrintableText(std::string_view text);

} // namespace Kiln
