/*
 * Renders small sounds and measures the clips instead of comparing them with stored recordings.
 * Pitch is read from the number of sign changes, brightness from the size of the steps between
 * samples, and the wrapping of a loop from a second rendering with its notes written out twice.
 * Many tests build their sound with single, which pairs one instrument with one note. A note
 * refers to its instrument by index and then gives start, length, frequency and velocity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stop_token>

#include "engine/audio/synth.h"

namespace {

using namespace eng::synth;

// A 441 Hz tone has a period of exactly 100 frames at this rate.
constexpr int kRate = 44100;

// A tone changes sign twice per cycle, so expect about 2 * frequency * seconds. Zero counts as
// positive, so a stretch of silence adds no crossings. Only channel 0 is read, and `to` is
// exclusive.
int zeroCrossings(const eng::AudioClip& clip, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t f = from + 1; f < to; ++f)
        if ((clip.sample(f - 1, 0) < 0) != (clip.sample(f, 0) < 0)) ++count;
    return count;
}

// The instrument ends up at index 0, so the note passed in must name instrument 0 to be heard.
SoundDesc single(Instrument ins, Note note) {
    SoundDesc d;
    d.name = "test";
    d.instruments.push_back(std::move(ins));
    d.notes.push_back(note);
    return d;
}

TEST(SynthTest, NoteNames) {
    EXPECT_FLOAT_EQ(noteFrequency("A4"), 440.0f);
    EXPECT_NEAR(noteFrequency("C4"), 261.626f, 0.01f);
    EXPECT_FLOAT_EQ(noteFrequency("C#5"), noteFrequency("Db5"));
    EXPECT_NEAR(noteFrequency("Bb3"), 233.082f, 0.01f);
    // Zero marks a name that cannot be read. The list covers an empty name, a missing octave, an
    // unknown letter or accidental, and octaves that are negative or have two digits.
    for (const char* bad : {"", "C", "H4", "C#", "Cx4", "C10", "A-1"}) EXPECT_EQ(noteFrequency(bad), 0.0f) << bad;
}

TEST(SynthTest, SineHasItsPitchAndTheOneShotItsLength) {
    Instrument ins;
    ins.envelope = {0.01f, 0.01f, 1.0f, 0.2f};
    const SoundDesc d = single(ins, {0, 0.1f, 1.0f, 441.0f, 1.0f});
    const eng::AudioClip clip = render(d, kRate);
    // The clip lasts until the note has died away: start, held length and the 0.2 s release from
    // the envelope, 1.3 s together.
    EXPECT_NEAR(clip.length(), 0.1 + 1.0 + 0.2, 1e-3);
    EXPECT_EQ(clip.channels(), 1);
    // 441 Hz over the steady half second from 0.3 s to 0.8 s: 441 crossings.
    EXPECT_NEAR(zeroCrossings(clip, kRate * 3 / 10, kRate * 8 / 10), 441, 2);
    float peak = 0;
    for (std::size_t i = 0; i < clip.frameCount(); ++i) peak = std::max(peak, std::fabs(clip.sample(i, 0)));
    // Rendering scales the sound so that its loudest sample meets the description's peak.
    EXPECT_NEAR(peak, d.peak, 1e-4f);
    EXPECT_EQ(clip.format(), eng::SampleFormat::Int16) << "rendered sounds are kept in 16 bits";
    EXPECT_EQ(clip.sample(0, 0), 0.0f);                     // silent first sample
    EXPECT_EQ(clip.sample(clip.frameCount() - 1, 0), 0.0f);  // and last
}

TEST(SynthTest, PitchSlideReachesItsTarget) {
    Instrument ins;
    ins.pitchSlide = 12.0f;
    ins.slideTime = 0.2f;
    ins.envelope = {0.01f, 0.01f, 1.0f, 0.05f};
    const eng::AudioClip clip = render(single(ins, {0, 0.0f, 1.0f, 220.0f, 1.0f}), kRate);
    // The slide of 12 semitones doubles 220 Hz to 440 Hz within 0.2 s. Counting starts at 0.5 s,
    // when the target should long be reached; without a slide there would be only about 220
    // crossings.
    EXPECT_NEAR(zeroCrossings(clip, kRate / 2, kRate), 440, 3);  // 440 Hz over half a second
}

TEST(SynthTest, RenderingIsDeterministicAndNoiseDiffersPerNote) {
    Instrument noise;
    noise.wave = Waveform::Noise;
    SoundDesc d = single(noise, {0, 0.0f, 0.1f, 0.0f, 1.0f});
    d.notes.push_back({0, 0.2f, 0.1f, 0.0f, 1.0f});
    const eng::AudioClip a = render(d, kRate);
    const eng::AudioClip b = render(d, kRate);
    ASSERT_EQ(a.frameCount(), b.frameCount());
    EXPECT_TRUE(std::ranges::equal(a.int16Samples(), b.int16Samples()));
    // The second note starts at 0.2 s, which is frame 8820.
    const std::size_t second = kRate / 5;
    int same = 0;
    // Compares 900 frames at equal distances from the two starts. The first 100 are left out,
    // since notes that both rise from silence could agree there merely by being near zero.
    for (std::size_t i = 100; i < 1000; ++i) same += a.sample(i, 0) == a.sample(second + i, 0);
    EXPECT_LT(same, 10);
}

TEST(SynthTest, LowPassTakesTheEdgeOffNoise) {
    auto roughness = [](const eng::AudioClip& c) {  // mean |step| over mean |level|
        double steps = 0, level = 0;
        for (std::size_t f = 1; f < c.frameCount(); ++f) {
            steps += std::fabs(c.sample(f, 0) - c.sample(f - 1, 0));
            level += std::fabs(c.sample(f, 0));
        }
        // Dividing by the level makes the figure independent of loudness, so the scaling done by
        // rendering does not disturb the comparison. The clip must not be silent.
        return steps / level;
    };
    Instrument raw;
    raw.wave = Waveform::Noise;
    Instrument soft = raw;
    soft.filter = {FilterMode::LowPass, 500.0f, 0.0f, 0.707f};
    const Note note{0, 0.0f, 0.5f, 0.0f, 1.0f};
    EXPECT_LT(roughness(render(single(soft, note), kRate)), roughness(render(single(raw, note), kRate)) / 5);
}

// A loop is exactly what one pass of an endless repetition sounds like, so its
// end runs on into its start without a seam.
TEST(SynthTest, LoopTailsWrapSoTheLoopRepeatsSeamlessly) {
    Instrument pad;
    pad.wave = Waveform::Triangle;
    pad.envelope = {0.05f, 0.1f, 0.6f, 0.4f};
    pad.filter = {FilterMode::LowPass, 1200.0f, 0.0f, 0.707f};
    SoundDesc loop;
    loop.name = "loop";
    loop.loop = true;
    loop.duration = 1.0f;
    // A peak of zero leaves the levels unscaled. Otherwise the two renderings could be scaled by
    // different factors and would not match sample for sample.
    loop.peak = 0.0f;  // compare raw levels
    loop.instruments.push_back(pad);
    // The second note is held until 1.2 s and fades until 1.6 s, so 0.6 s of it has to be added to
    // the start of the one-second loop.
    loop.notes = {{0, 0.0f, 0.4f, 220.0f, 1.0f}, {0, 0.7f, 0.5f, 330.0f, 1.0f}};  // the second rings past the end

    // The same two notes are written out again one second later. In the second pass, the first
    // pass's late note is still ringing, just as the wrapped tail does in the loop.
    SoundDesc twice = loop;
    twice.loop = false;
    twice.duration = 2.0f;
    twice.notes.push_back({0, 1.0f, 0.4f, 220.0f, 1.0f});
    twice.notes.push_back({0, 1.7f, 0.5f, 330.0f, 1.0f});
    twice.name = "loop";

    const eng::AudioClip wrapped = render(loop, kRate);
    ASSERT_EQ(wrapped.frameCount(), static_cast<std::size_t>(kRate));
    // Noise seeds are per note index, so use tonal notes: the steady second pass equals the loop.
    const eng::AudioClip unrolled = render(twice, kRate);
    float worst = 0;
    for (std::size_t f = 0; f + 300 < wrapped.frameCount(); ++f)
        worst = std::max(worst, std::fabs(wrapped.sample(f, 0) - unrolled.sample(kRate + f, 0)));
    EXPECT_LT(worst, 1e-4f);
    // After 10 frames the new note has hardly begun its 0.05 s attack, so a level like this has to
    // come from the note before it.
    EXPECT_GT(std::fabs(wrapped.sample(10, 0)), 1e-3f);  // the tail really arrived at the start
}

TEST(SynthTest, PannedSoundsAreStereo) {
    Instrument left;
    left.pan = -1.0f;
    SoundDesc d = single(left, {0, 0.0f, 0.2f, 440.0f, 1.0f});
    // Set by hand, because a description built here does not become stereo from its instrument's
    // pan.
    d.stereo = true;
    const eng::AudioClip clip = render(d, kRate);
    ASSERT_EQ(clip.channels(), 2);
    float l = 0, r = 0;
    for (std::size_t f = 0; f < clip.frameCount(); ++f) {
        l = std::max(l, std::fabs(clip.sample(f, 0)));
        r = std::max(r, std::fabs(clip.sample(f, 1)));
    }
    EXPECT_GT(l, 0.4f);
    EXPECT_LT(r, 1e-4f);
}

TEST(SynthTest, NothingToRenderGivesAnEmptyClip) {
    SoundDesc d;
    d.name = "empty";
    EXPECT_TRUE(render(d, kRate).empty());
    // Index 3 points past an empty instrument list; such a note has to be passed over, not looked
    // up.
    d.notes.push_back({3, 0.0f, 1.0f, 440.0f, 1.0f});  // refers to no instrument
    EXPECT_TRUE(render(d, kRate).empty());
}

TEST(SynthTest, AStopRequestedBeforeTheNotesGivesAnEmptyClip) {
    Instrument ins;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(render(single(ins, {0, 0.0f, 1.0f, 440.0f, 1.0f}), kRate, stop.get_token()).empty());
    // The same sound without a stop token does render, so the empty clip above is due to the stop
    // request.
    EXPECT_FALSE(render(single(ins, {0, 0.0f, 1.0f, 440.0f, 1.0f}), kRate).empty());
}

}  // namespace
