#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/audio_sink.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace {

using eng::AudioClip;
using eng::Mixer;
using eng::NullSink;

constexpr int kRate = 1000;  // a small rate keeps the sample arithmetic readable

std::shared_ptr<const AudioClip> constantClip(float seconds, float value = 0.5f, int rate = kRate, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    return std::make_shared<AudioClip>(
        AudioClip::fromFloat("constant", rate, channels, std::vector<float>(frames * static_cast<std::size_t>(channels), value)));
}

struct MixerFixture : ::testing::Test {
    Mixer mixer{{kRate, 8, 64}};
    NullSink sink{mixer, true};

    void run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) sink.advance(step);
    }
    float lastLeft() const { return sink.output()[sink.output().size() - 2]; }
    float lastRight() const { return sink.output().back(); }
};

TEST(AudioClipTest, RejectsMalformedInputWithALogLine) {
    struct Case { int rate, channels; std::size_t samples; const char* fragment; };
    const Case cases[] = {{44100, 3, 9, "channels"}, {0, 1, 4, "sample rate"}, {44100, 2, 5, "whole number"}};
    for (const Case& c : cases) {
        eng::LogCapture capture;
        const AudioClip clip = AudioClip::fromFloat("bad", c.rate, c.channels, std::vector<float>(c.samples, 0.1f));
        EXPECT_TRUE(clip.empty()) << c.fragment;
        EXPECT_TRUE(capture.contains(eng::LogLevel::Error, c.fragment)) << c.fragment;
    }
}

TEST(AudioClipTest, Int16StereoSamplesReadAsFloat) {
    const AudioClip clip = AudioClip::fromInt16("s", 8000, 2, {16384, -32768, 0, 32767});
    ASSERT_EQ(clip.frameCount(), 2u);
    EXPECT_FLOAT_EQ(clip.sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip.sample(0, 1), -1.0f);
    EXPECT_FLOAT_EQ(clip.sample(5, 0), 0.0f);  // past the end reads silence
    EXPECT_DOUBLE_EQ(clip.length(), 2.0 / 8000.0);
}

TEST_F(MixerFixture, OneShotEndsWhenItsFramesHaveBeenMixed) {
    eng::Voice voice = mixer.createVoice();
    voice.setClip(constantClip(1.0f));
    voice.play();
    EXPECT_TRUE(voice.isPlaying());  // before anything was rendered
    run(0.9f);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.9, 0.002);
    run(0.2f);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.0);
    EXPECT_FLOAT_EQ(lastLeft(), 0.0f);
}

TEST_F(MixerFixture, PlayRestartsInsteadOfOverlapping) {
    eng::Voice voice = mixer.createVoice();
    voice.setClip(constantClip(1.0f));
    voice.play();
    run(0.5f);
    voice.play();
    run(0.25f);
    EXPECT_NEAR(voice.time(), 0.25, 0.002);
    EXPECT_NEAR(lastLeft(), 0.5f, 1e-6f);  // one voice, not two summed
    run(0.9f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(MixerFixture, LoopKeepsPlayingUntilTheFlagIsTurnedOff) {
    eng::Voice voice = mixer.createVoice();
    voice.setClip(constantClip(1.0f));
    voice.setLoop(true);
    voice.play();
    run(10.0f);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.0, 0.002);  // ten whole passes
    run(0.3f);
    voice.setLoop(false);
    run(0.6f);
    EXPECT_TRUE(voice.isPlaying());  // the current pass finishes
    run(0.2f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(MixerFixture, StopReadsAtOnceAndFadesOutWithoutAClick) {
    eng::Voice voice = mixer.createVoice();
    voice.setClip(constantClip(5.0f, 1.0f));
    voice.setLoop(true);
    voice.play();
    run(0.5f);
    voice.stop();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.0);
    sink.clearOutput();
    run(0.5f);
    EXPECT_FALSE(voice.isPlaying());
    const auto& out = sink.output();
    EXPECT_GT(out[0], 0.9f);      // the ramp starts where the sound was
    EXPECT_LT(out[2], out[0]);    // and falls
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
}

TEST_F(MixerFixture, VolumeChannelsAndFormatsMix) {
    eng::Voice mono = mixer.createVoice();
    mono.setClip(constantClip(2.0f, 0.5f));
    mono.setVolume(0.5f);
    eng::Voice stereo = mixer.createVoice();
    stereo.setClip(std::make_shared<AudioClip>(AudioClip::fromInt16("st", kRate, 2, std::vector<std::int16_t>(4000, 0))));
    mono.play();
    stereo.play();
    run(0.5f);
    EXPECT_NEAR(lastLeft(), 0.25f, 1e-6f);
    EXPECT_NEAR(lastRight(), 0.25f, 1e-6f);

    std::vector<std::int16_t> lr;
    for (int i = 0; i < 2000; ++i) lr.insert(lr.end(), {8192, -8192});
    stereo.setClip(std::make_shared<AudioClip>(AudioClip::fromInt16("lr", kRate, 2, lr)));
    stereo.play();
    mono.setVolume(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(mono.volume(), 1.0f);
    run(0.5f);
    EXPECT_NEAR(lastLeft(), 0.5f + 0.25f, 1e-5f);
    EXPECT_NEAR(lastRight(), 0.5f - 0.25f, 1e-5f);
}

TEST_F(MixerFixture, ClipsAtOtherRatesAreResampled) {
    eng::Voice voice = mixer.createVoice();
    voice.setClip(constantClip(1.0f, 0.5f, kRate / 2));
    voice.play();
    run(0.95f);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.95, 0.004);
    run(0.1f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(MixerFixture, APoolFullOfLoopsGivesNoneVoicesAndReleasedVoicesReturn) {
    std::vector<eng::Voice> voices;
    for (int i = 0; i < 8; ++i) {
        voices.push_back(mixer.createVoice());
        voices.back().setLoop(true);  // music is never taken over
    }
    eng::LogCapture capture;
    eng::Voice extra = mixer.createVoice();
    EXPECT_FALSE(extra);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "voices are in use by loops"));
    extra.setClip(constantClip(1.0f));
    extra.play();  // harmless on a none voice
    EXPECT_FALSE(extra.isPlaying());

    voices[3].release();
    EXPECT_FALSE(voices[3]);
    EXPECT_EQ(mixer.freeVoiceCount(), 0u);  // until the drain side has let go of it
    sink.advance(0.01f);
    EXPECT_EQ(mixer.freeVoiceCount(), 1u);
    eng::Voice again = mixer.createVoice();
    EXPECT_TRUE(again);
    EXPECT_FALSE(again.isPlaying());  // the previous owner's state does not leak
}

// A full pool: a new sound takes over an ended one-shot first, then the
// quietest, then the oldest; never a loop. The old handle reads as none and
// cannot touch the new sound; the take-over is logged once.
TEST_F(MixerFixture, ANewSoundTakesOverTheQuietestOrOldestOneShotButNeverMusic) {
    std::vector<eng::Voice> voices;
    for (int i = 0; i < 8; ++i) {
        voices.push_back(mixer.createVoice());
        voices.back().setClip(constantClip(i == 5 ? 0.1f : 10.0f));
        voices.back().setVolume(i == 2 ? 0.2f : i == 0 ? 0.1f : 0.8f);
        voices.back().setLoop(i == 0);  // the quietest is music: left alone
        voices.back().play();
    }
    run(0.2f);  // voice 5 has ended
    eng::LogCapture capture;
    auto playNew = [&] {
        eng::Voice v = mixer.createVoice();
        v.setClip(constantClip(1.0f, 0.25f));
        v.setVolume(0.9f);
        v.play();
        return v;
    };
    eng::Voice first = playNew();
    ASSERT_TRUE(first);
    EXPECT_FALSE(voices[5]);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Info, "took over the quietest"));
    eng::Voice second = playNew();
    EXPECT_FALSE(voices[2]);  // the quietest still playing
    eng::Voice third = playNew();
    EXPECT_FALSE(voices[1]);  // equal volumes: the oldest
    EXPECT_TRUE(voices[0] && voices[0].isPlaying());
    EXPECT_EQ(capture.records().size(), 1u);  // said once

    voices[2].stop();  // the old handle cannot stop the new sound
    voices[2].release();
    EXPECT_TRUE(second.isPlaying());
    run(0.1f);
    EXPECT_TRUE(second.isPlaying());
}

TEST_F(MixerFixture, ReplacedClipsLiveUntilTheDrainSideHasSwitched) {
    eng::Voice voice = mixer.createVoice();
    auto first = constantClip(1.0f);
    std::weak_ptr<const AudioClip> watch = first;
    voice.setClip(std::move(first));
    voice.play();
    run(0.1f);
    voice.setClip(constantClip(1.0f));
    EXPECT_FALSE(watch.expired());
    sink.advance(0.01f);
    voice.setVolume(1.0f);  // any main-thread call collects what the drain side let go of
    EXPECT_TRUE(watch.expired());
}

TEST_F(MixerFixture, CommandsBeyondTheQueueCapacityAreKeptInOrder) {
    eng::Voice voice = mixer.createVoice();
    voice.setClip(constantClip(1.0f));
    for (int i = 0; i < 200; ++i) voice.setVolume(static_cast<float>(i % 10) / 10.0f);
    voice.setVolume(0.8f);
    voice.play();
    run(0.1f);
    run(0.1f);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(lastLeft(), 0.4f, 1e-6f);
}

TEST(MixerThreadTest, DrainOnAnotherThreadWhileTheMainThreadPlays) {
    Mixer mixer({48000, 16, 256});
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> buffer(512);
        while (!done.load()) mixer.render(buffer.data(), 256);
    });
    auto clip = constantClip(0.01f, 0.2f, 48000);
    eng::LogCapture quiet;  // the pool may run dry for a moment while releases are in flight
    std::vector<eng::Voice> voices;
    for (int round = 0; round < 2000; ++round) {
        if (voices.size() < 12) voices.push_back(mixer.createVoice());
        eng::Voice& v = voices[static_cast<std::size_t>(round) % voices.size()];
        v.setClip(clip);
        v.play();
        (void)v.isPlaying();
        if (round % 7 == 0) voices.erase(voices.begin());
    }
    voices.clear();
    // A full pool hands voices over rather than refusing, so many commands may
    // still be in flight: let the drain side catch up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (mixer.freeVoiceCount() < 16u && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    done = true;
    audio.join();
    std::vector<float> buffer(512);
    mixer.update();
    mixer.render(buffer.data(), 256);
    EXPECT_EQ(mixer.freeVoiceCount(), 16u);
}

}  // namespace
