#include "render/PngWriter.h"

// The one place stb's PNG writer is compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace Kiln {
namespace {

struct StbFree {
    void operator()(unsigned char* p) const { STBIW_FREE(p); }
};

bool Fail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error)
{
    if (width <= 0 || height <= 0
        || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return Fail(error, "the image size does not match its pixels");
    // Encoded in memory first: stb's own file writer ignores failed writes.
    int length = 0;
    const std::unique_ptr<unsigned char, StbFree> png(
        stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length));
    if (!png || length <= 0)
        return Fail(error, "cannot encode the image");

    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Fail(error, std::strerror(errno ? errno : EIO));
    const std::size_t bytes = static_cast<std::size_t>(length);
    int reason = 0;
    // A full disk often shows only when the buffer is flushed, at the close.
    if (std::fwrite(png.get(), 1, bytes, file) != bytes || std::fflush(file) != 0)
        reason = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !reason)
        reason = errno ? errno : EIO;
    if (!reason)
        return true;

    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, ec);
    return Fail(error, std::strerror(reason));
}

} // namespace Kiln
