// Outside text quoted in messages: what could break the line or drive the terminal is escaped,
// and readable text (CJK included) stands as it is.
#include "log/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, EscapesControlBytesAndBrokenUtf8AndKeepsText)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        { "Money 40", "Money 40" },
        { "病院", "病院" },
        { "a\nb\tc\rd", "a\\nb\\tc\\rd" },
        { "\x1b[2J\x07\x7f", "\\x1B[2J\\x07\\x7F" },
        { std::string("nul\0here", 8), "nul\\x00here" },
        { "\xff\xfe", "\\xFF\\xFE" },
        { "\xe7\x97", "\\xE7\\x97" }, // a CJK character cut short
        { "\xc0\xaf", "\\xC0\\xAF" }, // an overlong '/'
        { "\xed\xa0\x80", "\\xED\\xA0\\x80" }, // a surrogate half
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kiln::PrintableText(c.in), c.out) << c.out;
}

} // namespace
