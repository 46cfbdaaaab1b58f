#include "render/PngWriter.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace Kiln {
namespace {

namespace fs = std::filesystem;

// Noise does not compress, so the file is about as big as the pixels.
std::vector<std::uint8_t> Noise(int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::mt19937 random(7);
    for (std::uint8_t& byte : rgba)
        byte = static_cast<std::uint8_t>(random());
    return rgba;
}

TEST(PngWriterTest, FullDeviceFailsWithTheReasonAndIsLeftInPlace)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    std::string error;
    EXPECT_FALSE(WritePng("/dev/full", 64, 64, Noise(64, 64), &error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A disk that fills up half-way through: the truncated file is removed, not left as an image.
TEST(PngWriterTest, FileCutShortByAFullDiskIsRemoved)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_POSIX);
    const fs::path path = fs::path(::testing::TempDir()) / "png_writer_cut_short.png";
    fs::remove(path);
    // The file-size limit stands in for a full disk: writes past it fail (EFBIG) instead of the
    // process being stopped by the signal.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WritePng(path.string(), 128, 128, Noise(128, 128), &error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_FALSE(fs::exists(path));
}

TEST(PngWriterTest, WholeFileIsWrittenAndMismatchedSizesAreRefused)
{
    const fs::path path = fs::path(::testing::TempDir()) / "png_writer_whole.png";
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), 128, 128, Noise(128, 128), &error)) << error;
    // Noise does not compress: a file cut short would be smaller than the pixels.
    EXPECT_GT(fs::file_size(path), 128u * 128u * 4u);
    fs::remove(path);

    EXPECT_FALSE(WritePng(path.string(), 127, 128, Noise(128, 128), &error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
}

TEST(PngWriterTest, HeaderHoldsTheImageSizeAndBadPathsAreRefused)
{
    constexpr int Width = 120;
    constexpr int Height = 200;
    const std::vector<std::uint8_t> pixels = Noise(Width, Height);
    const std::string path = ::testing::TempDir() + "render_frame.png";
    ASSERT_TRUE(WritePng(path, Width, Height, pixels));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
    // IHDR width and height, big-endian.
    EXPECT_EQ((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19], Width);
    EXPECT_EQ((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23], Height);
    std::remove(path.c_str());

    EXPECT_FALSE(WritePng(path, Width + 1, Height, pixels)) << "a size that does not match the pixels";
    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", Width, Height, pixels, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

} // namespace
} // namespace Kiln
