#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/material.h"
#include "engine/math/quat.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/skeleton/skeleton_loader.h"
#include "engine/skeleton/skeleton_system.h"
#include "tests/window/window_fixture.h"

namespace {

using eng::test::Rgb;
using eng::test::WindowTest;

std::shared_ptr<eng::Sprite> solidSprite(int w, int h, eng::Color32 color) {
    return eng::Sprite::over(std::make_shared<eng::Texture>(w, h, color, "solid"));
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

}  // namespace

TEST_F(WindowTest, RendererIsOpenglAndTheTintLandsInsideTheImageRectangle) {
    EXPECT_EQ(window->rendererName(), "opengl");
    image("Red", {20, 10}, {60, 30}, eng::Color{1, 0, 0, 1});
    image("Half", {120, 10}, {40, 40}, eng::Color{0, 0, 1, 0.5f}).sprite = solidSprite(4, 4, {255, 255, 255, 255});
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 21, 11), kRed)) << at(p, 21, 11);
    EXPECT_TRUE(near(at(p, 78, 38), kRed)) << at(p, 78, 38);
    EXPECT_TRUE(near(at(p, 18, 20), clear()));   // just left of it
    EXPECT_TRUE(near(at(p, 50, 42), clear()));   // just above it
    const Rgb c = clear();
    EXPECT_TRUE(near(at(p, 140, 30), {c.r / 2, c.g / 2, (c.b + 255) / 2}, 4)) << at(p, 140, 30);  // half blended
}

TEST_F(WindowTest, RotationScaleAndKeepAspectMoveTheCorners) {
    // 80 × 20 bar rotated a quarter turn about its centre: it stands upright.
    auto& bar = image("Bar", {60, 40}, {80, 20}, eng::Color{0, 1, 0, 1});
    bar.transform().setPivot({0.5f, 0.5f});
    bar.transform().setAnchoredPosition({100, 50});
    bar.transform().setLocalRotation(eng::Quat::fromEuler({0, 0, 90}));
    // A 40 × 20 picture kept in its aspect inside a 40 × 40 rectangle scaled by 1.5 (60 × 60).
    auto& kept = image("Kept", {0, 0}, {40, 40}, eng::Color{0, 0, 1, 1});
    kept.sprite = solidSprite(40, 20, {255, 255, 255, 255});
    kept.preserveAspect = true;
    kept.transform().setLocalScale({1.5f, 1.5f, 1});
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 100, 85), kGreen)) << at(p, 100, 85);
    EXPECT_TRUE(near(at(p, 100, 15), kGreen));
    EXPECT_TRUE(near(at(p, 75, 50), clear())) << at(p, 75, 50);  // where the unrotated bar would be
    EXPECT_TRUE(near(at(p, 30, 30), kBlue)) << at(p, 30, 30);     // middle band of the kept picture
    EXPECT_TRUE(near(at(p, 30, 10), clear())) << at(p, 30, 10);   // below the band
    EXPECT_TRUE(near(at(p, 58, 40), kBlue)) << at(p, 58, 40);     // scaled out to x = 60
}

TEST_F(WindowTest, LaterSiblingsAndHigherSortingOrdersDrawOnTop) {
    image("Under", {10, 10}, {50, 50}, eng::Color{1, 0, 0, 1});
    image("Over", {30, 30}, {50, 50}, eng::Color{0, 1, 0, 1});
    // A second root canvas earlier in the world would draw below; its order lifts it.
    auto& top = app.world().createObject("TopCanvas");
    top.setSiblingIndex(0);
    top.addComponent<eng::Canvas>().sortingOrder = 5;
    image("Top", {100, 10}, {40, 40}, eng::Color{0, 0, 1, 1}, &top);
    image("Below", {120, 10}, {40, 40}, eng::Color{1, 0, 0, 1});
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 40, 40), kGreen));
    EXPECT_TRUE(near(at(p, 15, 15), kRed));
    EXPECT_TRUE(near(at(p, 130, 30), kBlue)) << at(p, 130, 30);
    EXPECT_TRUE(near(at(p, 150, 30), kRed));
}

TEST_F(WindowTest, TextRendersInEveryScriptWeShow) {
    for (const char* words : {"Privacy Policy", "Żółć Éé", "隐私策略 家長控制"}) {
        app.world().destroyImmediate(*canvas);
        canvas = &app.world().createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        auto& label = placed("Label", {0, 0}, {200, 100}).addComponent<eng::Text>();
        label.text = words;
        label.fontSize = 28;
        label.color = eng::Color{1, 1, 0, 1};
        const auto p = frame();
        int yellow = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (near(at(p, x, y), {255, 255, 0}, 40)) ++yellow;
        EXPECT_GT(yellow, 100) << words;
        EXPECT_TRUE(near(at(p, 2, 2), clear())) << words;  // centred: the corners stay empty
    }
    // Drawing the same label again reuses its texture; a colour fade does too.
    const auto renders = renderer->texts().renders();
    canvas->componentInChildren<eng::Text>()->color = eng::Color{1, 1, 1, 0.5f};
    frame();
    EXPECT_EQ(renderer->texts().renders(), renders);
}

// Every size is rendered from one font face, resized as needed: a label
// keeps the size it asked for, whatever size was rendered before it.
TEST_F(WindowTest, TextsOfDifferentSizesEachKeepTheirOwnSize) {
    eng::TextCache texts(window->renderer());
    const eng::RenderedText small = *texts.get("Ag", 16, 0, eng::LineAlign::Center);
    const eng::RenderedText large = *texts.get("Ag", 48, 0, eng::LineAlign::Center);
    const eng::RenderedText smallAgain = *texts.get("Ag Ag", 16, 0, eng::LineAlign::Center);
    EXPECT_GT(large.height, 2 * small.height);
    EXPECT_EQ(smallAgain.height, small.height);
    EXPECT_GT(smallAgain.width, small.width);
    EXPECT_LT(smallAgain.width, large.width * 2);
}

// A label at a fractional position (centred text, scaled canvases) looks
// exactly like the same label on whole pixels, moved by at most a pixel: no
// glyph row or column is doubled or dropped.
TEST_F(WindowTest, TextAtFractionalPositionsStaysCrisp) {
    auto& label = placed("Label", {10, 20}, {180, 60}).addComponent<eng::Text>();
    label.text = "PARENTAL VAW";
    label.fontSize = 23;
    label.color = eng::Color{1, 1, 1, 1};
    const auto whole = frame();
    for (const eng::Vec2 offset : {eng::Vec2{0.5f, 0.5f}, eng::Vec2{0.25f, 0.75f}, eng::Vec2{0.5f, 0}}) {
        label.transform().setAnchoredPosition(eng::Vec2{10, 20} + offset);
        const auto moved = frame();
        int best = 1 << 30;
        for (int dx = 0; dx <= 1; ++dx)
            for (int dy = 0; dy <= 1; ++dy) {
                int worst = 0;
                for (int y = 20; y < 80; ++y)
                    for (int x = 10; x < 190; ++x) {
                        const Rgb a = at(whole, x, y), b = at(moved, x + dx, y + dy);
                        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    }
                best = std::min(best, worst);
            }
        EXPECT_LE(best, 2) << "offset " << offset.x << ", " << offset.y;
    }
}

TEST_F(WindowTest, AChangedTextureUploadsOnlyItsDirtyRegion) {
    auto texture = std::make_shared<eng::Texture>(64, 64, eng::Color32{255, 0, 0, 255}, "canvas");
    texture->apply();
    image("Picture", {0, 0}, {64, 64}, eng::Color::white()).sprite = eng::Sprite::over(texture);
    auto p = frame();
    EXPECT_TRUE(near(at(p, 40, 10), kRed));
    EXPECT_EQ(renderer->textures().stats().fullUploads, 1u);

    for (int y = 8; y < 12; ++y)
        for (int x = 38; x < 42; ++x) texture->setPixel(x, y, {0, 0, 255, 255});
    p = frame();
    EXPECT_TRUE(near(at(p, 40, 10), kRed));  // not applied yet: not shown
    texture->apply();
    p = frame();
    EXPECT_TRUE(near(at(p, 40, 10), kBlue)) << at(p, 40, 10);
    EXPECT_TRUE(near(at(p, 30, 10), kRed));
    const auto& stats = renderer->textures().stats();
    EXPECT_EQ(stats.fullUploads, 1u);
    EXPECT_EQ(stats.regionUploads, 1u);
    EXPECT_EQ(stats.lastRegion, (eng::PixelRect{38, 8, 4, 4}));
    frame();
    EXPECT_EQ(renderer->textures().stats().regionUploads, 1u);  // nothing new, nothing sent
}

TEST_F(WindowTest, MaterialsCompositeOnlyWhenTheirParametersChange) {
    auto& dirty = image("Piece", {0, 0}, {50, 50}, eng::Color::white());
    dirty.sprite = solidSprite(16, 16, {255, 0, 0, 255});
    auto material = std::make_shared<eng::Material>("dirt");
    material->setTexture("_DustTexFactor", std::make_shared<eng::Texture>(16, 16, eng::Color32{0, 0, 0, 255}));
    material->setColor("_DustColor", eng::Color{0, 0, 1, 1});
    material->setFloat("_DustFactor", 1);
    dirty.sharedMaterial = material;
    auto p = frame();
    EXPECT_TRUE(near(at(p, 25, 25), kBlue)) << at(p, 25, 25);
    frame();
    EXPECT_EQ(renderer->compositor().compositions(), 1u);

    dirty.material().setFloat("_DustFactor", 0);  // the image's own copy: the dust is gone
    p = frame();
    EXPECT_TRUE(near(at(p, 25, 25), kRed)) << at(p, 25, 25);
    EXPECT_EQ(renderer->compositor().compositions(), 2u);
    EXPECT_EQ(material->getFloat("_DustFactor"), 1);
}

TEST_F(WindowTest, ScreenLargerThanTheWorldThoughtIsScaledToFit) {
    // The world still believes in a 100 × 50 screen: everything lands at twice the size.
    image("Red", {10, 10}, {20, 10}, eng::Color{1, 0, 0, 1});
    app.world().setScreenSize({kWidth / 2, kHeight / 2});
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 58, 38), kRed)) << at(p, 58, 38);
    EXPECT_TRUE(near(at(p, 62, 42), clear()));
}

TEST_F(WindowTest, ParticlesAndSkeletonsDrawAtTheirPlaceInTheOrder) {
    app.world().addSystem<eng::ParticleWorldSystem>();
    app.world().addSystem<eng::SkeletonSystem>();
    image("Ground", {0, 0}, {100, 100}, eng::Color{0, 0, 1, 1});
    auto& sparks = placed("Sparks", {50, 50}, {1, 1}).addComponent<eng::ParticleSystem>();
    eng::ParticleSystemDesc desc;
    desc.emissionRate = 0;
    desc.bursts = {{0, 1}};
    desc.lifetime = eng::FloatRange{10};
    desc.startSpeed = eng::FloatRange{0};
    desc.startSize = eng::FloatRange{40};
    desc.startColor = eng::Color{1, 0, 0, 1};
    desc.maxParticles = 1;
    sparks.setDescription(desc);
    sparks.play();

    auto& figure = placed("Figure", {150, 50}, {1, 1}).addComponent<eng::SkeletonComponent>();
    figure.data = eng::parseSkeleton(R"({"name": "figure", "bones": [{"name": "root"}],
        "slots": [{"name": "Body", "bone": "root", "attachment": "body", "color": [0, 1, 0, 1]}],
        "skins": [{"name": "default", "attachments": [
            {"slot": "Body", "name": "body", "image": "no-such-picture.svg", "width": 60, "height": 30}]}],
        "animations": []})", "figure");
    image("Cover", {170, 40}, {30, 20}, eng::Color{0, 0, 1, 1});

    const auto p = frame();
    EXPECT_TRUE(near(at(p, 50, 50), kRed, 8)) << at(p, 50, 50);      // over the ground drawn before it
    EXPECT_TRUE(near(at(p, 90, 90), kBlue));                         // outside the particle
    EXPECT_TRUE(near(at(p, 135, 50), kGreen)) << at(p, 135, 50);     // the skeleton's part, a plain shape
    EXPECT_TRUE(near(at(p, 175, 50), kBlue)) << at(p, 175, 50);      // under the image drawn after it
    EXPECT_TRUE(near(at(p, 150, 75), clear()));
}

TEST_F(WindowTest, SkeletonPartsShowTheirCookedPictures) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("relicvale-cooked-" + std::to_string(::getpid()));
    const fs::path content = root / "content", cooked = root / "build" / "content";
    eng::FramePixels magenta{4, 4, std::vector<std::uint8_t>(64, 255)};
    for (std::size_t i = 1; i < magenta.rgba.size(); i += 4) magenta.rgba[i] = 0;  // no green
    // Writing a picture makes no folders.
    EXPECT_FALSE(eng::writePng(cooked / "characters" / "guide" / "body.png", magenta));
    EXPECT_FALSE(fs::exists(cooked));
    fs::create_directories(cooked / "characters" / "guide");
    ASSERT_TRUE(eng::writePng(cooked / "characters" / "guide" / "body.png", magenta));
    renderer->setCookedContent(content, cooked);

    app.world().addSystem<eng::SkeletonSystem>();
    auto parsed = eng::parseSkeleton(R"({"name": "guide", "bones": [{"name": "root"}],
        "slots": [{"name": "Body", "bone": "root", "attachment": "body"}],
        "skins": [{"name": "default", "attachments": [
            {"slot": "Body", "name": "body", "image": "body.svg", "width": 60, "height": 30}]}],
        "animations": []})", "guide");
    auto data = std::make_shared<eng::SkeletonData>(*parsed);
    data->imageFolder = content / "characters" / "guide";
    placed("Guide", {100, 50}, {1, 1}).addComponent<eng::SkeletonComponent>().data = data;
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 100, 50), {255, 0, 255})) << at(p, 100, 50);
    fs::remove_all(root);
}

TEST_F(WindowTest, ARubbedMaskUploadsOnlyTheCompositeRectangleItChanged) {
    auto& piece = image("Piece", {0, 0}, {64, 64}, eng::Color::white());
    piece.sprite = solidSprite(64, 64, {255, 0, 0, 255});
    auto mask = piece.sprite->texture()->copy();
    mask->apply();
    piece.setOwnMaterial(std::make_shared<eng::Material>("dirt"));
    piece.material().setFloat("_DustFactor", 1);
    piece.material().setColor("_DustColor", eng::Color{0, 0, 1, 1});
    piece.material().setTexture("_DustTexFactor", mask);
    auto p = frame();
    EXPECT_TRUE(near(at(p, 40, 10), kBlue));
    const auto before = renderer->textures().stats();

    for (int y = 8; y < 12; ++y)
        for (int x = 38; x < 42; ++x) mask->setPixel(x, y, {0, 0, 0, 0});
    mask->apply();
    p = frame();
    EXPECT_TRUE(near(at(p, 40, 10), kRed)) << at(p, 40, 10);
    EXPECT_TRUE(near(at(p, 30, 10), kBlue));
    const auto& stats = renderer->textures().stats();
    EXPECT_EQ(stats.fullUploads, before.fullUploads);
    EXPECT_EQ(stats.regionUploads, before.regionUploads + 1);
    EXPECT_EQ(stats.lastRegion, (eng::PixelRect{38, 8, 4, 4}));
}

TEST_F(WindowTest, AStillFrameIsNotSentAgainAndAnyVisibleChangeIs) {
    renderer->setSkipUnchanged(true);
    auto& box = image("Box", {20, 10}, {60, 30}, eng::Color{1, 0, 0, 1});
    app.runFrame();
    EXPECT_TRUE(renderer->draw(app.world()));   // the first frame always goes out
    app.runFrame();
    EXPECT_FALSE(renderer->draw(app.world()));  // nothing moved
    box.color = eng::Color{0, 1, 0, 1};
    app.runFrame();
    EXPECT_TRUE(renderer->draw(app.world()));
    box.transform().setAnchoredPosition({21, 10});
    app.runFrame();
    EXPECT_TRUE(renderer->draw(app.world()));
    app.runFrame();
    EXPECT_FALSE(renderer->draw(app.world()));
    renderer->invalidate();  // e.g. the window was exposed
    EXPECT_TRUE(renderer->draw(app.world()));
    EXPECT_TRUE(near(at(window->readPixels(), 40, 20), kGreen));
}

TEST_F(WindowTest, DecodedPicturesDropTheirCpuCopyAfterUploadAndOpaqueOnesStillFade) {
    // A deferred picture, as the asset library makes them: opaque blue.
    int decodes = 0;
    auto picture = eng::Texture::deferred(8, 8, [&decodes](int w, int h) {
        ++decodes;
        return std::optional(std::vector<eng::Color32>(static_cast<std::size_t>(w * h), eng::Color32{0, 0, 255, 255}));
    });
    auto& backdrop = image("Backdrop", {0, 0}, {100, 100}, eng::Color::white());
    backdrop.sprite = eng::Sprite::over(picture);
    auto p = frame();
    EXPECT_TRUE(near(at(p, 50, 50), kBlue));
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(picture->opaque());
    EXPECT_FALSE(picture->hasCpuCopy());  // on the GPU only now
    EXPECT_EQ(picture->cpuBytes(), 0u) << "and its memory is given back";
    backdrop.color = eng::Color{1, 1, 1, 0.5f};
    p = frame();
    const Rgb c = clear();
    EXPECT_TRUE(near(at(p, 50, 50), {c.r / 2, c.g / 2, (c.b + 255) / 2}, 4)) << at(p, 50, 50);  // faded: blended
    EXPECT_EQ(decodes, 1);  // drawing again needs no texels
}

TEST_F(WindowTest, PicturesOfAHiddenScreenGiveUpTheirCopyAndDecodeAgainWhenShown) {
    int decodes = 0;
    auto picture = eng::Texture::deferred(8, 8, [&decodes](int w, int h) {
        ++decodes;
        return std::optional(std::vector<eng::Color32>(static_cast<std::size_t>(w * h), eng::Color32{0, 0, 255, 255}));
    });
    auto& backdrop = image("Backdrop", {0, 0}, {100, 100}, eng::Color::white());
    backdrop.sprite = eng::Sprite::over(picture);
    auto& mask = image("Mask", {120, 0}, {40, 40}, eng::Color::white());
    mask.sprite = solidSprite(4, 4, {255, 0, 0, 255});  // made in code: nothing to decode it again from
    frame();
    ASSERT_EQ(renderer->textures().size(), 2u);
    backdrop.object().setActive(false);
    mask.object().setActive(false);
    for (std::uint64_t i = 1; i < eng::GpuTextures::kIdleFrames; ++i) frame();
    EXPECT_EQ(renderer->textures().size(), 2u) << "a short absence keeps both";
    frame();
    EXPECT_EQ(renderer->textures().size(), 1u) << "the picture's copy is gone, the code-made texture's stays";
    backdrop.object().setActive(true);
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 50, 50), kBlue));
    EXPECT_EQ(decodes, 2);
    EXPECT_FALSE(picture->hasCpuCopy());
}

// A long landscape scrolls past the window: its pictures beyond the window's
// edges are neither decoded nor uploaded until they move into view, and one
// that reaches in by a few pixels is drawn.
TEST_F(WindowTest, PicturesWhollyOutsideTheWindowAreNotDecodedUntilTheyComeIntoView) {
    std::vector<int> decodes(4, 0);
    std::vector<eng::Image*> strip;
    for (int i = 0; i < 4; ++i) {
        auto picture = eng::Texture::deferred(8, 8, [&decodes, i](int w, int h) {
            ++decodes[static_cast<std::size_t>(i)];
            return std::optional(std::vector<eng::Color32>(static_cast<std::size_t>(w * h), eng::Color32{0, 0, 255, 255}));
        });
        auto& part = image("Part" + std::to_string(i), {float(i * (kWidth + 10)), 0}, {float(kWidth), float(kHeight)}, eng::Color::white());
        part.sprite = eng::Sprite::over(picture);
        strip.push_back(&part);
    }
    auto p = frame();
    EXPECT_TRUE(near(at(p, 100, 50), kBlue));
    EXPECT_EQ(decodes, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_GT(renderer->lastFrame().culled, 0);
    for (eng::Image* part : strip) part->transform().setAnchoredPosition(part->transform().anchoredPosition() - eng::Vec2{13, 0});
    p = frame();
    EXPECT_EQ(decodes, (std::vector<int>{1, 1, 0, 0})) << "the second reaches 3 pixels in, the others stay out";
    EXPECT_TRUE(near(at(p, kWidth - 1, 50), kBlue));
}

// A screen left open under an opaque one that covers the window is not
// drawn, and a picture on it is not decoded; a backdrop that is faded, or
// leaves a pixel of the window uncovered, hides nothing.
TEST_F(WindowTest, PicturesUnderAnOpaqueBackdropOverTheWholeWindowAreNotDrawn) {
    int decodes = 0;
    auto& under = image("Under", {20, 20}, {40, 40}, eng::Color::white());
    auto& backdrop = image("Backdrop", {0, 0}, {float(kWidth), float(kHeight)}, eng::Color::white());
    backdrop.sprite = eng::Sprite::over(eng::Texture::deferred(8, 8, [](int w, int h) {
        return std::optional(std::vector<eng::Color32>(static_cast<std::size_t>(w * h), eng::Color32{0, 255, 0, 255}));
    }));
    frame();  // the backdrop's picture decodes: from now on it is known opaque
    under.sprite = eng::Sprite::over(eng::Texture::deferred(8, 8, [&decodes](int w, int h) {
        ++decodes;
        return std::optional(std::vector<eng::Color32>(static_cast<std::size_t>(w * h), eng::Color32{255, 0, 0, 255}));
    }));
    auto p = frame();
    EXPECT_TRUE(near(at(p, 40, 40), kGreen));
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(renderer->lastFrame().hidden, 1);

    struct Case {
        const char* what;
        eng::Vec2 at;
        float alpha;
    };
    for (const Case& c : {Case{"faded", {0, 0}, 0.5f}, Case{"a pixel short", {1, 0}, 1.0f}}) {
        backdrop.transform().setAnchoredPosition(c.at);
        backdrop.color.a = c.alpha;
        frame();
        EXPECT_EQ(renderer->lastFrame().hidden, 0) << c.what;
        EXPECT_EQ(decodes, 1) << c.what;
    }
}

// A new screen's pictures going up first drop the copies of a hidden
// screen's pictures (beyond a small budget), oldest first; a picture the new
// frame still draws, even after the new ones, keeps its copy.
TEST_F(WindowTest, ANewScreensPicturesMakeRoomByDroppingAHiddenScreensCopies) {
    int decodes = 0;
    auto picture = [&decodes](eng::Color32 c) {  // 1 MiB each on the GPU
        return eng::Texture::deferred(512, 512, [c, &decodes](int w, int h) {
            ++decodes;
            return std::optional(std::vector<eng::Color32>(static_cast<std::size_t>(w * h), c));
        });
    };
    auto& oldScreen = image("Old", {0, 0}, {200, 100}, eng::Color::white());
    std::vector<eng::Image*> old;
    for (int i = 0; i < 4; ++i) {
        // Drawn whole (1 MiB each), reaching over the window.
        auto& part = image("OldPart" + std::to_string(i), {float(i * 40 - 400), -400}, {512, 512}, eng::Color::white(), &oldScreen.object());
        part.sprite = eng::Sprite::over(picture({255, 0, 0, 255}));
        old.push_back(&part);
    }
    auto& newScreen = image("New", {0, 0}, {200, 100}, eng::Color::white());
    auto& fresh = image("Fresh", {0, 0}, {100, 100}, eng::Color::white(), &newScreen.object());
    fresh.sprite = eng::Sprite::over(picture({0, 0, 255, 255}));
    auto& kept = image("Kept", {150, 50}, {512, 512}, eng::Color::white(), &newScreen.object());
    kept.sprite = old[3]->sprite;  // the same picture as the old screen's last part, drawn after the fresh one
    newScreen.object().setActive(false);
    frame();
    const std::size_t before = renderer->textures().size();
    ASSERT_EQ(decodes, 4);
    oldScreen.object().setActive(false);
    newScreen.object().setActive(true);
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 50, 50), kBlue));
    EXPECT_TRUE(near(at(p, 170, 70), kRed)) << "the picture both screens draw";
    EXPECT_EQ(decodes, 5) << "only the new picture decoded: the shared one was not dropped and made again";
    EXPECT_EQ(renderer->textures().size(), before + 1 - 1) << "the oldest hidden copy dropped (two stay within the budget), the one still drawn kept";
}

// People's runs draw a frame that changed in a small part only there, over the
// frame before (or, where frames do not stay in the buffer, draw an unchanging
// start of the frame once and copy it later): what shows must be the same as
// drawing everything, and a change under the moving part must show at once.
TEST_F(WindowTest, AStillBackdropUnderAMovingPartShowsRightFrameAfterFrame) {
    renderer->setSkipUnchanged(true);
    auto& backdrop = image("Backdrop", {0, 0}, {200, 100}, eng::Color{0, 0, 1, 1});
    backdrop.sprite = solidSprite(4, 4, {255, 255, 255, 255});  // a batch of its own, under the mover's
    auto& mover = image("Mover", {10, 10}, {20, 20}, eng::Color{1, 0, 0, 1});
    for (int x = 10; x <= 60; x += 10) {
        mover.transform().setAnchoredPosition({float(x), 10});
        const auto p = frame();
        EXPECT_TRUE(near(at(p, x + 5, 15), kRed)) << "frame with the mover at " << x;
        EXPECT_TRUE(near(at(p, x - 5, 15), kBlue)) << "behind the mover at " << x;
        EXPECT_TRUE(near(at(p, 150, 80), kBlue));
    }
    backdrop.color = eng::Color{0, 1, 0, 1};
    mover.transform().setAnchoredPosition({80, 10});
    auto p = frame();
    EXPECT_TRUE(near(at(p, 150, 80), kGreen)) << at(p, 150, 80);
    EXPECT_TRUE(near(at(p, 85, 15), kRed));
    EXPECT_TRUE(near(at(p, 55, 15), kGreen)) << "where the mover was";
    renderer->invalidate();
    p = frame();
    EXPECT_TRUE(near(at(p, 150, 80), kGreen));
    // Where frames stay in the buffer (this machine's drivers), the moves were
    // drawn only where the mover was and went.
    if (renderer->previousFrameKept()) {
        EXPECT_GE(renderer->partialFrames(), 4);
    }
}

namespace {

// A picture from a file drawn at a quarter of its size goes up at a quarter,
// averaged (its left half red, its right half blue, a transparent top row
// that must not darken the colours below); growing it goes up at half size,
// two thirds, and whole when drawn large.
TEST_F(WindowTest, APictureDrawnSmallGoesUpAtItsShownSizeAndWholeWhenDrawnLarge) {
    auto texels = [](int w, int h) {
        std::vector<eng::Color32> t(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t[static_cast<std::size_t>(y * w + x)] =
                    y == h - 1 ? eng::Color32{0, 0, 0, 0} : x < w / 2 ? eng::Color32{255, 0, 0, 255} : eng::Color32{0, 0, 255, 255};
        return std::optional(t);
    };
    auto picture = eng::Texture::deferred(160, 80, texels, "picture");
    auto& shown = image("Picture", {0, 0}, {40, 20}, eng::Color::white());
    shown.sprite = eng::Sprite::over(picture);
    const auto before = renderer->textures().stats().fullUploads;
    auto p = frame();
    EXPECT_TRUE(near(at(p, 8, 8), kRed, 6)) << at(p, 8, 8);
    EXPECT_TRUE(near(at(p, 32, 8), kBlue, 6)) << at(p, 32, 8);
    EXPECT_EQ(renderer->textures().stats().fullUploads, before + 1);
    EXPECT_EQ(renderer->textures().bytes(), std::size_t(40 * 20 * 4)) << "a quarter of each side";
    frame();
    EXPECT_EQ(renderer->textures().stats().fullUploads, before + 1) << "small still: the quarter copy stays";

    // A little larger (a bounce) it keeps its copy; growing on (a picture
    // popping in), it goes up at the size drawn, and whole at the end.
    struct Step {
        eng::Vec2 size;
        std::uint64_t uploads;  // since the start
        const char* what;
    };
    for (const Step& step : {Step{{48, 24}, 1, "a fifth larger: the quarter copy serves"},
                             Step{{80, 40}, 2, "grown to half: up at half"},
                             Step{{96, 48}, 2, "a fifth larger: the halved copy serves"},
                             Step{{106, 53}, 3, "grown to two thirds: up at two thirds"},
                             Step{{160, 80}, 4, "drawn whole size: up whole"}}) {
        shown.transform().setSizeDelta(step.size);
        p = frame();
        EXPECT_EQ(renderer->textures().stats().fullUploads, before + step.uploads) << step.what;
    }
    EXPECT_TRUE(near(at(p, 20, 40), kRed));
    EXPECT_TRUE(near(at(p, 140, 40), kBlue));
    shown.transform().setSizeDelta({40, 20});
    frame();
    EXPECT_EQ(renderer->textures().stats().fullUploads, before + 4) << "small again: the whole copy stays, nothing decodes again";
}

// A picture made for the full-size screen goes up at the size it is shown
// at in a smaller window: at two thirds in one two thirds the size, at three
// quarters when a little larger, with its colours unchanged.
TEST_F(WindowTest, APictureShownAtTwoThirdsOrThreeQuartersGoesUpAtThatSize) {
    auto halves = [](int w, int h) {
        std::vector<eng::Color32> t(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t[static_cast<std::size_t>(y * w + x)] = x < w / 2 ? eng::Color32{255, 0, 0, 255} : eng::Color32{0, 0, 255, 128};
        return std::optional(t);
    };
    auto& twoThirds = image("TwoThirds", {0, 0}, {80, 40}, eng::Color::white());
    twoThirds.sprite = eng::Sprite::over(eng::Texture::deferred(120, 60, halves, "picture"));
    auto& threeQuarters = image("ThreeQuarters", {100, 0}, {90, 45}, eng::Color::white());
    threeQuarters.sprite = eng::Sprite::over(eng::Texture::deferred(120, 60, halves, "picture"));
    const auto before = renderer->textures().stats().fullUploads;
    const auto p = frame();
    EXPECT_EQ(renderer->textures().stats().fullUploads, before + 2);
    EXPECT_EQ(renderer->textures().bytes(), std::size_t(80 * 40 + 90 * 45) * 4);
    EXPECT_TRUE(near(at(p, 10, 20), kRed, 6)) << at(p, 10, 20);
    const Rgb c = clear();
    EXPECT_TRUE(near(at(p, 70, 20), {c.r / 2, c.g / 2, (c.b + 255) / 2}, 6)) << at(p, 70, 20) << ": half-transparent blue stays so";
    EXPECT_TRUE(near(at(p, 110, 20), kRed, 6)) << at(p, 110, 20);
    twoThirds.transform().setSizeDelta({120, 60});
    frame();
    EXPECT_EQ(renderer->textures().stats().fullUploads, before + 3) << "drawn whole size: up whole";
    EXPECT_EQ(renderer->textures().bytes(), std::size_t(120 * 60 + 90 * 45) * 4);
}

// A framed panel from a small picture: corners and frame keep their width
// however large the panel, the middle fills it.
TEST_F(WindowTest, ASlicedPanelKeepsItsFrameAndFillsTheMiddle) {
    constexpr int kSize = 12, kBorder = 3;
    auto picture = std::make_shared<eng::Texture>(kSize, kSize, eng::Color32{0, 0, 255, 255}, "panel");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool edgeX = x < kBorder || x >= kSize - kBorder, edgeY = y < kBorder || y >= kSize - kBorder;
            if (edgeX && edgeY) picture->setPixel(x, y, {0, 255, 0, 255});
            else if (edgeX || edgeY) picture->setPixel(x, y, {255, 0, 0, 255});
        }
    auto& panel = image("Panel", {20, 10}, {160, 80}, eng::Color::white());
    panel.sprite = eng::Sprite::over(picture);
    panel.sliceBorder = kBorder;
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 21, 11), kGreen)) << at(p, 21, 11);
    EXPECT_TRUE(near(at(p, 178, 88), kGreen)) << at(p, 178, 88);
    EXPECT_TRUE(near(at(p, 21, 50), kRed)) << at(p, 21, 50) << ": the left edge stays 3 pixels wide";
    EXPECT_TRUE(near(at(p, 100, 88), kRed)) << at(p, 100, 88);
    EXPECT_TRUE(near(at(p, 26, 50), kBlue)) << at(p, 26, 50);
    EXPECT_TRUE(near(at(p, 100, 50), kBlue)) << at(p, 100, 50);
}

// A picture going up whole straight from a decoder that reads it row by row
// (top row first, as a file holds it) is never decoded whole; one whose rows
// stop half way shows nothing.
TEST_F(WindowTest, APictureReadRowByRowGoesUpWholeWithoutAWholeCopy) {
    constexpr int kW = 40, kH = 70;  // more than two bands of rows
    int wholeDecodes = 0;
    auto rowsOf = [](int stopAfter) {
        return [stopAfter](int w, int h, const eng::TexelRow& take) {
            std::vector<eng::Color32> row(static_cast<std::size_t>(w));
            for (int y = h - 1; y >= 0; --y) {
                if (h - 1 - y == stopAfter) return false;
                std::fill(row.begin(), row.end(), y >= h / 2 ? eng::Color32{255, 0, 0, 255} : eng::Color32{0, 0, 255, 255});
                take(y, row.data());
            }
            return true;
        };
    };
    auto whole = [&wholeDecodes](int, int) {
        ++wholeDecodes;
        return std::optional<std::vector<eng::Color32>>();
    };
    auto streamed = eng::Texture::deferred(kW, kH, whole, "streamed", rowsOf(-1));
    auto& shown = image("Streamed", {0, 0}, {float(kW), float(kH)}, eng::Color::white());
    shown.sprite = eng::Sprite::over(streamed);
    const auto p = frame();
    EXPECT_TRUE(near(at(p, 20, 60), kRed)) << at(p, 20, 60);
    EXPECT_TRUE(near(at(p, 20, 10), kBlue)) << at(p, 20, 10);
    EXPECT_EQ(wholeDecodes, 0);
    EXPECT_FALSE(streamed->hasCpuCopy());
    EXPECT_TRUE(streamed->opaque());

    auto cut = eng::Texture::deferred(kW, kH, whole, "cut", rowsOf(kH / 2));
    auto& broken = image("Cut", {100, 0}, {float(kW), float(kH)}, eng::Color::white());
    broken.sprite = eng::Sprite::over(cut);
    const auto q = frame();
    EXPECT_TRUE(near(at(q, 120, 60), clear())) << at(q, 120, 60) << ": half a picture is not shown";
    EXPECT_EQ(cut->width(), 0) << "empty from now on";
}

}  // namespace
