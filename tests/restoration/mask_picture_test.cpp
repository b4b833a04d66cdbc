/*
 * Checks the rubbing mask at texel level, without a renderer. MaskPicture rubs on a copy of the
 * image's picture: Init makes the copy, RubAt clears a disc in it, CleanPercentage compares the
 * cleared share with a threshold, and ReInit starts a fresh copy for the next layer. LiteralMask
 * repeats the rubbing and counting by brute force, and the random test compares the two after each
 * step; the other tests pin single rules such as the strict threshold, the order of layers and the
 * handling of unusable input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/restoration/mask_picture.h"

namespace {

using rv::MaskPicture;
using EMask = MaskPicture::EMask;

// A picture with a share of fully transparent texels, the rest of random colour and alpha.
std::shared_ptr<eng::Texture> randomPicture(int w, int h, std::mt19937& rng, float transparentShare) {
    auto t = std::make_shared<eng::Texture>(w, h, eng::Color32{}, "piece");
    std::uniform_real_distribution<float> share(0, 1);
    // Alpha of visible texels starts at 1, because a texel with alpha 0 counts as cleared.
    std::uniform_int_distribution<int> byte(0, 255), alpha(1, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool clear = share(rng) < transparentShare;
            // Values in braces are evaluated left to right, so one seed makes the same draws in
            // the same order each time.
            t->setPixel(x, y, {std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng)),
                               std::uint8_t(clear ? 0 : alpha(rng))});
        }
    t->apply();
    return t;
}

// A factor of 1 means that the layer is present; the auto-active test passes rock 0 and expects
// that layer to be skipped.
std::shared_ptr<eng::Material> dirtMaterial(float dust = 1, float rock = 1, float dirty = 1) {
    auto m = std::make_shared<eng::Material>("dirt", "dirt");
    m->setFloat("_DustFactor", dust);
    m->setFloat("_RockFactor", rock);
    m->setFloat("_DirtyFactor", dirty);
    return m;
}

// What the mask must do, written the slow way: every offset of the square is
// tested, every texel of the copy is counted.
struct LiteralMask {
    std::vector<eng::Color32> texels;
    int w = 0, h = 0;

    void reset(const eng::Texture& picture) {
        texels.assign(picture.texels().begin(), picture.texels().end());
        w = picture.width();
        h = picture.height();
    }
    // The centre is in picture coordinates with (0, 0) in the middle. Offsets run from -r up to
    // but not including r in steps of 1. For r = 3 at (-32, 0) on 64 x 64, dx is -3 to 2 and the
    // columns come out as -3 to 2, of which 0 to 2 are kept; the rows are 29 to 34.
    void stamp(float cx, float cy, float r) {
        for (float dx = -r; dx < r; dx += 1)
            for (float dy = -r; dy < r; dy += 1) {
                if (!(dx * dx + dy * dy <= r * r)) continue;
                // The cast cuts towards zero, so a value between -1 and 0 still lands in column 0
                // instead of being rejected.
                const int column = static_cast<int>(cx + dx + static_cast<float>(w) / 2);
                const int row = static_cast<int>(cy + dy + static_cast<float>(h) / 2);
                if (column < 0 || row < 0 || column >= w || row >= h) continue;
                texels[static_cast<std::size_t>(row) * w + column] = {0, 0, 0, 0};
            }
    }
    std::int64_t cleared() const {
        std::int64_t n = 0;
        for (const auto& t : texels) n += t.a <= 0 ? 1 : 0;
        return n;
    }
    // Strictly greater: with 40 of 100 texels cleared, 0.4 gives false and 0.39 true.
    bool clean(float percentage) const {
        const std::int64_t kept = static_cast<std::int64_t>(texels.size()) - cleared();
        return static_cast<float>(cleared()) / static_cast<float>(cleared() + kept) > percentage;
    }
};

struct Piece {
    eng::World world;
    eng::Image* image = nullptr;
    MaskPicture* mask = nullptr;

    // Leaves Init to the test, so that the brush size can be set first and the mask finds the
    // image, material and _autoActive already in place.
    Piece(std::shared_ptr<eng::Texture> picture, std::shared_ptr<eng::Material> material, bool autoActive = false) {
        eng::SceneObject& o = world.createObject("Piece");
        o.transform().makeRect();
        image = &o.addComponent<eng::Image>();
        if (picture) image->sprite = eng::Sprite::over(std::move(picture));
        mask = &o.addComponent<MaskPicture>();
        mask->_material = std::move(material);
        mask->_autoActive = autoActive;
    }
};

TEST(MaskPicture, CountingMatchesALiteralRecountOverRandomStrokes) {
    // With 0.3 and 0.5 the only offset is (-r, -r), which lies outside the circle, so nothing is
    // cleared; with 1, three offsets pass.
    const float radii[] = {0.3f, 0.5f, 1, 1.5f, 2.3f, 5, 12.7f, 33.3f, 40};
    constexpr int kRadii = static_cast<int>(std::size(radii));
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> side(1, 70);
        const int w = side(rng), h = side(rng);
        auto picture = randomPicture(w, h, rng, std::uniform_real_distribution<float>(0, 0.6f)(rng));
        const bool withMaterial = seed % 2 == 0;
        // Each fourth seed is also even, so auto-active masks here always have a material.
        const bool autoActive = seed % 4 == 0;
        Piece piece(picture, withMaterial ? dirtMaterial() : nullptr, autoActive);
        MaskPicture& mask = *piece.mask;
        mask.SetBrushSize(radii[seed % kRadii]);
        mask.Init();
        ASSERT_TRUE(mask.IsActive());
        LiteralMask literal;
        literal.reset(*picture);
        const std::string where = "seed " + std::to_string(seed) + ", " + std::to_string(w) + "x" + std::to_string(h);

        std::uniform_real_distribution<float> unit(0, 1);
        for (int step = 0; step < 250; ++step) {
            const float pick = unit(rng);
            const auto before = mask.CopyTexture();
            if (pick < 0.7f) {
                const float r = radii[std::uniform_int_distribution<int>(0, kRadii - 1)(rng)];
                // Reaches 3 beyond the point where the disc leaves the longer side, so strokes can
                // cross the edge or miss the picture.
                const float reach = std::max(w, h) / 2.0f + r + 3;
                const float cx = (unit(rng) * 2 - 1) * reach, cy = (unit(rng) * 2 - 1) * reach;
                mask.SetBrushSize(r);
                // Both sides skip the stroke while the mask is inactive, so they stay comparable.
                if (mask.IsActive()) {
                    mask.RubAt({cx, cy});
                    literal.stamp(cx, cy, r);
                }
            } else if (pick < 0.8f) {
                mask.ReInit();
            } else {
                // Thresholds around the current share, the share itself included.
                const float share = static_cast<float>(literal.cleared()) / static_cast<float>(w * h);
                // share comes from the same float division as in LiteralMask::clean, so p = share
                // tests equality exactly, where the answer must be false.
                const float p = unit(rng) < 0.3f ? share : std::clamp(share + (unit(rng) - 0.5f) * 0.2f, 0.0f, 1.0f);
                // Read before CleanPercentage, which can start the next layer on an auto-active
                // mask.
                const EMask layer = mask.CurrentLayer();
                bool expected = literal.clean(p);
                // An auto-active mask that is clean re-arms itself and answers true only once the
                // layers are finished.
                if (expected && autoActive) expected = withMaterial && layer == EMask::Finished;
                EXPECT_EQ(mask.CleanPercentage(p), expected) << where << ", step " << step;
            }
            if (mask.CopyTexture() != before) literal.reset(*picture);  // a fresh copy of the untouched picture
            ASSERT_EQ(mask.ClearedTexels(), literal.cleared()) << where << ", step " << step;
            const auto texels = mask.CopyTexture()->texels();
            ASSERT_TRUE(std::equal(texels.begin(), texels.end(), literal.texels.begin())) << where << ", step " << step;
        }
    }
}

TEST(MaskPicture, TransparentTexelsCountFromTheStartAndTheThresholdIsStrict) {
    // 10 × 10 with the lower 4 rows transparent: a share of exactly 0.4.
    auto picture = std::make_shared<eng::Texture>(10, 10, eng::Color32{200, 150, 100, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) picture->setPixel(x, y, {0, 0, 0, 0});
    Piece piece(picture, nullptr);
    piece.mask->Init();
    EXPECT_EQ(piece.mask->ClearedTexels(), 40);
    EXPECT_FALSE(piece.mask->CleanPercentage(0.4f)) << "equal is not above";
    EXPECT_FALSE(piece.mask->CleanPercentage(piece.mask->NeedCleanPercentage()));
    // This check comes last because passing it switches the mask off.
    EXPECT_TRUE(piece.mask->CleanPercentage(0.39f));
    EXPECT_FALSE(piece.mask->IsActive()) << "a clean mask without _autoActive stops rubbing";
}

TEST(MaskPicture, WithoutAMaterialTheImageShowsTheCopyAndOnlyTheDiscChanges) {
    auto picture = std::make_shared<eng::Texture>(64, 64, eng::Color32{90, 60, 30, 255}, "piece");
    Piece piece(picture, nullptr);
    piece.mask->SetBrushSize(3);
    piece.mask->Init();
    ASSERT_EQ(piece.image->sprite->texture(), piece.mask->CopyTexture());
    // Done before the revision is read, so that changedSince reports the rub alone and not the
    // first full upload.
    piece.mask->CopyTexture()->apply();  // a fresh copy goes up whole, once
    const std::uint64_t revision = piece.mask->CopyTexture()->revision();
    piece.mask->RubAt({-32, 0});  // on the left edge: the disc is cut to the picture
    const auto changed = piece.mask->CopyTexture()->changedSince(revision);
    ASSERT_TRUE(changed.has_value());
    // Columns 0 to 2 and rows 29 to 34, written as x, y, width, height: the disc of radius 3 cut
    // at x = 0.
    EXPECT_EQ(*changed, (eng::PixelRect{0, 29, 3, 6}));
    EXPECT_EQ(piece.mask->CopyTexture()->revision(), revision + 1) << "one upload per rubbed frame";
    EXPECT_EQ(picture->pixel(0, 32).a, 255) << "the picture itself is untouched";
    EXPECT_EQ(piece.mask->CurrentLayer(), EMask::Unknown) << "no material, no layer";

    piece.mask->RubAt({-32, 0});  // the same place again changes nothing
    EXPECT_EQ(piece.mask->CopyTexture()->revision(), revision + 1);
    piece.mask->CleanImmediate();
    piece.mask->ReInit();
    EXPECT_EQ(piece.image->sprite->texture(), piece.mask->CopyTexture()) << "ReInit waits for a layer";
}

TEST(MaskPicture, ThreeLayersComeOffDustRockDirtOneReInitEach) {
    auto picture = std::make_shared<eng::Texture>(8, 8, eng::Color32{255, 255, 255, 255});
    Piece piece(picture, dirtMaterial());
    MaskPicture& mask = *piece.mask;
    // Radius 20 covers the whole 8 x 8 picture from its centre, so one rub clears a layer.
    mask.SetBrushSize(20);
    mask.Init();
    eng::Material& material = piece.image->material();
    EXPECT_EQ(material.getColor("_Color"), piece.image->color);
    const struct {
        EMask layer;
        const char* factor;
        const char* texture;
    } passes[] = {{EMask::Dust, "_DustFactor", "_DustTexFactor"},
                  {EMask::Rock, "_RockFactor", "_RockTexFactor"},
                  {EMask::Dirty, "_DirtyFactor", "_DirtyTexFactor"}};
    for (const auto& pass : passes) {
        ASSERT_TRUE(mask.IsActive()) << pass.factor;
        EXPECT_FALSE(mask.CleanPercentage(mask.NeedCleanPercentage())) << "a fresh copy is not clean";
        mask.RubAt({0, 0});
        EXPECT_EQ(mask.CurrentLayer(), pass.layer);
        EXPECT_EQ(material.getTexture(pass.texture), mask.CopyTexture());
        EXPECT_TRUE(mask.CleanPercentage(mask.NeedCleanPercentage())) << pass.factor;
        EXPECT_EQ(material.getFloat(pass.factor), 0) << pass.factor;
        EXPECT_FALSE(mask.IsActive());
        // This rub falls on an inactive mask and must not disturb what follows; ReInit then arms
        // the mask for the next layer.
        mask.RubAt({0, 0});
        mask.ReInit();
    }
    EXPECT_EQ(mask.CurrentLayer(), EMask::Finished);
    EXPECT_EQ(mask.ClearedTexels(), 0) << "the last ReInit made a fresh copy";
}

TEST(MaskPicture, AutoActiveReArmsAtOnceAndAnswersTrueOnlyWhenFinished) {
    auto picture = std::make_shared<eng::Texture>(8, 8, eng::Color32{255, 255, 255, 255});
    // Rock has factor 0, so the expected order goes from Dust straight to Dirty.
    Piece piece(picture, dirtMaterial(1, 0, 1), true);
    MaskPicture& mask = *piece.mask;
    mask.SetBrushSize(20);
    mask.Init();
    const EMask expected[] = {EMask::Dust, EMask::Dirty, EMask::Finished};
    for (const EMask layer : expected) {
        mask.RubAt({0, 0});
        EXPECT_EQ(mask.CurrentLayer(), layer);
        // The answer is false for Dust and Dirty although the whole copy is cleared; the call
        // itself re-arms the mask, which the next two checks confirm.
        EXPECT_EQ(mask.CleanPercentage(0.5f), layer == EMask::Finished);
        EXPECT_TRUE(mask.IsActive());
        EXPECT_EQ(mask.ClearedTexels(), 0) << "re-armed with a fresh copy";
    }
}

TEST(MaskPicture, CleanImmediateBeforeAnyRubChangesNothing) {
    Piece piece(std::make_shared<eng::Texture>(8, 8, eng::Color32{1, 2, 3, 255}), dirtMaterial());
    piece.mask->Init();
    piece.mask->CleanImmediate();
    EXPECT_EQ(piece.mask->CurrentLayer(), EMask::Unknown);
    for (const char* factor : {"_DustFactor", "_RockFactor", "_DirtyFactor"})
        EXPECT_EQ(piece.image->material().getFloat(factor), 1) << factor;
}

TEST(MaskPicture, BadInputLeavesAMaskThatNeverRubsWithOneLogLine) {
    auto unreadable = std::make_shared<eng::Texture>(8, 8, eng::Color32{1, 2, 3, 255});
    unreadable->setReadable(false);
    auto noParameters = std::make_shared<eng::Material>("dirt");
    // Has the dust factor but lacks the other two, which is enough to make the material unusable.
    noParameters->setFloat("_DustFactor", 1);
    const struct {
        const char* what;
        std::shared_ptr<eng::Texture> picture;
        std::shared_ptr<eng::Material> material;
        bool image;
    } cases[] = {
        {"no image", std::make_shared<eng::Texture>(8, 8), nullptr, false},
        {"no picture", nullptr, nullptr, true},
        {"a picture without pixel access", unreadable, dirtMaterial(), true},
        {"a picture of size 0", std::make_shared<eng::Texture>(0, 0), nullptr, true},
        {"a material without the layer parameters", std::make_shared<eng::Texture>(8, 8), noParameters, true},
    };
    for (const auto& c : cases) {
        eng::World world;
        eng::SceneObject& o = world.createObject("Piece");
        o.transform().makeRect();
        if (c.image) o.addComponent<eng::Image>().sprite = c.picture ? eng::Sprite::over(c.picture) : nullptr;
        MaskPicture& mask = o.addComponent<MaskPicture>();
        mask._material = c.material;
        // Starts before Init and spans the calls up to the count, so repeated use must not log
        // again.
        eng::LogCapture log;
        mask.Init();
        mask.ReInit();
        mask.RubAt({0, 0});
        EXPECT_FALSE(mask.IsActive()) << c.what;
        EXPECT_EQ(mask.CopyTexture(), nullptr) << c.what;
        // A share of cleared texels is at least 0, so with a copy -1 would be passed; false shows
        // that there is none to measure.
        EXPECT_FALSE(mask.CleanPercentage(-1)) << c.what;
        mask.CleanImmediate();
        EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 1u) << c.what;
    }
}

}  // namespace
