#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/platform/window_front_end.h"
#include "tests/window/window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Resizes the window at one frame and writes down the screen the world saw.
class Resizer : public eng::Component {
public:
    SDL_Window* window = nullptr;
    int resizeAt = 2;
    std::vector<eng::ScreenSize> screens;
    std::vector<float> scales;
    eng::Canvas* canvas = nullptr;

protected:
    void update() override {
        screens.push_back(world().screenSize());
        scales.push_back(canvas->scaleFactor());
        if (world().time().frameCount() == resizeAt) SDL_SetWindowSize(window, 480, 270);
    }
};

class TouchCounter : public eng::Component {
public:
    std::vector<eng::Vec2> began;

protected:
    void update() override {
        for (const eng::Touch& t : world().input().touches())
            if (t.phase == eng::TouchPhase::Began) began.push_back(t.position);
        if (world().time().frameCount() == 40) eng::DeviceServices::of(world())->quit();
    }
};

std::unique_ptr<eng::WindowFrontEnd> openFrontEnd(eng::FrontEndOptions options) {
    eng::test::useOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    options.window.width = 320;
    options.window.height = 180;
    return eng::WindowFrontEnd::open(std::move(options));
}

}  // namespace

TEST(WindowFrontEnd, AResizedWindowGivesTheWorldItsNewScreenAndTheCanvasItsScale) {
    eng::FrontEndOptions options;
    options.frames = 5;
    auto frontEnd = openFrontEnd(options);
    ASSERT_NE(frontEnd, nullptr);
    eng::World world;
    eng::installEngineSystems(world, {});
    auto& ui = world.createObject("UI");
    auto& canvas = ui.addComponent<eng::Canvas>();
    ui.addComponent<eng::CanvasScaler>().referenceResolution = {1920, 1080};
    auto& resizer = world.createObject("Resizer").addComponent<Resizer>();
    resizer.window = frontEnd->window().sdlWindow();
    resizer.canvas = &canvas;
    EXPECT_EQ(frontEnd->run(world), 0);
    EXPECT_EQ(frontEnd->framesShown(), 5);
    ASSERT_EQ(resizer.screens.size(), 5u);
    EXPECT_EQ(resizer.screens.front(), (eng::ScreenSize{320, 180}));
    EXPECT_EQ(resizer.screens.back(), (eng::ScreenSize{480, 270}));
    EXPECT_NEAR(resizer.scales.front(), 320.0f / 1920, 1e-4);
    EXPECT_NEAR(resizer.scales.back(), 480.0f / 1920, 1e-4);
}

TEST(WindowFrontEnd, PlaysAScriptTakesItsScreenshotsAndStopsWhenTheGameQuits) {
    const fs::path shot = fs::temp_directory_path() / ("relicvale-front-end-" + std::to_string(::getpid()) + ".png");
    eng::FrontEndOptions options;
    options.script = eng::parseInputScript("wait 2\ntap 50% 25%\nscreenshot " + shot.string() + "\ntap 10 10\n");
    ASSERT_TRUE(options.script->ok());
    auto frontEnd = openFrontEnd(std::move(options));
    ASSERT_NE(frontEnd, nullptr);
    eng::World world;
    eng::installEngineSystems(world, {});
    world.addSystem<eng::FixedDeviceServices>();
    auto& touches = world.createObject("Touches").addComponent<TouchCounter>();
    EXPECT_EQ(frontEnd->run(world), 0);
    EXPECT_EQ(frontEnd->framesShown(), 40);  // the script ends early; the game's quit ends the run
    EXPECT_EQ(touches.began, (std::vector<eng::Vec2>{{160, 45}, {10, 10}}));
    EXPECT_TRUE(fs::exists(shot));
    fs::remove(shot);
}
