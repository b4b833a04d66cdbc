/*
 * Tests the particle simulator by stepping it through known time spans and comparing counts,
 * positions and colours with values worked out by hand. A description goes in at construction,
 * play() starts a cycle, and each step() emits, moves and ages particles. Emitting, playing and
 * being alive are separate states: particles can outlive the emission, and a stopped system is no
 * longer playing while its particles live out. Most expected numbers depend on the step sizes and
 * lifetimes chosen in the test, so change them together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/particles/particle_simulator.h"

namespace {

using eng::ParticleSimulator;
using eng::ParticleSystemDesc;

// Steps in fixed frames of 0.02 s until `seconds` of simulated time have passed.
void run(ParticleSimulator& sim, float seconds, float dt = 0.02f) {
    // Rounded, not cut off: a quotient such as 1.2 / 0.02 may come out just under 60 in float, and
    // truncation would then lose a frame.
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) sim.step(dt);
}

// A one-second cycle at 20 particles per second, each living 0.5 s, so about 10 are alive once the
// stream has settled. Tests change single members of it.
ParticleSystemDesc steadyStream() {
    ParticleSystemDesc desc;
    desc.duration = 1;
    desc.emissionRate = 20;
    desc.lifetime = 0.5f;
    desc.startSpeed = 0;
    return desc;
}

TEST(ParticleSimulator, OneShotPlaysUntilDurationOverAndLastParticleDead) {
    ParticleSimulator sim(steadyStream());
    EXPECT_FALSE(sim.isPlaying());
    sim.play();
    // Emission ends at 1 s, but particles born shortly before live until about 1.5 s. At 1.2 s
    // some are left; the next run ends at 1.6 s, when all are gone.
    run(sim, 1.2f);
    EXPECT_FALSE(sim.isEmitting());
    EXPECT_GT(sim.particleCount(), 0u);
    EXPECT_TRUE(sim.isPlaying()) << "particles of a finished cycle still show";
    run(sim, 0.4f);
    EXPECT_FALSE(sim.isPlaying());
    EXPECT_FALSE(sim.isAlive());
}

TEST(ParticleSimulator, StopEndsPlayingAtOnceButParticlesLiveOut) {
    ParticleSystemDesc desc = steadyStream();
    desc.loop = true;
    ParticleSimulator sim(desc);
    sim.play();
    run(sim, 3.0f);
    EXPECT_TRUE(sim.isPlaying()) << "a loop never ends by itself";
    std::size_t before = sim.particleCount();
    sim.stopEmitting();
    EXPECT_FALSE(sim.isPlaying());
    EXPECT_TRUE(sim.isAlive());
    sim.step(0.02f);
    // The count is unsigned, so less than before + 1 means no more than before. Some may have died
    // in this step.
    EXPECT_LT(sim.particleCount(), before + 1) << "no new particles after stop";
    EXPECT_GT(sim.particleCount(), 0u);
    // Together with the step above, 0.52 s have passed since the stop, longer than the 0.5 s
    // lifetime.
    run(sim, 0.5f);
    EXPECT_FALSE(sim.isAlive());

    sim.play();
    sim.step(0.02f);
    sim.stopAndClear();
    EXPECT_EQ(sim.particleCount(), 0u);
    EXPECT_FALSE(sim.isAlive());
}

TEST(ParticleSimulator, PlayWhilePlayingDoesNotRestartTheCycle) {
    ParticleSimulator sim(steadyStream());
    sim.play();
    run(sim, 0.6f);
    float time = sim.cycleTime();
    sim.play();
    EXPECT_FLOAT_EQ(sim.cycleTime(), time);
    // Reaches 1.6 s, past the end of the cycle and of the last particle, so the next play() begins
    // a new cycle at time 0.
    run(sim, 1.0f);
    EXPECT_FALSE(sim.isPlaying());
    sim.play();
    EXPECT_TRUE(sim.isPlaying()) << "a finished system plays again";
    EXPECT_FLOAT_EQ(sim.cycleTime(), 0);
}

TEST(ParticleSimulator, RateCarriesFractionsAcrossUnevenFrames) {
    ParticleSystemDesc desc = steadyStream();
    desc.emissionRate = 10;
    desc.lifetime = 5;
    ParticleSimulator sim(desc);
    sim.play();
    // Each step is due 10 * 0.025 = 0.25 of a particle. If the fraction were dropped between
    // steps, none would ever be born; carried over, it gives one every fourth step.
    for (int i = 0; i < 40; ++i) sim.step(0.025f);  // exactly the 1 s cycle
    EXPECT_EQ(sim.particleCount(), 10u);
}

TEST(ParticleSimulator, BurstsFireOncePerCycleAndAgainWhenLooping) {
    ParticleSystemDesc desc;
    desc.duration = 1;
    desc.loop = true;
    desc.emissionRate = 0;
    // Longer than the whole test, so no particle dies and the count is the sum of the bursts so
    // far.
    desc.lifetime = 10;
    desc.bursts = {{0, 10}, {0.5f, 5}};
    ParticleSimulator sim(desc);
    sim.play();
    sim.step(0.02f);
    EXPECT_EQ(sim.particleCount(), 10u) << "a burst at 0 fires on the first step";
    run(sim, 0.5f);
    EXPECT_EQ(sim.particleCount(), 15u);
    // Time is now 1.02 s, just into the second cycle: 10 + 5 + 10 = 25.
    run(sim, 0.5f);
    EXPECT_EQ(sim.particleCount(), 25u) << "the next cycle's first burst";
    sim.step(0.33f);
    // The two long steps go from 1.02 to 1.35 and then 1.68 s. The second passes the burst due at
    // 1.5 s, which must fire although no step lands on it.
    sim.step(0.33f);
    EXPECT_EQ(sim.particleCount(), 30u);
}

TEST(ParticleSimulator, PoolNeverGrowsPastItsMaximum) {
    ParticleSystemDesc desc = steadyStream();
    desc.emissionRate = 1000;
    desc.lifetime = 10;
    desc.maxParticles = 50;
    ParticleSimulator sim(desc);
    sim.play();
    sim.step(0.02f);
    // Taken with about 20 particles in the pool (1000 * 0.02). If the storage were to grow on the
    // way to 50, its address would normally change.
    const eng::Particle* storage = sim.particles().data();
    run(sim, 0.5f);
    EXPECT_EQ(sim.particleCount(), 50u);
    EXPECT_EQ(sim.particles().data(), storage) << "the pool was reallocated";
}

TEST(ParticleSimulator, SameSeedSameEffectOtherSeedOtherEffect) {
    ParticleSystemDesc desc = steadyStream();
    // A range of speeds and a radius make positions depend on the random numbers; with the
    // stream's speed of 0 the seed would show less.
    desc.startSpeed = {1, 5};
    desc.shape.radius = 3;
    ParticleSimulator a(desc), b(desc);
    // Set after a and b are built, so those two share the default seed and only c gets 77.
    desc.seed = 77;
    ParticleSimulator c(desc);
    for (auto* sim : {&a, &b, &c}) {
        sim->play();
        run(*sim, 0.3f);
    }
    // The seed must not affect how many are born. The loop below also uses this count to index c.
    ASSERT_EQ(a.particleCount(), c.particleCount());
    bool cDiffers = false;
    for (std::size_t i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        cDiffers |= !(a.particles()[i].position == c.particles()[i].position);
    }
    EXPECT_TRUE(cDiffers);
}

TEST(ParticleSimulator, GravityAndDragMoveParticles) {
    ParticleSystemDesc desc;
    desc.emissionRate = 0;
    desc.bursts = {{0, 1}};
    desc.lifetime = 10;
    desc.startSpeed = 0;
    desc.gravity = {0, -10};
    ParticleSimulator falling(desc);
    desc.drag = 1;
    ParticleSimulator slowed(desc);
    for (auto* sim : {&falling, &slowed}) {
        sim->play();
        // A separate step for the birth, so that the run covers one full second of falling.
        sim->step(0.01f);  // born
        run(*sim, 1.0f, 0.01f);
    }
    // Free fall for 1 s gives 10 / 2 = 5 units and a speed of 10. The wider tolerance on the
    // position allows for the error of adding up 0.01 s steps.
    EXPECT_NEAR(falling.particles()[0].position.y, -5.0f, 0.1f);
    EXPECT_NEAR(falling.particles()[0].velocity.y, -10.0f, 0.01f);
    // With drag proportional to speed, the fall would be about 10 / e = 3.7 units.
    EXPECT_GT(slowed.particles()[0].position.y, -4.0f);
}

TEST(ParticleSimulator, ColourAndSizeFollowLifetimeCurves) {
    ParticleSystemDesc desc;
    desc.emissionRate = 0;
    desc.bursts = {{0, 1}};
    desc.lifetime = 1;
    desc.startSize = 2;
    desc.startColor = {1, 0.5f, 0, 1};
    desc.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    desc.sizeOverLifetime.keys = {{0, 1}, {0.5f, 2}, {1, 0}};
    ParticleSimulator sim(desc);
    sim.play();
    sim.step(0.02f);
    // Brings the particle to half its life. The tolerance of 0.001 is finer than one frame's
    // change, so the step in which it was born must not count towards its age.
    run(sim, 0.5f);
    const eng::Particle& p = sim.particles()[0];
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    // Start size 2 times the curve's 2 at the halfway key. The alpha above lies halfway from 1 to
    // 0, and green stays at 0.5 because that curve keeps it at 1.
    EXPECT_NEAR(p.size, 4.0f, 1e-3f);

    sim.setStartColor({0, 0, 1, 1});
    EXPECT_EQ(sim.startColor(), (eng::Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(sim.particles()[0].startColor.r, 1) << "colour changes reach new particles only";
}

TEST(ParticleSimulator, WorldParticlesStayBehindAMovingEmitterLocalOnesFollow) {
    ParticleSystemDesc desc;
    desc.emissionRate = 0;
    desc.bursts = {{0, 1}};
    desc.lifetime = 10;
    desc.startSpeed = 0;
    desc.space = eng::SimulationSpace::World;
    ParticleSimulator world(desc);
    desc.space = eng::SimulationSpace::Local;
    ParticleSimulator local(desc);
    for (auto* sim : {&world, &local}) {
        // Placed before the first step, because a world-space particle takes its position from the
        // emitter at birth. The move to 200 afterwards must not reach it.
        sim->setPlacement({{100, 0}, 0, {2, 2}});
        sim->play();
        sim->step(0.02f);
        sim->setPlacement({{200, 0}, 0, {2, 2}});
        sim->step(0.02f);
    }
    EXPECT_EQ(world.particles()[0].position, (eng::Vec2{100, 0}));
    EXPECT_FLOAT_EQ(world.particles()[0].startSize, 2);
    EXPECT_EQ(local.particles()[0].position, (eng::Vec2{0, 0})) << "local particles are drawn through the emitter";
}

// One emission shape with a check for each particle born from it. The checks capture nothing, so
// plain function pointers can hold them.
struct ShapeCase {
    const char* name;
    eng::EmissionShape shape;
    bool (*bornRight)(const eng::Particle&);
};

TEST(ParticleSimulator, EmissionShapesPlaceAndAimParticles) {
    const ShapeCase cases[] = {
        {"circle rim", {eng::EmissionShapeKind::Circle, 2, true, {}, 0},
         [](const eng::Particle& p) {
             // Dividing by the radius 2 gives the unit direction from the centre. A dot product of
             // 1 with the velocity means that the particle leaves straight outwards at speed 1.
             return std::abs(p.position.length() - 2) < 1e-4f &&
                    std::abs(eng::dot(p.position / 2, p.velocity) - 1) < 1e-4f;
         }},
        {"circle disc", {eng::EmissionShapeKind::Circle, 2, false, {}, 0},
         [](const eng::Particle& p) { return p.position.length() <= 2 + 1e-4f; }},
        {"box", {eng::EmissionShapeKind::Box, 0, false, {4, 2}, 0},
         [](const eng::Particle& p) {
             // The box size is the full width and height, so 4 by 2 reaches 2 and 1 from the
             // centre. Particles all leave straight up.
             return std::abs(p.position.x) <= 2 && std::abs(p.position.y) <= 1 && p.velocity == eng::Vec2{0, 1};
         }},
        {"cone", {eng::EmissionShapeKind::Cone, 1, false, {}, 30},
         [](const eng::Particle& p) {
             // Born on a flat line through the emitter, up to the radius on either side. The angle
             // is measured from straight up, so at speed 1 the upward part is at least cos 30°,
             // about 0.866.
             return p.position.y == 0 && std::abs(p.position.x) <= 1 &&
                    p.velocity.y >= std::cos(30.0f * 3.14159265f / 180) - 1e-4f;
         }},
    };
    for (const ShapeCase& c : cases) {
        ParticleSystemDesc desc;
        desc.emissionRate = 0;
        desc.bursts = {{0, 200}};
        // Must be no less than the burst, or the count checked below could not reach 200.
        desc.maxParticles = 200;
        desc.lifetime = 10;
        desc.shape = c.shape;
        ParticleSimulator sim(desc);
        sim.play();
        sim.step(0.001f);
        ASSERT_EQ(sim.particleCount(), 200u) << c.name;
        for (const eng::Particle& p : sim.particles()) {
            ASSERT_TRUE(c.bornRight(p)) << c.name << " at " << p.position.x << "," << p.position.y;
        }
    }
}

TEST(ParticleSimulator, OutOfRangeDescriptionIsClampedWithAWarning) {
    eng::LogCapture capture;
    ParticleSystemDesc desc;
    desc.duration = -1;
    desc.maxParticles = 1'000'000;
    // The negative end is raised to 0 and the ends are put in order, which gives 0 to 2.
    desc.lifetime = {2, -1};
    // A burst with a negative count is dropped, not kept with a count of 0.
    desc.bursts = {{0.1f, -3}};
    ParticleSimulator sim(desc);
    EXPECT_FLOAT_EQ(sim.desc().duration, 0.01f);
    EXPECT_EQ(sim.desc().maxParticles, 10000);
    EXPECT_FLOAT_EQ(sim.desc().lifetime.min, 0);
    EXPECT_FLOAT_EQ(sim.desc().lifetime.max, 2);
    EXPECT_TRUE(sim.desc().bursts.empty());
    EXPECT_GE(capture.count(eng::LogLevel::Warning), 4u);
    sim.play();
    // The cycle of 0.01 s is shorter than one step of 0.02 s, so it begins and ends within a
    // single step.
    run(sim, 1.0f);  // a tiny looping-free cycle still ends cleanly
    EXPECT_FALSE(sim.isEmitting());
}

}  // namespace
