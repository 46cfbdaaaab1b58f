/*
 * Walks the text once, either copying or escaping at each position and always moving forward at
 * least one byte, so malformed input still ends.
 */
#include "log/PrintableText.h"

#include <cstddef>
#include <cstdint>

namespace Kiln {

std::string PrintableText(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char c) {
        out += "\\x";
        out += Hex[c >> 4];
        out += Hex[c & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        // Unsigned, since a negative char would pass the c < 0x20 test below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            escape(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole, shortest-form UTF-8 sequence stays as it is; anything else is one escaped byte.
        const std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        std::uint32_t code = length == 2 ? c & 0x1Fu : length == 3 ? c & 0x0Fu : c & 0x07u;
        // Checked before the loop, so a sequence cut off by the end of the text is never read past
        // it.
        bool whole = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            // E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // C0 AF decodes to 0x2F, below 0x80, so it is refused as overlong.
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (whole && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            escape(c);
            // Skips only the lead byte: in C3 41 the A is still kept.
            ++i;
        }
    }
    return out;
}

} // namespace Kiln
