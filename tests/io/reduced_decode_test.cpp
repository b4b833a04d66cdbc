// Pictures going up smaller decode straight to that size, row by row, and
// give exactly what decoding them whole and shrinking them gives.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/core/area_shrink.h"
#include "engine/io/scene_assets.h"
#include "tests/io/scratch_folder.h"

namespace eng {
namespace {

class ReducedDecode : public rv::test::ScratchFolderTest {
protected:
    ReducedDecode() : ScratchFolderTest("reduced-decode") {}

    // A picture of noise in the given layout, written by the library the game reads with.
    std::filesystem::path writePicture(const std::string& name, int width, int height, png_uint_32 format) {
        std::mt19937 random(static_cast<unsigned>(width * 7 + height));
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = format;
        std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        const auto file = folder_ / name;
        EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr)) << image.message;
        return file;
    }
};

TEST_F(ReducedDecode, StreamedOrNotTheSmallerCopyIsTheWholePictureShrunk) {
    struct Case {
        const char* name;
        png_uint_32 format;
    };
    // RGB and RGBA stream row by row; grey is decoded whole first.
    for (const Case c : {Case{"rgba.png", PNG_FORMAT_RGBA}, Case{"rgb.png", PNG_FORMAT_RGB}, Case{"grey.png", PNG_FORMAT_GRAY}}) {
        const auto file = writePicture(c.name, 90, 61, c.format);
        auto whole = openPngFile(file);
        ASSERT_TRUE(whole);
        std::vector<Color32> expected(whole->texels().begin(), whole->texels().end());
        shrinkInPlace(expected, 90, 61, 60, 41);
        auto reduced = openPngFile(file);
        EXPECT_EQ(reduced->decodeReduced(60, 41), expected) << c.name;
        EXPECT_FALSE(reduced->hasCpuCopy()) << "the texture itself stays undecoded";
        EXPECT_EQ(reduced->opaque(), c.format != PNG_FORMAT_RGBA) << c.name;
    }
}

TEST_F(ReducedDecode, APictureDamagedSinceItWasOpenedShowsNothing) {
    const auto file = writePicture("cut.png", 64, 64, PNG_FORMAT_RGBA);
    auto picture = openPngFile(file, nullptr, PictureOpening::HeaderOnly);
    ASSERT_TRUE(picture);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    EXPECT_TRUE(picture->decodeReduced(32, 32).empty());
    EXPECT_EQ(picture->width(), 0) << "empty from now on, not decoded again each frame";
}

}  // namespace
}  // namespace eng
