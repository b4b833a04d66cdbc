/*
 * Follows sounds from JSON text to playable clips. parseSoundFile turns the text into descriptions
 * with notes and instruments, which the tests inspect directly, while SoundBank loads the same
 * kind of text and hands out rendered clips by name. Faulty input shows in two ways, as a missing
 * sound and as a log message, so a LogCapture has to exist before the load it observes. The WAV
 * writer is checked here as well, by file size and by its refusal of an empty clip.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/sound_bank.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace {

constexpr int kRate = 22050;

TEST(SoundBankTest, BadEntriesAreSkippedWithTheirReasonAndTheRestLoad) {
    struct Case { const char* sound; const char* fragment; };
    // The length "1e-30" matters because a loop repeats its pattern until it is full: 8 beats
    // would take about 8e30 passes. The last case asks for 64 voices of 60 s, which is 3840 s of
    // sound.
    const Case cases[] = {
        {R"({"voices": [{"instrument": {"wave": "saw"}}]})", "unknown wave 'saw'"},
        {R"({"voices": [{"instrument": {}, "note": "H2"}]})", "'H2' is not a note name"},
        {R"({"voices": [{"instrument": "organ"}]})", "unknown instrument 'organ'"},
        {R"({"loop": true, "voices": [{"instrument": {}}]})", "needs 'beats' or 'duration'"},
        {R"({"voices": {"instrument": {}}})", "'voices' must be a list"},
        {R"({"tempo": 90, "tracks": [{"instrument": {}, "notes": "C4:x"}]})", "bad length"},
        {R"({"loop": true, "beats": 8, "tracks": [{"instrument": {}, "notes": "r:1e-30"}]})", "bad length"},
        {R"({"voices": [{"instrument": {}, "length": "long"}]})", "'length' must be a number"},
        {R"({"volume": 1})", "no voices or tracks"},
        // Minutes of synthesis for one sound: refused before any is rendered.
        {R"({"voices": [{"instrument": {}, "length": 60, "repeat": {"count": 64, "interval": 0}}]})", "s of synthesis"},
    };
    for (const Case& c : cases) {
        eng::LogCapture capture;
        eng::SoundBank bank;
        // The faulty entry is placed beside a good one in the same text, so each case shows that
        // the fault costs only its own sound.
        const std::string text = std::string(R"({"sounds": {"Good": {"voices": [{"instrument": {}}]}, "Bad": )") + c.sound + "}}";
        // Loading still reports success when an entry was skipped; the log and the failed look-up
        // tell of the loss.
        EXPECT_TRUE(bank.loadText(text, kRate));
        EXPECT_EQ(bank.find("Bad"), nullptr) << c.fragment;
        ASSERT_NE(bank.find("Good"), nullptr);
        EXPECT_FALSE(bank.find("Good")->clip->empty());
        EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "sound 'Bad' skipped")) << c.fragment;
        EXPECT_TRUE(capture.contains(c.fragment)) << c.fragment;
    }
}

TEST(SoundBankTest, UnreadableFilesLoadNothing) {
    // Three ways to hold no sounds: JSON that breaks off, a list at the top level, and an object
    // without "sounds".
    for (const char* text : {"{\"sounds\": {", "[1, 2]", "{\"other\": {}}"}) {
        eng::LogCapture capture;
        eng::SoundBank bank;
        bank.loadText(text, kRate);
        EXPECT_EQ(bank.size(), 0u) << text;
        EXPECT_GE(capture.count(eng::LogLevel::Error), 1u) << text;
    }
    eng::LogCapture capture;
    eng::SoundBank bank;
    EXPECT_FALSE(bank.loadFile("/nonexistent/sounds.json"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "cannot read sound file"));
}

TEST(SoundBankTest, LoopTracksRepeatToFillTheLoopAndInstrumentsInherit) {
    const char* text = R"({
      "instruments": { "soft": { "wave": "triangle", "gain": 0.5, "legato": 0.5 } },
      "sounds": { "Loop": { "loop": true, "tempo": 120, "beats": 8, "volume": 0.4,
        "tracks": [ { "instrument": { "base": "soft", "pan": 0.5 }, "notes": "C4:1 r:1 E4+G4:2", "start": 0 } ] } } })";
    // Starts as false, so the assertion passes only if the parser sets it.
    bool ok = false;
    const auto sounds = eng::parseSoundFile(text, "test", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(sounds.size(), 1u);
    const eng::synth::SoundDesc& d = sounds[0].desc;
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.4f);
    EXPECT_TRUE(d.loop);
    EXPECT_TRUE(d.stereo);                 // a panned instrument makes the sound stereo
    EXPECT_FLOAT_EQ(d.duration, 4.0f);     // 8 beats at 120 bpm
    ASSERT_EQ(d.notes.size(), 6u);         // the 4-beat pattern twice: C4, then E4 and G4 together
    // The pattern takes 1 + 1 + 2 = 4 beats, and a beat lasts 0.5 s. Note 3 is C4 of the second
    // pass, at beat 4 or 2 s; note 4 is E4, two beats later at 3 s.
    EXPECT_FLOAT_EQ(d.notes[3].start, 2.0f);
    EXPECT_FLOAT_EQ(d.notes[4].start, 3.0f);
    EXPECT_FLOAT_EQ(d.notes[4].length, 0.5f);  // 2 beats held for half their time
    // The track names neither wave nor gain: both come from "soft" through "base", while the pan
    // is its own.
    EXPECT_EQ(d.instruments[d.notes[0].instrument].wave, eng::synth::Waveform::Triangle);
    EXPECT_FLOAT_EQ(d.instruments[d.notes[0].instrument].gain, 0.5f);

    eng::SoundBank bank;
    bank.loadText(text, kRate);
    const eng::SoundAsset* loop = bank.find("Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop);
    // A loop is exactly as long as its beats, 4 s or 88200 frames; ringing notes do not lengthen
    // it.
    EXPECT_EQ(loop->clip->frameCount(), static_cast<std::size_t>(4 * kRate));
}

TEST(SoundBankTest, RepeatedVoicesStepPitchAndVelocity) {
    const auto sounds = eng::parseSoundFile(R"({"sounds": {"R": {"voices": [
        {"instrument": {}, "note": "A4", "start": 0.1, "length": 0.05, "repeat": {"count": 3, "interval": 0.2, "semitones": 12, "velocity": 0.5}}]}}})",
                                            "test");
    ASSERT_EQ(sounds.size(), 1u);
    const auto& notes = sounds[0].desc.notes;
    ASSERT_EQ(notes.size(), 3u);
    // Index 2 has been stepped twice: it starts at 0.1 + 2 * 0.2 = 0.5 s, two octaves above 440 Hz
    // is 1760 Hz, and the velocity is 1 * 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(notes[2].start, 0.5f, 1e-6f);
    EXPECT_NEAR(notes[2].frequency, 1760.0f, 0.01f);
    EXPECT_NEAR(notes[2].velocity, 0.25f, 1e-6f);
}

TEST(WavFileTest, WritesAPlayableHeader) {
    const auto path = std::filesystem::path(RV_BINARY_DIR) / "wav_file_test.wav";
    const auto clip = eng::AudioClip::fromFloat("w", 8000, 2, std::vector<float>(200, 0.5f));
    ASSERT_TRUE(eng::writeWav(path, clip));
    // The 200 float values are stored as 16-bit samples of 2 bytes each, after a header of 44
    // bytes: 444 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 200u * 2u);
    std::filesystem::remove(path);
    eng::LogCapture capture;
    EXPECT_FALSE(eng::writeWav(path, eng::AudioClip{}));
}

}  // namespace

// Rendering on first use gives the very clip that rendering at load gives.
TEST(SoundBankTest, DeferredRenderingMakesTheSameClipOnFirstLookUp) {
    const char* text = R"({ "sounds": { "Chime": { "tempo": 120, "beats": 2,
        "tracks": [ { "instrument": { "wave": "sine" }, "notes": "E5:1 G5:1" } ] } } })";
    eng::SoundBank now, later;
    ASSERT_TRUE(now.loadText(text, 8000, "test", eng::SoundRendering::AllAtLoad));
    ASSERT_TRUE(later.loadText(text, 8000, "test", eng::SoundRendering::OnFirstUse));
    ASSERT_TRUE(later.contains("Chime"));
    const eng::SoundAsset* a = now.find("Chime");
    const eng::SoundAsset* b = later.find("Chime");
    // Checked before anything is dereferenced, since a failed look-up gives null.
    ASSERT_TRUE(a && b && a->clip && b->clip);
    EXPECT_GT(a->clip->frameCount(), 0u);
    EXPECT_TRUE(std::ranges::equal(a->clip->int16Samples(), b->clip->int16Samples()));
    // This compares pointers, not samples: a second rendering would give equal samples in another
    // clip and fail here.
    EXPECT_EQ(later.find("Chime")->clip, b->clip) << "rendered once, then kept";
}
