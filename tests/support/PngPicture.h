#pragma once
// A PNG the game wrote (a screenshot), read back as RGBA rows from the top; empty when the file
// is missing or not a picture.
#include <cstddef>
#include <filesystem>
#include <vector>

#include <stb_image.h>

namespace Kiln::Testing {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

inline Picture LoadPng(const std::filesystem::path& path)
{
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (data) {
        picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
    }
    return picture;
}

} // namespace Kiln::Testing
