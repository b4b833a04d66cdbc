/*
 * Plays sources through a real mixer that a null sink drains, so sound advances with the frames
 * and needs no audio device. The number of free voices, 16 when silent, shows what is really
 * sounding, while isPlaying() shows what the source reports. The fixture tests hand clips over
 * directly; the later ones write a small sounds.json and let a SoundLibrary supply clips by name,
 * with and without background rendering.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

// Seconds per frame; at the mixer's 8000 Hz this is 400 samples.
constexpr float kFrame = 0.05f;

// Drains its mixer with a null sink at the end of every frame.
class TestAudio : public eng::AudioSystem {
public:
    eng::Mixer& mixer() override { return mixer_; }
    // Moves on by the frame's game time, so voices end after a set number of frames however fast
    // the test runs.
    void onRender() override { sink_.advance(world().time().deltaTime()); }

private:
    // Must be declared before sink_, which is built from it: members are constructed in order and
    // destroyed in reverse.
    eng::Mixer mixer_{{8000, 16, 256}};
    eng::NullSink sink_{mixer_};
};

// A mono clip with a constant level of 0.3; one second is 8000 samples, at the same rate as the
// mixer.
std::shared_ptr<const eng::AudioClip> clipOf(float seconds) {
    return std::make_shared<eng::AudioClip>(
        eng::AudioClip::fromFloat("clip", 8000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.3f)));
}

struct AudioSourceTest : ::testing::Test {
    AudioSourceTest() {
        audio = &world.addSystem<TestAudio>();
        object = &world.createObject("Speaker");
        source = &object->addComponent<eng::AudioSource>();
        source->setClip(clipOf(1.0f));
    }
    void run(float seconds) {
        // The small margin keeps float rounding from adding a frame: 0.5 seconds is ten frames.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.runFrame(kFrame);
    }

    // Owns the system, the object and the component that the pointers below refer to.
    eng::World world;
    TestAudio* audio = nullptr;
    eng::SceneObject* object = nullptr;
    eng::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotEndsAndPlayRestarts) {
    source->play();
    EXPECT_TRUE(source->isPlaying());
    run(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 0.01f);
    source->play();  // restarts, no second voice
    EXPECT_EQ(audio->mixer().freeVoiceCount(), 15u);
    // 0.9 seconds into the restarted one-second clip it still plays, and 1.1 seconds in it has
    // ended. Without the restart it would have been over already, at 0.5 + 0.9 = 1.4 seconds.
    run(0.9f);
    EXPECT_TRUE(source->isPlaying());
    run(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndStopEndsIt) {
    source->setLoop(true);
    source->play();
    // Ten times the length of the clip, so only looping can keep it going.
    run(10.0f);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, InactiveSourcesAreSilentAndCopiesCarryOnlyTheAuthoredFields) {
    source->setVolume(0.4f);
    source->setLoop(true);
    source->play();
    // Copied while the original is playing, to show that clip, volume and loop carry over but the
    // playing state does not.
    eng::SceneObject& copy = world.instantiate(*object);
    auto* copied = copy.component<eng::AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_FLOAT_EQ(copied->volume(), 0.4f);
    EXPECT_TRUE(copied->loop());
    EXPECT_FALSE(copied->isPlaying());

    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // An inactive source ignores play() as well; being switched off does more than stop the
    // current sound.
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoiceBack) {
    source->play();
    run(0.1f);
    world.destroy(*object);
    // Two frames are allowed for the voice to come back. The fixture's object and source pointers
    // must not be used after the destroy.
    run(0.1f);
    EXPECT_EQ(audio->mixer().freeVoiceCount(), 16u);
}

TEST(AudioSourceWithoutSystemTest, StaysSilentWithOneWarning) {
    eng::World world;
    eng::AudioSource& source = world.createObject("Speaker").addComponent<eng::AudioSource>();
    source.setClip(clipOf(1.0f));
    eng::LogCapture capture;
    // Played twice on purpose: the warning must appear once, not once per call.
    source.play();
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.contains("no audio system"));
}

}  // namespace

namespace {

TEST(AudioSourceSoundTest, NamedSoundsComeFromTheLibraryWhenTheSourceWakes) {
    // Each test that writes files has a folder of its own, so the two do not disturb each other.
    const auto root = std::filesystem::path(RV_BINARY_DIR) / "audio_source_sound_test";
    std::filesystem::create_directories(root / "sounds");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the library looks for it.
    std::ofstream(root / "sounds" / "sounds.json") << R"({"sounds": {"Ping": {"voices": [{"instrument": {}, "note": "A4", "length": 0.1}]}}})";
    eng::World world;
    world.addSystem<TestAudio>();
    world.addSystem<eng::SoundLibrary>(root);

    // Sets the sound by way of the type's field table, the route that needs only the field's name.
    auto named = [&](const char* sound) -> eng::AudioSource& {
        eng::SceneObject& o = world.createObject(sound);
        o.setActive(false);  // as the scene loader builds: fields first, then wake up
        auto& source = o.addComponent<eng::AudioSource>();
        *static_cast<std::string*>(source.type().fields.find("sound")->address(source)) = sound;
        o.setActive(true);
        return source;
    };
    eng::LogCapture capture;
    eng::AudioSource& ping = named("Ping");
    ASSERT_TRUE(ping.clip());
    EXPECT_EQ(ping.clip()->sampleRate(), 8000);  // rendered at the mixer's rate
    EXPECT_EQ(ping.clip()->name(), "Ping");
    EXPECT_TRUE(capture.records().empty());

    // An unknown name leaves the source without a clip and logs an error; the object itself still
    // wakes.
    eng::AudioSource& missing = named("Pong");
    EXPECT_FALSE(missing.clip());
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "names sound 'Pong', which is not authored"));
    std::filesystem::remove_all(root);
}

// With background rendering, playing a loop costs the frame nothing: the
// source waits (and counts as playing) until the worker hands the clip over at
// a frame boundary; one-shots are ready before anything plays them.
TEST(AudioSourceSoundTest, LoopsRenderedInTheBackgroundStartOnTheFrameAfterTheyAreReady) {
    const auto root = std::filesystem::path(RV_BINARY_DIR) / "audio_source_background_test";
    std::filesystem::create_directories(root / "sounds");
    std::ofstream(root / "sounds" / "sounds.json") << R"({"sounds": {
        "Tune": {"loop": true, "duration": 2, "voices": [{"instrument": {}, "note": "C4", "length": 1.5}]},
        "Tick": {"voices": [{"instrument": {}, "note": "A5", "length": 0.05}]}}})";
    eng::World world;
    TestAudio& audio = world.addSystem<TestAudio>();
    auto& library = world.addSystem<eng::SoundLibrary>(root);
    // Switched on before any source exists, so that no sound is rendered on the frame's own time
    // first.
    library.setBackgroundRendering(true);
    // Unlike the helper above, this one never switches the object off, so the name is set on a
    // source whose object is already active.
    auto named = [&](const char* sound, bool loop) -> eng::AudioSource& {
        eng::SceneObject& o = world.createObject(sound);
        auto& source = o.addComponent<eng::AudioSource>();
        *static_cast<std::string*>(source.type().fields.find("sound")->address(source)) = sound;
        source.setLoop(loop);
        return source;
    };
    eng::AudioSource& tune = named("Tune", true);
    eng::AudioSource& again = named("Tune", true);
    EXPECT_EQ(tune.clipName(), "Tune");  // named without rendering
    tune.play();
    again.play();
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_EQ(audio.mixer().freeVoiceCount(), 16u);  // nothing sounds yet
    again.stop();                                    // stopped while waiting: stays silent
    EXPECT_FALSE(again.isPlaying());
    // Real time passes for the worker and a frame runs for the handover, until a voice is taken.
    // At 5 ms a turn the wait is bounded at 400 turns, at least two seconds.
    for (int frame = 0; frame < 400 && audio.mixer().freeVoiceCount() == 16u; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world.runFrame(kFrame);
    }
    EXPECT_EQ(audio.mixer().freeVoiceCount(), 15u);  // the tune, once
    EXPECT_TRUE(tune.isPlaying());
    ASSERT_TRUE(tune.clip());
    // The length comes from the authored duration of 2, not from the note, which lasts 1.5.
    EXPECT_DOUBLE_EQ(tune.clip()->length(), 2.0);
    EXPECT_FALSE(again.isPlaying());

    eng::AudioSource& tick = named("Tick", false);
    tick.play();  // ready (from the worker) or rendered now: it plays at once either way
    EXPECT_TRUE(tick.clip());
    // The looping tune still holds one voice and the tick takes another: 16 - 2 = 14.
    EXPECT_EQ(audio.mixer().freeVoiceCount(), 14u);

    eng::AudioSource& late = named("Tune", true);
    late.play();  // rendered already: no wait
    // No frame has run since the tick started, so all three voices are held: 16 - 3 = 13.
    EXPECT_EQ(audio.mixer().freeVoiceCount(), 13u);
    std::filesystem::remove_all(root);
}

}  // namespace
