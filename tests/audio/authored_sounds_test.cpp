// Checks on the game's authored sounds: they all load, stay soft, and the
// loops join up. Set RV_WRITE_SOUNDS=<folder> to also write them as WAV files
// for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/sound_bank.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace {

const std::filesystem::path kSoundFile = std::filesystem::path(RV_SOURCE_DIR) / "content/sounds/sounds.json";

struct Levels {
    float peak = 0;
    double pitch = 0;  // a rough "centre frequency": rms of the slope over rms of the level
};

Levels measure(const eng::AudioClip& clip) {
    double level = 0, slope = 0;
    Levels out;
    for (std::size_t f = 0; f < clip.frameCount(); ++f)
        for (int c = 0; c < clip.channels(); ++c) {
            const float s = clip.sample(f, c);
            out.peak = std::max(out.peak, std::fabs(s));
            level += static_cast<double>(s) * s;
            if (f > 0) {
                const double d = s - clip.sample(f - 1, c);
                slope += d * d;
            }
        }
    out.pitch = std::sqrt(slope / level) * clip.sampleRate() / (2 * 3.14159265);
    return out;
}

class AuthoredSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bank_ = new eng::SoundBank;
        eng::LogCapture capture;
        loaded_ = bank_->loadFile(kSoundFile);
        errors_ = capture.count(eng::LogLevel::Error) + capture.count(eng::LogLevel::Warning);
        if (const char* dir = std::getenv("RV_WRITE_SOUNDS"))
            for (const std::string& name : bank_->names()) eng::writeWav(std::filesystem::path(dir) / (name + ".wav"), *bank_->find(name)->clip);
    }
    static void TearDownTestSuite() { delete bank_; }

    static inline eng::SoundBank* bank_ = nullptr;
    static inline bool loaded_ = false;
    static inline std::size_t errors_ = 0;
};

TEST_F(AuthoredSounds, EverySoundLoadsWithoutComplaint) {
    EXPECT_TRUE(loaded_);
    EXPECT_EQ(errors_, 0u);
    EXPECT_EQ(bank_->size(), 72u);
    for (const std::string& name : bank_->names()) {
        const eng::SoundAsset* s = bank_->find(name);
        EXPECT_FALSE(s->clip->empty()) << name;
        EXPECT_GT(s->volume, 0.0f) << name;
        if (!s->loop) {
            EXPECT_LE(s->clip->length(), 3.0) << name << ": one-shots stay short";
        }
    }
}

TEST_F(AuthoredSounds, SoundsAreSoftNotShrill) {
    for (const std::string& name : bank_->names()) {
        const Levels l = measure(*bank_->find(name)->clip);
        EXPECT_LE(l.peak, 0.55f) << name;
        EXPECT_LT(l.pitch, 2500.0) << name << " is too bright";
    }
}

TEST_F(AuthoredSounds, MusicAndToolLoopsJoinUp) {
    int loops = 0;
    for (const std::string& name : bank_->names()) {
        const eng::SoundAsset* s = bank_->find(name);
        if (!s->loop) continue;
        ++loops;
        const eng::AudioClip& clip = *s->clip;
        const std::size_t last = clip.frameCount() - 1;
        for (int c = 0; c < clip.channels(); ++c) {
            // The jump from the last sample to the first is no bigger than the steps inside the clip.
            float biggestStep = 0;
            for (std::size_t f = 1; f <= last; ++f) biggestStep = std::max(biggestStep, std::fabs(clip.sample(f, c) - clip.sample(f - 1, c)));
            EXPECT_LE(std::fabs(clip.sample(0, c) - clip.sample(last, c)), biggestStep) << name;
        }
    }
    EXPECT_GE(loops, 5);
    for (const char* music : {"SFX_BGM_Home", "SFX_BGM_Map", "SFX_BGM_Game", "SFX_BGM_Title"}) {
        ASSERT_NE(bank_->find(music), nullptr) << music;
        EXPECT_TRUE(bank_->find(music)->loop) << music;
        EXPECT_EQ(bank_->find(music)->clip->channels(), 2) << music;
    }
    // The start jingle sounds over the map music: once, and short.
    const eng::SoundAsset* jingle = bank_->find("SFX_BGM_GMStart");
    ASSERT_NE(jingle, nullptr);
    EXPECT_FALSE(jingle->loop);
    EXPECT_GE(jingle->clip->length(), 1.5);
    EXPECT_EQ(jingle->clip->channels(), 2);
}

// The game maps its sounds from the files the build renders: each must hold
// exactly what the synthesiser gives for the authored sound, or the game
// would play something else than what these checks listened to.
TEST_F(AuthoredSounds, TheBuildsSoundFilesHoldWhatTheSoundsRenderTo) {
    const std::filesystem::path folder = std::filesystem::path(RV_BINARY_DIR) / "content/sounds";
    for (const std::string& name : bank_->names()) {
        const auto file = eng::mapWav(folder / (name + ".wav"));
        ASSERT_TRUE(file) << name << ": the build renders every sound";
        const eng::AudioClip& clip = *bank_->find(name)->clip;
        EXPECT_EQ(file->sampleRate(), clip.sampleRate()) << name;
        EXPECT_TRUE(std::equal(clip.int16Samples().begin(), clip.int16Samples().end(), file->int16Samples().begin(),
                               file->int16Samples().end()))
            << name;
    }
}

}  // namespace
