/*
 * Checks how JSON text becomes a particle description. A wrong member costs one warning and keeps
 * its default, while text that is not a JSON object costs one error and gives no description. Some
 * tests pass the result on to a simulator, because the limits on rate and particle count have to
 * hold there too.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/particles/particle_desc_reader.h"
#include "engine/particles/particle_simulator.h"

#include <cmath>
#include <limits>

namespace {

TEST(ParticleDescReader, ReadsEveryMember) {
    auto desc = eng::parseParticleDesc(R"({
        "duration": 2, "loop": true, "playOnActivate": false,
        "emissionRate": 5, "bursts": [{"time": 0.5, "count": 12}],
        "lifetime": [0.5, 1.5], "startSpeed": 100, "startSize": [10, 20],
        "startRotation": [0, 360], "rotationSpeed": 90, "startColor": "#FF800080",
        "gravity": [0, -200], "drag": 0.5,
        "colorOverLifetime": [{"time": 1, "color": [1, 1, 1, 0]}, {"time": 0, "color": [1, 1, 1]}],
        "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1.5}],
        "shape": {"kind": "cone", "radius": 4, "angle": 15},
        "space": "world", "maxParticles": 64, "seed": 9 })",
                                       "test");
    ASSERT_TRUE(desc);
    EXPECT_FLOAT_EQ(desc->duration, 2);
    EXPECT_TRUE(desc->loop);
    EXPECT_FALSE(desc->playOnActivate);
    EXPECT_FLOAT_EQ(desc->emissionRate, 5);
    ASSERT_EQ(desc->bursts.size(), 1u);
    EXPECT_EQ(desc->bursts[0].count, 12);
    EXPECT_FLOAT_EQ(desc->lifetime.max, 1.5f);
    // A single number stands for the whole range, so min is 100 as well.
    EXPECT_FLOAT_EQ(desc->startSpeed.min, 100);
    // The digits run red, green, blue, alpha: FF 80 00 80 gives 128/255 for both green and alpha.
    EXPECT_FLOAT_EQ(desc->startColor.g, 128.0f / 255);
    EXPECT_FLOAT_EQ(desc->startColor.a, 128.0f / 255);
    EXPECT_EQ(desc->gravity, (eng::Vec2{0, -200}));
    // The text lists time 1 (alpha 0) before time 0, whose three numbers leave alpha at 1. Halfway
    // between the sorted keys, alpha is 0.5.
    EXPECT_FLOAT_EQ(desc->colorOverLifetime.evaluate(0.5f).a, 0.5f) << "keys are sorted by time";
    EXPECT_FLOAT_EQ(desc->sizeOverLifetime.evaluate(0.5f), 1);
    EXPECT_EQ(desc->shape.kind, eng::EmissionShapeKind::Cone);
    EXPECT_FLOAT_EQ(desc->shape.coneAngle, 15);
    EXPECT_EQ(desc->space, eng::SimulationSpace::World);
    EXPECT_EQ(desc->maxParticles, 64);
    EXPECT_EQ(desc->seed, 9u);
}

TEST(ParticleDescReader, BadMembersAreLoggedAndKeepTheirDefaults) {
    eng::LogCapture capture;
    auto desc = eng::parseParticleDesc(
        R"({"duration": "long", "lifetime": [1], "shape": {"kind": "star"}, "sparkle": 3, "seed": -4, "maxParticles": 2.5})",
        "bad.json");
    ASSERT_TRUE(desc);
    // Compared with a freshly built description, so the test still holds when the defaults change.
    eng::ParticleSystemDesc defaults;
    EXPECT_FLOAT_EQ(desc->duration, defaults.duration);
    EXPECT_FLOAT_EQ(desc->lifetime.min, defaults.lifetime.min);
    EXPECT_EQ(desc->shape.kind, defaults.shape.kind);
    EXPECT_EQ(desc->seed, defaults.seed);
    EXPECT_EQ(desc->maxParticles, defaults.maxParticles);
    // One for each bad member: duration, lifetime, the shape's kind, sparkle, seed and
    // maxParticles.
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 6u);
    EXPECT_TRUE(capture.contains("bad.json: particle member \"sparkle\" is unknown"));
}

// A rate so large it is infinite as a float, or merely huge: clamped to a
// finite rate, and what is due never exceeds the free room.
TEST(ParticleDescReader, HugeRatesAreClampedAndFillOnlyTheFreeRoom) {
    eng::LogCapture capture;
    // Spliced in as text so that the reader converts the number itself. 1e300 is beyond the range
    // of a float, while the other two fit. Even 3e9 per second asks for 60 million particles in a
    // step of 0.02 s, against room for 50.
    for (const char* rate : {"1e300", "1e30", "3e9"}) {
        auto desc = eng::parseParticleDesc(std::string(R"({"emissionRate": )") + rate +
                                               R"(, "duration": 1e300, "loop": true, "lifetime": 10, "maxParticles": 50})",
                                           "rate.json");
        ASSERT_TRUE(desc);
        EXPECT_TRUE(std::isfinite(desc->emissionRate)) << rate;
        EXPECT_TRUE(std::isfinite(desc->duration)) << rate;
        eng::ParticleSimulator sim(*desc);
        sim.play();
        sim.step(0.02f);
        EXPECT_EQ(sim.particleCount(), 50u) << rate << ": the first frame fills the room";
        // These steps bring the time to 0.22 s. With a lifetime of 10 s no particle dies, so the
        // count must stay at the maximum.
        for (int i = 0; i < 10; ++i) sim.step(0.02f);
        EXPECT_EQ(sim.particleCount(), 50u) << rate;
    }
    // Set in code, past the reader: the simulator holds the same limits.
    eng::ParticleSystemDesc desc;
    // An infinite rate makes the number due infinite as well, so it has to be limited before it
    // can serve as a count.
    desc.emissionRate = std::numeric_limits<float>::infinity();
    desc.maxParticles = 20;
    eng::ParticleSimulator sim(desc);
    sim.play();
    sim.step(0.02f);
    EXPECT_EQ(sim.particleCount(), 20u);
}

TEST(ParticleDescReader, TextThatIsNotAnObjectYieldsNothing) {
    // Empty text, an array, an object cut off before its closing brace, and a bare number. The
    // last two differ in kind: one is broken JSON, the other valid JSON of the wrong type.
    for (const char* text : {"", "[1, 2]", "{\"duration\": 1", "42"}) {
        eng::LogCapture capture;
        EXPECT_FALSE(eng::parseParticleDesc(text, "broken")) << text;
        EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u) << text;
    }
}

TEST(ParticleDescReader, HexColours) {
    EXPECT_EQ(eng::parseHexColor("#FFFFFF"), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(eng::parseHexColor("#00000000"), (eng::Color{0, 0, 0, 0}));
    // Six digits leave alpha at 1, and lower-case digits are accepted.
    EXPECT_EQ(eng::parseHexColor("#ff0000")->r, 1);
    // In turn: nothing at all, no hash sign, three digits, letters that are not hexadecimal, and
    // seven digits.
    for (const char* bad : {"", "FFFFFF", "#FFF", "#GG0000", "#FFFFFFF"}) EXPECT_FALSE(eng::parseHexColor(bad)) << bad;
}

}  // namespace
