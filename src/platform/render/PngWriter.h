#pragma once
// Writes 8-bit RGBA pixels, rows from the top, as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace Kiln {

// False when the size does not match the pixels or the file cannot be written in full, with the
// reason in `error` when one is given ("No space left on device" and the like). Every write and
// the close are checked; a regular file left half-written is removed, so a failure never leaves
// a truncated image behind. Anything else at the path (a device, a link) is not removed.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
    std::string* error = nullptr);

} // namespace Kiln
