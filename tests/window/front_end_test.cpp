/*
 * Drives a real window front end against an offscreen SDL video driver and checks what a world
 * running behind it sees. In each test a component acts from inside the frame loop, by resizing
 * the window, quitting or queueing SDL events, and stores its observations in public fields. The
 * test sets up the world and those fields first, lets run() block until the frame limit or a quit
 * ends it, and reads the records afterwards. The expected values therefore also fix the frame in
 * which an input arrives, not just that it arrives.
 */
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
    // Both this and canvas must be set before the run starts, because update() uses them without a
    // null check.
    SDL_Window* window = nullptr;
    int resizeAt = 2;
    std::vector<eng::ScreenSize> screens;
    std::vector<float> scales;
    eng::Canvas* canvas = nullptr;

protected:
    void update() override {
        screens.push_back(world().screenSize());
        scales.push_back(canvas->scaleFactor());
        // The resize comes after the two records, so this frame still notes the old size and only
        // later frames can show the new one.
        if (world().time().frameCount() == resizeAt) SDL_SetWindowSize(window, 480, 270);
    }
};

// Notes where touches begin, leaving out their later phases so that one tap counts once, and ends
// the run itself at frame 40 through the world's device services.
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

// Clicks the mouse at frame 2 (SDL y runs down) and presses Escape at frame 4,
// as a person at the window would; writes down what the world saw.
class MousePerson : public eng::Component {
public:
    std::vector<std::string> seen;

protected:
    void update() override {
        for (const eng::Touch& t : world().input().touches())
            seen.push_back(std::to_string(world().time().frameCount()) + ": finger " + std::to_string(t.fingerId) + " " +
                           std::to_string(static_cast<int>(t.phase)) + " at " + std::to_string(int(t.position.x)) + "," +
                           std::to_string(int(t.position.y)));
        // Recorded before this frame's events are pushed, so an entry always stems from input
        // queued in an earlier frame.
        if (world().input().backKeyReleased()) seen.push_back(std::to_string(world().time().frameCount()) + ": back");
        const int frame = world().time().frameCount();
        if (frame == 2) {
            push(button(SDL_MOUSEBUTTONDOWN, 100, 30));
            push(button(SDL_MOUSEBUTTONUP, 100, 30));
        }
        if (frame == 4) {
            push(key(SDL_KEYDOWN));
            push(key(SDL_KEYUP));
        }
    }

private:
    static SDL_Event button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        return e;
    }
    // SDL copies the event into its queue, so passing the address of this local parameter is fine.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
};

// The drivers are chosen before open(), since SDL reads them when its subsystems start. The window
// size given by the caller is overwritten with 320x180, which the expected positions and scales
// below rely on.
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
    // The reference has the window's 16:9 shape, so width and height ask for the same scale:
    // 320/1920 and 180/1080 are both 1/6, and after the resize 480/1920 and 270/1080 are both 1/4.
    ui.addComponent<eng::CanvasScaler>().referenceResolution = {1920, 1080};
    auto& resizer = world.createObject("Resizer").addComponent<Resizer>();
    resizer.window = frontEnd->window().sdlWindow();
    resizer.canvas = &canvas;
    EXPECT_EQ(frontEnd->run(world), 0);
    EXPECT_EQ(frontEnd->framesShown(), 5);
    // Fatal on a mismatch, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(resizer.screens.size(), 5u);
    EXPECT_EQ(resizer.screens.front(), (eng::ScreenSize{320, 180}));
    EXPECT_EQ(resizer.screens.back(), (eng::ScreenSize{480, 270}));
    EXPECT_NEAR(resizer.scales.front(), 320.0f / 1920, 1e-4);
    EXPECT_NEAR(resizer.scales.back(), 480.0f / 1920, 1e-4);
}

TEST(WindowFrontEnd, PlaysAScriptTakesItsScreenshotsAndStopsWhenTheGameQuits) {
    // The process id keeps test processes that run at the same time from writing the same picture.
    const fs::path shot = fs::temp_directory_path() / ("relicvale-front-end-" + std::to_string(::getpid()) + ".png");
    eng::FrontEndOptions options;
    options.script = eng::parseInputScript("wait 2\ntap 50% 25%\nscreenshot " + shot.string() + "\ntap 10 10\n");
    // Checked before the options are moved into openFrontEnd(), after which the script can no
    // longer be read here.
    ASSERT_TRUE(options.script->ok());
    auto frontEnd = openFrontEnd(std::move(options));
    ASSERT_NE(frontEnd, nullptr);
    eng::World world;
    eng::installEngineSystems(world, {});
    world.addSystem<eng::FixedDeviceServices>();
    auto& touches = world.createObject("Touches").addComponent<TouchCounter>();
    EXPECT_EQ(frontEnd->run(world), 0);
    EXPECT_EQ(frontEnd->framesShown(), 40);  // the script ends early; the game's quit ends the run
    // Percentages are shares of the 320x180 window, so 50% 25% gives 160,45, while the bare 10 10
    // arrives unchanged.
    EXPECT_EQ(touches.began, (std::vector<eng::Vec2>{{160, 45}, {10, 10}}));
    EXPECT_TRUE(fs::exists(shot));
    fs::remove(shot);
}

TEST(WindowFrontEnd, MouseClicksBecomeTouchesAndEscapeIsTheBackKey) {
    eng::FrontEndOptions options;
    options.frames = 7;
    auto frontEnd = openFrontEnd(options);
    ASSERT_NE(frontEnd, nullptr);
    eng::World world;
    auto& person = world.createObject("Person").addComponent<MousePerson>();
    EXPECT_EQ(frontEnd->run(world), 0);
    // The click pushed in frame 2 at SDL's y of 30 shows up in frame 3 at 180 - 30 = 150. Its
    // press and release were queued together but reach the world one frame apart, and so do those
    // of Escape: pushed in frame 4, its release is seen in frame 6.
    EXPECT_EQ(person.seen, (std::vector<std::string>{"3: finger 0 0 at 100,150", "4: finger 0 3 at 100,150", "6: back"}));
}
