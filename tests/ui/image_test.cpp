/*
 * Checks how a UI image derives its size, drawn rectangle, texture coordinates and material, and
 * how tweens fade its colour. The tests build a small world with one picture under a canvas, set
 * fields or the rectangle, and read back the computed result. The fade test also adds a tween
 * system to that world and advances it by running frames of fixed length.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/canvas.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic_tweens.h"

namespace eng {
namespace {

std::shared_ptr<Sprite> spriteOf(int w, int h, float pixelsPerUnit = 100) {
    return std::make_shared<Sprite>(std::make_shared<Texture>(w, h), Rect{{0, 0}, {float(w), float(h)}},
                                    Vec2{0.5f, 0.5f}, pixelsPerUnit);
}

struct ImageFixture {
    ImageFixture() {
        SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        SceneObject& o = world.createObject("Picture", &canvas);
        o.transform().makeRect();
        image = &o.addComponent<Image>();
    }
    World world;
    Image* image = nullptr;
};

TEST(Images, NativeSizeFollowsSpriteDensity) {
    ImageFixture f;
    // With stretched anchors, sizeDelta is an offset from the parent's size. Native sizing
    // collapses anchorMax onto anchorMin, so sizeDelta becomes the size itself: 256 * 100 / 200 =
    // 128 wide, 64 high.
    f.image->transform().setAnchors({0, 0}, {1, 1});
    f.image->sprite = spriteOf(256, 128, 200);  // twice the reference density: half size
    f.image->setNativeSize();
    EXPECT_EQ(f.image->transform().sizeDelta(), (Vec2{128, 64}));
    EXPECT_EQ(f.image->transform().anchorMax(), (Vec2{0, 0}));
    EXPECT_EQ(f.image->transform().rect().size, (Vec2{128, 64}));
}

TEST(Images, PreserveAspectFitsInsideTheRectangle) {
    ImageFixture f;
    f.image->transform().setSizeDelta({400, 100});
    f.image->sprite = spriteOf(200, 200);
    EXPECT_EQ(f.image->drawRect().size, (Vec2{400, 100}));
    f.image->preserveAspect = true;
    // The scale is the smaller of 400 / 200 and 100 / 200, so 0.5, and the square sits in the
    // middle.
    const Rect r = f.image->drawRect();
    EXPECT_EQ(r.size, (Vec2{100, 100}));
    EXPECT_EQ(r.min, (Vec2{-50, -50}));
}

// A covering picture fills the rectangle and trims its longer side evenly;
// a sprite cut from an atlas is trimmed inside its own part of the texture.
TEST(Images, CoverAspectFillsTheRectangleAndTrimsTheOverflow) {
    ImageFixture f;
    f.image->sprite = spriteOf(200, 100);
    f.image->transform().setSizeDelta({100, 100});
    EXPECT_EQ(f.image->drawUvRect().size, (Vec2{1, 1})) << "off: the whole picture, squeezed";
    f.image->coverAspect = true;
    EXPECT_EQ(f.image->drawRect().size, (Vec2{100, 100}));
    // The sprite is 2 to 1 and the rectangle square, so half the width shows: u from 0.25 to 0.75.
    EXPECT_EQ(f.image->drawUvRect().min, (Vec2{0.25f, 0}));
    EXPECT_EQ(f.image->drawUvRect().size, (Vec2{0.5f, 1}));
    f.image->transform().setSizeDelta({800, 100});
    // Now the rectangle is the wider one, 8 to 1 against 2 to 1, so a quarter of the height shows,
    // from (1 - 0.25) / 2 = 0.375.
    EXPECT_EQ(f.image->drawUvRect().min, (Vec2{0, 0.375f}));
    EXPECT_EQ(f.image->drawUvRect().size, (Vec2{1, 0.25f}));

    f.image->sprite = std::make_shared<Sprite>(std::make_shared<Texture>(400, 100), Rect{{200, 0}, {200, 100}});
    f.image->transform().setSizeDelta({100, 100});
    // The sprite covers u from 0.5 to 1. Half of that is kept and a quarter trimmed on each side:
    // 0.5 + 0.125 = 0.625.
    EXPECT_EQ(f.image->drawUvRect().min, (Vec2{0.625f, 0}));
    EXPECT_EQ(f.image->drawUvRect().size, (Vec2{0.25f, 1}));
}

// Corners keep the sprite's native size (its density against the canvas's),
// whatever the rectangle; in a rectangle too small for two corners they
// shrink to meet in the middle.
TEST(Images, ASlicedImageKeepsItsCornersAtNativeSizeAndStretchesTheRest) {
    struct Case {
        Vec2 size;
        float pixelsPerUnit;
        std::array<float, 4> x, y, u;
    };
    // A border of 20 pixels is 20 units at density 100 and 10 at 200. A height of 30 can't hold
    // two 20s, so each gets 15 and they meet at 0. The u cuts stay at 20 / 80 and 60 / 80, since
    // they depend on the sprite's pixels alone.
    const Case cases[] = {
        {{400, 100}, 100, {-200, -180, 180, 200}, {-50, -30, 30, 50}, {0, 0.25f, 0.75f, 1}},
        {{400, 100}, 200, {-200, -190, 190, 200}, {-50, -40, 40, 50}, {0, 0.25f, 0.75f, 1}},
        {{400, 30}, 100, {-200, -180, 180, 200}, {-15, 0, 0, 15}, {0, 0.25f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        ImageFixture f;
        f.image->sprite = spriteOf(80, 60, c.pixelsPerUnit);
        f.image->transform().setSizeDelta(c.size);
        EXPECT_FALSE(f.image->slices()) << "not sliced without a border";
        f.image->sliceBorder = 20;
        const auto s = f.image->slices();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->x, c.x) << c.size.y << " at " << c.pixelsPerUnit;
        EXPECT_EQ(s->y, c.y) << c.size.y << " at " << c.pixelsPerUnit;
        EXPECT_EQ(s->u, c.u);
    }
}

TEST(Images, OwnMaterialIsACopyAndCopiesOfTheImageGetTheirOwn) {
    ImageFixture f;
    auto shared = std::make_shared<Material>("mask");
    shared->setFloat("_Progress", 0.25f);
    f.image->sharedMaterial = shared;
    EXPECT_EQ(f.image->renderMaterial(), shared.get());
    // The first material() call makes the image's own copy, which renderMaterial() returns from
    // then on.
    f.image->material().setFloat("_Progress", 0.75f);
    EXPECT_EQ(shared->getFloat("_Progress"), 0.25f);
    EXPECT_EQ(f.image->renderMaterial()->getFloat("_Progress"), 0.75f);

    SceneObject& copy = f.world.instantiate(f.image->object());
    Image* other = copy.component<Image>();
    EXPECT_EQ(other->renderMaterial(), shared.get());  // authored material, no run-time copy
    other->material().setFloat("_Progress", 1);
    EXPECT_EQ(f.image->material().getFloat("_Progress"), 0.75f);
}

TEST(GraphicTweens, FadesReachTheirEndAndDieWithTheGraphic) {
    ImageFixture f;
    auto& tweens = f.world.addSystem<TweenSystem>().tweens();
    f.image->color = {1, 0, 0, 1};
    fadeAlpha(tweens, *f.image, 0, 1).setEase(Ease::Linear);
    fadeColor(tweens, *f.image, {0, 0, 1, 0}, 1).setEase(Ease::Linear).setDelay(2);
    for (int i = 0; i < 5; ++i) f.world.runFrame(0.1f);
    EXPECT_NEAR(f.image->color.a, 0.5f, 1e-4);
    // Red must still be 1: the delayed colour fade may not write before its 2 s are up.
    EXPECT_EQ(f.image->color.r, 1);
    for (int i = 0; i < 5; ++i) f.world.runFrame(0.1f);
    EXPECT_NEAR(f.image->color.a, 0, 1e-5);

    // The colour fade starts at 2 s; its target dies half-way: dropped quietly.
    for (int i = 0; i < 15; ++i) f.world.runFrame(0.1f);
    // 25 frames of 0.1 s make 2.5 s, half-way through the fade.
    EXPECT_NEAR(f.image->color.b, 0.5f, 1e-4);
    f.world.destroyImmediate(f.image->object());
    for (int i = 0; i < 10; ++i) f.world.runFrame(0.1f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace eng
