#include "engine/core/area_shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace eng {
namespace {

std::vector<Color32> noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (Color32& t : texels) {
        const auto next = random();
        t = {std::uint8_t(next), std::uint8_t(next >> 8), std::uint8_t(next >> 16), std::uint8_t(next >> 24)};
    }
    return texels;
}

std::vector<Color32> shrunk(const std::vector<Color32>& texels, int width, int height, int outWidth, int outHeight,
                            const std::vector<int>& order) {
    std::vector<Color32> out(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    AreaShrink shrink(width, height, outWidth, outHeight, out.data());
    for (int y : order) shrink.addRow(y, texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    EXPECT_TRUE(shrink.done());
    return out;
}

// Each output texel averages the area it covers: whole texels at a half, a
// texel and a half at two thirds (the middle one shared between two).
TEST(AreaShrink, AveragesTheCoveredAreaAndWeighsColourByAlpha) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 255, 0, 0};
    const std::vector<Color32> row{red, blue, red, blue};
    EXPECT_EQ(shrunk(row, 4, 1, 2, 1, {0}), (std::vector<Color32>{{128, 0, 128, 255}, {128, 0, 128, 255}}));
    const std::vector<Color32> three{red, blue, blue};
    EXPECT_EQ(shrunk(three, 3, 1, 2, 1, {0}), (std::vector<Color32>{{170, 0, 85, 255}, {0, 0, 255, 255}}));
    // A transparent neighbour halves the alpha but leaves the colour red.
    EXPECT_EQ(shrunk({red, clear}, 2, 1, 1, 1, {0}), (std::vector<Color32>{{255, 0, 0, 128}}));
}

// Rows arrive as a decoder hands them over (top first) or as a picture lies
// in memory (bottom first, shrunk over itself): the same copy either way.
TEST(AreaShrink, AnyRowOrderAndShrinkingInPlaceGiveTheSameCopy) {
    struct Case {
        int width, height, outWidth, outHeight;
    };
    for (const Case c : {Case{9, 7, 6, 5}, Case{120, 60, 80, 40}, Case{101, 33, 51, 17}, Case{8, 8, 1, 1}}) {
        const auto texels = noise(c.width, c.height, unsigned(c.width * 31 + c.height));
        std::vector<int> up(static_cast<std::size_t>(c.height));
        for (int y = 0; y < c.height; ++y) up[static_cast<std::size_t>(y)] = y;
        std::vector<int> down(up.rbegin(), up.rend());
        const auto expected = shrunk(texels, c.width, c.height, c.outWidth, c.outHeight, up);
        EXPECT_EQ(shrunk(texels, c.width, c.height, c.outWidth, c.outHeight, down), expected) << c.width << " x " << c.height;
        std::vector<Color32> inPlace = texels;
        shrinkInPlace(inPlace, c.width, c.height, c.outWidth, c.outHeight);
        EXPECT_EQ(inPlace, expected) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace eng
