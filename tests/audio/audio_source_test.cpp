#include <gtest/gtest.h>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

constexpr float kFrame = 0.05f;

// Drains its mixer with a null sink at the end of every frame.
class TestAudio : public eng::AudioSystem {
public:
    eng::Mixer& mixer() override { return mixer_; }
    void onRender() override { sink_.advance(world().time().deltaTime()); }

private:
    eng::Mixer mixer_{{8000, 16, 256}};
    eng::NullSink sink_{mixer_};
};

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
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.runFrame(kFrame);
    }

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
    run(0.9f);
    EXPECT_TRUE(source->isPlaying());
    run(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndStopEndsIt) {
    source->setLoop(true);
    source->play();
    run(10.0f);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, InactiveSourcesAreSilentAndCopiesCarryOnlyTheAuthoredFields) {
    source->setVolume(0.4f);
    source->setLoop(true);
    source->play();
    eng::SceneObject& copy = world.instantiate(*object);
    auto* copied = copy.component<eng::AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_FLOAT_EQ(copied->volume(), 0.4f);
    EXPECT_TRUE(copied->loop());
    EXPECT_FALSE(copied->isPlaying());

    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoiceBack) {
    source->play();
    run(0.1f);
    world.destroy(*object);
    run(0.1f);
    EXPECT_EQ(audio->mixer().freeVoiceCount(), 16u);
}

TEST(AudioSourceWithoutSystemTest, StaysSilentWithOneWarning) {
    eng::World world;
    eng::AudioSource& source = world.createObject("Speaker").addComponent<eng::AudioSource>();
    source.setClip(clipOf(1.0f));
    eng::LogCapture capture;
    source.play();
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.contains("no audio system"));
}

}  // namespace
