/*
 * Renders a bowl picture covered by the dirt material, rubs parts of its mask away and checks
 * colours in the pixels read back from the window. SetUp builds window, renderer, scene and mask
 * in that order; the test then rubs, calls shot() to draw a frame and samples points with at().
 * Points are given from the centre of the piece, both for rubbing and for sampling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/io/scene_assets.h"
#include "engine/platform/scene_renderer.h"
#include "engine/platform/window.h"
#include "engine/ui/image.h"
#include "game/restoration/dirt_material.h"
#include "game/restoration/mask_picture.h"

namespace {

namespace fs = std::filesystem;
using rv::MaskPicture;

struct Rgb {
    int r, g, b;
};

// The authored bowl under the authored dirt layers, drawn by the real
// renderer through SDL's offscreen video driver; each picture is also
// written to <build>/tests/pictures for a look.
class DirtLayersRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 560;

    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before the window
        // is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The last argument 0 keeps a value that the environment already has.
        setenv("MESA_SHADER_CACHE_DIR", (fs::temp_directory_path() / "relicvale-mesa-cache").c_str(), 0);
        eng::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        window = eng::Window::open(config);
        ASSERT_NE(window, nullptr);
        renderer = std::make_unique<eng::SceneRenderer>(window->renderer());
        app.world().setScreenSize({kWidth, kHeight});
        eng::SceneObject& canvas = app.world().createObject("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::SceneObject& piece = app.world().createObject("Bowl", &canvas);
        eng::Transform& t = piece.transform();
        t.makeRect();
        // Both anchors in the lower left corner make the anchored position count from there, so
        // the piece is centred at (320, 280).
        t.setAnchors({0, 0}, {0, 0});
        t.setSizeDelta({512, 512});
        t.setAnchoredPosition({kWidth / 2.0f, kHeight / 2.0f});
        image = &piece.addComponent<eng::Image>();
        image->sprite = assets.sprite("restoration/bowl_piece");
        ASSERT_NE(image->sprite, nullptr) << "cooked art in " << assets.artFolder();
        mask = &piece.addComponent<MaskPicture>();
        mask->_material = rv::MakeDirtMaterial(assets);
        mask->SetBrushSize(30);
        mask->Init();
        app.runFrame();
    }

    // Rubs the left half of the piece, row after row.
    void rubLeftHalf() {
        // Rows 40 apart overlap with a brush of radius 30. The last x is -36, so the rubbed part
        // ends at about -6 and the right half keeps its dirt.
        for (float y = -256; y <= 256; y += 40)
            for (float x = -256; x <= -30; x += 10) mask->RubAt({x, y});
    }

    // Draws, reads back, and keeps the picture as `name`.png.
    eng::FramePixels shot(const char* name) {
        app.runFrame();
        renderer->draw(app.world());
        eng::FramePixels p = window->readPixels();
        const fs::path folder = fs::path(RV_BINARY_DIR) / "tests" / "pictures";
        fs::create_directories(folder);
        const fs::path file = folder / (std::string(name) + ".png");
        eng::writePng(file, p);
        std::cout << "picture: " << file.string() << "\n";
        return p;
    }
    // Pixel at a point of the piece (from its centre, y up).
    static Rgb at(const eng::FramePixels& p, int x, int y) {
        // Red is in the top byte; alpha, in the lowest, is dropped. Rows count from the top, so
        // (-120, 0) reads column 200, row 280.
        const std::uint32_t v = p.at(kWidth / 2 + x, kHeight / 2 - y);
        return {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF)};
    }

    eng::HeadlessApp app;
    eng::AssetLibrary assets{fs::path(RV_BINARY_DIR) / "content" / "art"};
    std::unique_ptr<eng::Window> window;
    // Declared after the window, whose renderer it uses, so it is destroyed first.
    std::unique_ptr<eng::SceneRenderer> renderer;
    eng::Image* image = nullptr;
    MaskPicture* mask = nullptr;
};

TEST_F(DirtLayersRender, HalfRubbedDustShowsTheRockUnderItAndTheBowlComesOutLast) {
    rubLeftHalf();
    auto p = shot("half-rubbed-dust");
    const Rgb rock = at(p, -120, 0), dust = at(p, 120, 0), outside = at(p, -250, 240);
    EXPECT_LT(std::abs(rock.r - rock.b), 40) << "grey pebbles where the dust is off";
    EXPECT_GT(dust.r - dust.b, 40) << "sandy dust where it is not";
    EXPECT_LT(outside.r, 60) << "no dirt beside the piece";

    mask->CleanImmediate();  // the dust is off
    mask->ReInit();
    // One rub is enough here: CleanImmediate takes off the rest of the layer that has been rubbed.
    mask->RubAt({0, 0});  // the rock is the layer now
    mask->CleanImmediate();
    mask->ReInit();
    rubLeftHalf();
    EXPECT_EQ(mask->CurrentLayer(), MaskPicture::EMask::Dirty);
    p = shot("half-rubbed-dirt");
    const Rgb bowl = at(p, -120, 0), soil = at(p, 120, 0);
    EXPECT_GT(bowl.b, bowl.r) << "the bowl's blue band where the dirt is off";
    EXPECT_GT(soil.r, soil.b) << "brown soil where it is not";
}

}  // namespace
