/*
 * Checks the compositor that bakes a dirt material's layers over a piece's picture into one
 * texture. The tests call it repeatedly under one owner id and watch which rectangle was redone,
 * whether the same result texture comes back, and how long the input texels stay in memory. Texels
 * changed by a test are followed by apply() before the next composite that should show them. Dust
 * follows its mask: opaque mask texels show the dust colour, transparent ones the picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/material.h"
#include "engine/core/texture.h"
#include "engine/platform/material_compositor.h"

namespace {

using eng::Color32;
using eng::ComponentId;
using eng::MaterialCompositor;
using eng::PixelRect;
using eng::Texture;

constexpr Color32 kPicture{200, 40, 40, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
const ComponentId kOwner = ComponentId::make(3, 1);

std::shared_ptr<Texture> solid(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture>(w, h, c);
    t->apply();
    return t;
}

// Full-strength dust in plain blue, so a result pixel equals kBlue where the mask's alpha is 255
// and keeps the picture's colour where it is 0. A caller that keeps its own pointer to the mask
// can rub dust away later by writing into it.
eng::Material dustOver(std::shared_ptr<Texture> mask) {
    eng::Material m("dirt");
    m.setFloat("_DustFactor", 1);
    m.setColor("_DustColor", eng::Color{0, 0, 1, 1});
    m.setTexture("_DustTexFactor", std::move(mask));
    return m;
}

// The form of std::equal with both ends given also answers false when the lengths differ.
bool sameTexels(const Texture& a, const Texture& b) {
    return std::equal(a.texels().begin(), a.texels().end(), b.texels().begin(), b.texels().end());
}

TEST(MaterialCompositor, NewMaskTexelsRedoOnlyTheirRectangle) {
    auto picture = solid(64, 64, kPicture);
    // The copied picture is opaque throughout, so used as a mask it leaves dust everywhere.
    auto mask = picture->copy();
    mask->apply();
    const eng::Material material = dustOver(mask);
    MaterialCompositor compositor;
    const auto result = compositor.composite(kOwner, material, picture);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(compositor.lastRegion(), (PixelRect{0, 0, 64, 64}));
    EXPECT_EQ(result->pixel(10, 10), kBlue);
    // Takes away the pending upload of the first, full composite; otherwise the later check could
    // not see the small rectangle on its own.
    result->takeUploadRegion();

    // Clears x from 30 to 34 and y from 20 to 24, which is the 5 by 5 rectangle at (30, 20)
    // expected below.
    for (int y = 20; y < 25; ++y)
        for (int x = 30; x < 35; ++x) mask->setPixel(x, y, {0, 0, 0, 0});
    mask->apply();
    EXPECT_EQ(compositor.composite(kOwner, material, picture), result) << "the same texture, updated";
    EXPECT_EQ(compositor.lastRegion(), (PixelRect{30, 20, 5, 5}));
    EXPECT_EQ(result->takeUploadRegion(), (PixelRect{30, 20, 5, 5})) << "only that goes up";
    EXPECT_EQ(result->pixel(32, 22), kPicture) << "rubbed clean";

    MaterialCompositor fresh;
    // A compositor without history has to build the whole picture, so it serves as the reference:
    // updating one rectangle must give identical texels.
    EXPECT_TRUE(sameTexels(*result, *fresh.composite(kOwner, material, picture))) << "same as made whole";
    const auto made = compositor.compositions();
    compositor.composite(kOwner, material, picture);
    EXPECT_EQ(compositor.compositions(), made) << "nothing changed, nothing made";
}

TEST(MaterialCompositor, AReplacedMaskIsNeverTakenForTheOldOne) {
    auto picture = solid(16, 16, kPicture);
    MaterialCompositor compositor;
    eng::Material material = dustOver(solid(16, 16, {0, 0, 0, 255}));
    EXPECT_EQ(compositor.composite(kOwner, material, picture)->pixel(0, 0), kBlue);

    // The old mask dies; a new one of the same size and revision (quite
    // possibly at the same address) takes its slot.
    material.setTexture("_DustTexFactor", nullptr);
    // The new mask is built before this call runs. Without the nullptr step above, the material
    // would still hold the old mask at that moment and its address could not be reused, so the
    // case under test could not arise.
    material.setTexture("_DustTexFactor", solid(16, 16, {0, 0, 0, 0}));
    EXPECT_EQ(compositor.composite(kOwner, material, picture)->pixel(0, 0), kPicture);
}

TEST(MaterialCompositor, DirtLayersShowTheirPictureOnlyOnThePieceAndUntilRubbed) {
    auto picture = solid(8, 4, kPicture);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->setPixel(x, y, {0, 0, 0, 0});  // the left half is not the piece
    picture->apply();
    auto pebbles = solid(2, 2, {100, 100, 100, 255});
    // One texel that differs from the rest makes the repetition of the layer's picture visible.
    pebbles->setPixel(1, 0, {50, 60, 70, 255});
    pebbles->apply();
    eng::Material material("dirt");
    material.setFloat("_RockFactor", 1);
    material.setTexture("_RockTex", pebbles);  // no mask yet: the layer covers the whole piece
    MaterialCompositor compositor;
    auto result = compositor.composite(kOwner, material, picture);
    // With a picture 2 texels wide, x = 1 and x = 5 both fall on the odd texel and x = 4 on a
    // plain one. The transparent result at x = 1 therefore comes from the piece's own alpha
    // holding the dirt back.
    EXPECT_EQ(result->pixel(1, 0), (Color32{0, 0, 0, 0})) << "no dirt beside the piece";
    EXPECT_EQ(result->pixel(4, 0), (Color32{100, 100, 100, 255}));
    EXPECT_EQ(result->pixel(5, 0), (Color32{50, 60, 70, 255})) << "the layer's picture repeats in texels";

    // The factor alone switches the layer off; its texture is still set in the material.
    material.setFloat("_RockFactor", 0);
    result = compositor.composite(kOwner, material, picture);
    EXPECT_EQ(result->pixel(5, 0), kPicture) << "a layer whose factor is 0 is gone";
}

}  // namespace

namespace {

// A level's piece under the dirt material, read from its picture file: the
// compositor holds its texels while the piece is drawn and lets them go once
// the piece has not been drawn for a while (the level was left), so they leave
// memory; a texture written at run time keeps its texels whatever happens.
TEST(MaterialCompositor, InputsFromFilesAreHeldWhileDrawnAndReleasedWhenForgotten) {
    // Counts how often texels are produced from the source. The lambda holds a reference to this
    // counter, so it is declared ahead of the textures that may call the lambda and outlives them.
    int decodes = 0;
    auto fromFile = [&decodes](int w, int h) -> std::optional<std::vector<Color32>> {
        ++decodes;
        return std::vector<Color32>(static_cast<std::size_t>(w * h), kPicture);
    };
    auto piece = Texture::deferred(16, 16, fromFile, "piece");
    auto dust = Texture::deferred(8, 8, fromFile, "dust");
    auto mask = std::make_shared<Texture>(16, 16, Color32{255, 255, 255, 255});
    eng::Material material = dustOver(mask);
    material.setTexture("_DustTex", dust);
    {
        // An inner scope ends the compositor before the textures, so the last checks see them
        // after its holds are gone.
        MaterialCompositor compositor;
        ASSERT_NE(compositor.composite(kOwner, material, piece), nullptr);
        EXPECT_TRUE(piece->keepsCpuCopy());
        // While the compositor holds the texture, this request leaves the texels in place; the
        // next composite can read them without decoding again.
        piece->releaseCpuCopy();  // an upload elsewhere does not take the texels away
        EXPECT_TRUE(piece->hasCpuCopy());
        for (int frame = 0; frame < 60; ++frame) {
            compositor.composite(kOwner, material, piece);
            compositor.endFrame();
        }
        EXPECT_TRUE(piece->hasCpuCopy() && dust->hasCpuCopy()) << "drawn every frame";
        // One decode for each of the two textures made by fromFile; sixty more frames of drawing
        // add none.
        EXPECT_EQ(decodes, 2);
        // endFrame() without a composite stands for frames in which the piece is not drawn, and
        // 200 of them are enough for the holds to lapse.
        for (int frame = 0; frame < 200; ++frame) compositor.endFrame();
        EXPECT_FALSE(piece->hasCpuCopy()) << "not drawn for a while: released";
        EXPECT_EQ(piece->cpuBytes(), 0u);
        EXPECT_FALSE(dust->hasCpuCopy());
        EXPECT_FALSE(piece->keepsCpuCopy());
        EXPECT_TRUE(mask->hasCpuCopy()) << "made in code: nothing to decode it from";

        ASSERT_NE(compositor.composite(kOwner, material, piece), nullptr);  // the level again
        // Both released textures have to be decoded again, 2 + 2 = 4. The mask never goes through
        // fromFile and is not counted.
        EXPECT_EQ(decodes, 4);
        // From here on the texels differ from what decoding would give back, so releasing them
        // would lose the blue pixel. That is why the compositor's end frees the texels of dust but
        // not those of piece.
        EXPECT_TRUE(piece->setPixel(0, 0, kBlue));  // written at run time
    }
    EXPECT_TRUE(piece->hasCpuCopy()) << "a written texture never loses its texels";
    EXPECT_EQ(piece->pixel(0, 0), kBlue);
    EXPECT_FALSE(dust->hasCpuCopy()) << "the compositor's end lets its holds go";
}

}  // namespace
