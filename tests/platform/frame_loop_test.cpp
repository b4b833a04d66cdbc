/*
 * Checks the parts around the frame loop: deciding when the app is paused, turning clock readings
 * into frame times, holding audio during a pause, and installing the engine's systems. The first
 * two are fed hand-made events and times, so they need no window and no waiting. The other two run
 * inside a headless app.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/audio_output.h"
#include "engine/app/engine_setup.h"
#include "engine/app/headless_app.h"
#include "engine/audio/sound_library.h"
#include "engine/io/asset_system.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/platform/app_activity.h"
#include "engine/skeleton/skeleton_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"

namespace {

namespace fs = std::filesystem;

// SDL reports window changes under one event type, with the kind in window.event; fields not set
// here stay zero.
SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace

// handleEvent answers whether the paused state changed, not whether the event was recognised. A
// minimised or hidden window and the background are separate reasons to pause, and the app resumes
// only when both are gone: after RESTORED the background still holds it, so the call returns
// false.
TEST(AppActivity, MinimisedHiddenOrBackgroundPausesUntilBack) {
    eng::AppActivity activity;
    EXPECT_FALSE(activity.paused());
    EXPECT_FALSE(activity.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));  // another window in front still runs
    EXPECT_TRUE(activity.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_TRUE(activity.paused());
    EXPECT_FALSE(activity.handleEvent(appEvent(SDL_APP_DIDENTERBACKGROUND)));  // already paused
    EXPECT_FALSE(activity.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED)));  // still in the background
    EXPECT_TRUE(activity.paused());
    EXPECT_TRUE(activity.handleEvent(appEvent(SDL_APP_DIDENTERFOREGROUND)));
    EXPECT_FALSE(activity.paused());
    EXPECT_TRUE(activity.handleEvent(windowEvent(SDL_WINDOWEVENT_HIDDEN)));
    EXPECT_TRUE(activity.handleEvent(windowEvent(SDL_WINDOWEVENT_SHOWN)));
}

// tick takes an absolute time in seconds and returns the length of the frame, kept between 0 and
// 0.25. The jump from 100.02 to 105 gives 0.25 and the step back from 300.01 to 299 gives 0.
TEST(FrameClock, RealTimeFramesLeaveThePauseOutAndCapStalls) {
    eng::FrameClock clock;
    EXPECT_FLOAT_EQ(clock.tick(100.0), 1.0f / 60);  // the first frame has no predecessor
    EXPECT_NEAR(clock.tick(100.02), 0.02, 1e-6);
    EXPECT_FLOAT_EQ(clock.tick(105.0), 0.25f);      // a stall is one short frame
    // Drops the previous reading, so the tick at 300 counts as a first frame of 1/60 s. Without it
    // the pause would come out as a stall of 0.25 s.
    clock.restart();                                 // paused from 105 to 300
    EXPECT_FLOAT_EQ(clock.tick(300.0), 1.0f / 60);
    EXPECT_NEAR(clock.tick(300.01), 0.01, 1e-6);
    EXPECT_FLOAT_EQ(clock.tick(299.0), 0.0f);        // time never runs backwards

    // A clock built with a step returns that step whatever time it is given.
    eng::FrameClock fixed(1.0f / 30);
    EXPECT_TRUE(fixed.isFixed());
    EXPECT_FLOAT_EQ(fixed.tick(0), 1.0f / 30);
    EXPECT_FLOAT_EQ(fixed.tick(1000), 1.0f / 30);
}

TEST(AudioOutput, PausedOutputNeitherAdvancesNorLosesItsPlace) {
    eng::HeadlessApp app;
    auto& output = app.world().addSystem<eng::AudioOutput>();
    auto sink = std::make_unique<eng::NullSink>(output.mixer());
    // Bound before the move, because afterwards output owns the sink and the local pointer is
    // empty. The reference is good for as long as output keeps this sink.
    eng::NullSink& null = *sink;
    std::vector<bool> deviceCalls;
    output.setSink(std::move(sink), [&](bool paused) { deviceCalls.push_back(paused); });
    app.runFrames(6);  // 0.1 s at 44100 Hz
    const auto before = null.framesRendered();
    EXPECT_EQ(before, 4410u);
    output.setPaused(true);
    // A whole second; if the pause let sound through, the count would rise by 44100.
    app.runFrames(60);
    EXPECT_EQ(null.framesRendered(), before);
    output.setPaused(false);
    app.runFrames(6);
    // 4410 from before the pause plus 4410 after it, with nothing added for the time between. The
    // callback heard one call per change.
    EXPECT_EQ(null.framesRendered(), 8820u);
    EXPECT_EQ(deviceCalls, (std::vector<bool>{true, false}));
}

TEST(EngineSetup, InstallsEverySystemOnce) {
    eng::HeadlessApp app;
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    eng::installEngineSystems(app.world(), setup);
    auto* tweens = app.world().system<eng::TweenSystem>();
    EXPECT_NE(tweens, nullptr);
    EXPECT_NE(app.world().system<eng::EventSystem>(), nullptr);
    auto* output = app.world().system<eng::AudioOutput>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(app.world().system<eng::AudioSystem>(), output);  // what audio sources play through
    EXPECT_NE(app.world().system<eng::SoundLibrary>(), nullptr);
    EXPECT_NE(app.world().system<eng::PhysicsWorld2D>(), nullptr);
    EXPECT_NE(app.world().system<eng::SkeletonSystem>(), nullptr);
    auto* assets = app.world().system<eng::AssetSystem>();
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(assets->library().artFolder(), fs::path(RV_BINARY_DIR "/content/art"));
    auto* particles = app.world().system<eng::ParticleWorldSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_NE(particles->findEffect("particles/digg"), nullptr);  // reads the content folder
    // Installing again must leave existing systems in place. The unchanged pointer shows that the
    // tween system was not replaced, which would have invalidated pointers taken earlier.
    eng::installEngineSystems(app.world(), setup);
    EXPECT_EQ(app.world().system<eng::TweenSystem>(), tweens);
    app.runFrames(3);
}
