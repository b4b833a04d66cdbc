// The headless application and the scenario helpers built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/core/canvas.h"
#include "engine/core/screen_space.h"
#include "tests/support/scenario.h"

namespace {

// Writes the phase of finger 0 as seen in each update ('-' when absent).
struct TouchWatcher : eng::Component {
    // One character per update, so the string's length also tells how many frames the watcher saw.
    std::string phases;

protected:
    void update() override {
        const eng::Touch* t = world().input().findTouch(0);
        // The phase's numeric value picks the letter, so the order of the letters must match the
        // order of the enum.
        phases += t ? "BMSEC"[static_cast<int>(t->phase)] : '-';
    }
};

TEST(HeadlessApp, RunsFixedFramesForTheRequestedTime) {
    eng::HeadlessApp app({.frameTime = 1.0f / 60, .screen = {800, 600}});
    EXPECT_EQ(app.world().screenSize(), (eng::ScreenSize{800, 600}));
    app.runSeconds(0.5f);
    // Half a second at 60 frames per second is 30 frames.
    EXPECT_EQ(app.framesRun(), 30);
    EXPECT_NEAR(app.world().time().time(), 0.5f, 1e-5);
    EXPECT_EQ(app.world().time().frameCount(), 30);
    int frames = 0;
    // The condition is asked once per frame. This call stops at the fourth of its 10 frames, the
    // next one uses up its 3 and reports false, so the total is 30 + 4 + 3 = 37.
    EXPECT_TRUE(app.runUntil([&] { return ++frames == 4; }, 10));
    EXPECT_FALSE(app.runUntil([] { return false; }, 3));
    EXPECT_EQ(app.framesRun(), 37);
}

TEST(HeadlessApp, TheSeedDecidesTheRun) {
    // Each call builds a fresh application, so no generator state carries over from one sequence
    // to the next.
    const auto draws = [](std::uint64_t seed) {
        eng::HeadlessApp app({.randomSeed = seed});
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(app.world().random().range(0, 1000));
        return values;
    };
    EXPECT_EQ(draws(99), draws(99));
    EXPECT_NE(draws(99), draws(100));  // the seed is used, not a fixed one
}

TEST(Scenario, GesturesRunTheFramesInWhichTheyAreSeen) {
    eng::test::Scenario s;
    auto& watcher = s.world().createObject("Watcher").addComponent<TouchWatcher>();
    // One idle frame, one for the press, three held, one for the release and one idle again give
    // the seven letters below.
    s.runFrames(1).press({100, 100}).hold(3).release().runFrames(1);
    EXPECT_EQ(watcher.phases, "-BSSSE-");

    watcher.phases.clear();
    // Three steps make three moved frames between the press and the release, five in all.
    s.drag({0, 0}, {30, 0}, 3);
    EXPECT_EQ(watcher.phases, "BMMME");
    EXPECT_EQ(s.world().input().touchCount(), 1);  // the ended touch is still listed in its frame
}

TEST(Scenario, BackKeyIsDownForOneFrameThenReleased) {
    eng::test::Scenario s;
    std::vector<std::string> seen;
    struct BackWatcher : eng::Component {
        std::vector<std::string>* out = nullptr;
        void update() override {
            if (world().input().backKeyPressed()) out->push_back("pressed");
            if (world().input().backKeyReleased()) out->push_back("released");
        }
    };
    // The output pointer has to be set before the first frame, because update() uses it without a
    // check.
    s.world().createObject("W").addComponent<BackWatcher>().out = &seen;
    // Runs the frame of the press and the frame of the release itself, so no further frames are
    // needed before looking.
    s.pressBack();
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed", "released"}));
}

TEST(Scenario, TapOnHitsTheObjectsRectangleThroughItsCanvasCamera) {
    eng::test::Scenario s({.screen = {1280, 720}});
    auto& camObject = s.world().createObject("Camera");
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObject.addComponent<eng::Camera>();
    auto& canvasObject = s.world().createObject("Canvas");
    canvasObject.addComponent<eng::CanvasScaler>();
    canvasObject.addComponent<eng::Canvas>().camera = cam;
    auto& button = s.world().createObject("Button", &canvasObject);
    button.transform().makeRect();
    button.transform().setAnchoredPosition({-400, 250});
    s.runFrames(1);

    std::vector<eng::Vec2> presses;
    struct PressWatcher : eng::Component {
        std::vector<eng::Vec2>* out = nullptr;
        void update() override {
            for (const auto& t : world().input().touches())
                if (t.phase == eng::TouchPhase::Began) out->push_back(t.position);
        }
    };
    // The watcher joins only now and records touches in their first phase, so one tap gives
    // exactly one position.
    s.world().createObject("W").addComponent<PressWatcher>().out = &presses;
    s.tapOn(button);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(eng::rectangleContainsScreenPoint(button.transform(), presses[0], &cam));
    // The button sits 400 canvas units left of the centre. The canvas is scaled by 1280 / 1920, so
    // that is about 266.7 pixels, and 640 - 266.7 gives about 373.3.
    EXPECT_NEAR(presses[0].x, 640 - 400 * (1280.0f / 1920), 1e-2);
}

}  // namespace
