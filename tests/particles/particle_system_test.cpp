/*
 * Drives particle effects through a real world in fixed steps and checks when they play, stop,
 * emit and die out. The fixture owns the world with its particle system installed; tests build
 * objects, call play or stop, step frames, then read the component's particles or its simulator. A
 * flag on play, stop and isPlaying decides whether child systems are included, and several checks
 * turn on the gap between having stopped and still having live particles. The last test stands
 * apart: it reads named effects from a folder it writes itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"

namespace {

using eng::ParticleSystem;
using eng::ParticleSystemDesc;

// Fifty frames make one second, so frames(60) is 1.2 s; the frame counts in the tests are chosen
// against the durations and lifetimes given there.
constexpr float kFrame = 0.02f;

// Nothing plays on activation and particles have no speed, so a test decides the start itself and
// a particle stays where it was born. At 20 per second, five frames (0.1 s) are worth about two
// particles.
ParticleSystemDesc oneShot(float duration, float lifetime) {
    ParticleSystemDesc desc;
    desc.duration = duration;
    desc.emissionRate = 20;
    desc.lifetime = lifetime;
    desc.startSpeed = 0;
    desc.playOnActivate = false;
    return desc;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() { world.addSystem<eng::ParticleWorldSystem>(); }

    // An effect with one child system; the child lives longer than the parent.
    ParticleSystem& effectWithChild(ParticleSystemDesc parentDesc, ParticleSystemDesc childDesc) {
        eng::SceneObject& root = world.createObject("Effect");
        // Parenting the child under root is what lets play() and stop() on the parent system reach
        // it.
        eng::SceneObject& child = world.createObject("Child", &root);
        auto& parentSystem = root.addComponent<ParticleSystem>();
        parentSystem.setDescription(std::move(parentDesc));
        child.addComponent<ParticleSystem>().setDescription(std::move(childDesc));
        // Points at the component held by the child object, so it is usable only while that object
        // exists. A second call in the same test would redirect it.
        childSystem = child.component<ParticleSystem>();
        return parentSystem;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(kFrame);
    }

    eng::World world;
    ParticleSystem* childSystem = nullptr;
};

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessTold) {
    ParticleSystemDesc looping = oneShot(1, 0.5f);
    looping.loop = true;
    ParticleSystem& effect = effectWithChild(looping, looping);

    // With false only the parent starts. The plain call after it has to bring in the child even
    // though the parent is already playing.
    effect.play(false);
    EXPECT_TRUE(effect.isPlaying(false));
    EXPECT_FALSE(childSystem->isPlaying());
    effect.play();
    EXPECT_TRUE(childSystem->isPlaying());
    // Lets both systems emit for 0.1 s; without live particles the isAlive() check after the stop
    // would have nothing to find.
    frames(5);

    effect.stop(false);
    EXPECT_FALSE(effect.isPlaying(false));
    EXPECT_TRUE(effect.isPlaying()) << "the child still plays";
    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(effect.isAlive()) << "stopped particles live out their lifetime";
    // 0.6 s outlasts the 0.5 s lifetime, so even a particle born just before the stop is gone.
    frames(30);
    EXPECT_FALSE(effect.isAlive());
}

// A system's last particle can live until duration plus lifetime: 1 + 0.5 = 1.5 s for the parent,
// 1 + 1 = 2 s for the child. The checks at 1.2, 1.6 and 2.1 s fall on either side of those ends,
// so isPlaying() has to cover leftover particles as well as emission.
TEST_F(ParticleSystemTest, OneShotPlaysUntilItsLastChildParticleDies) {
    ParticleSystem& effect = effectWithChild(oneShot(1, 0.5f), oneShot(1, 1.0f));
    effect.play();
    frames(60);  // 1.2 s: both cycles over, particles still out
    EXPECT_TRUE(effect.isPlaying());
    frames(20);  // 1.6 s: the parent's particles are gone, the child's are not
    EXPECT_FALSE(effect.isPlaying(false));
    EXPECT_TRUE(effect.isPlaying());
    frames(25);  // 2.1 s
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleSystemTest, CopiesAutoPlayOnActivationAndAStraySecondPlayIsHarmless) {
    ParticleSystemDesc desc = oneShot(1, 0.5f);
    desc.playOnActivate = true;
    eng::SceneObject& templ = world.createObject("Template");
    // Deactivated before the component is added; on an active object playOnActivate could start
    // the template itself.
    templ.setActive(false);
    templ.addComponent<ParticleSystem>().setDescription(desc);
    EXPECT_FALSE(templ.component<ParticleSystem>()->isPlaying()) << "an inactive template does not play";

    eng::SceneObject& copy = world.instantiate(templ);
    copy.setActive(true);
    auto* system = copy.component<ParticleSystem>();
    EXPECT_TRUE(system->isPlaying());
    // Half of the 1 s cycle. A second play() that restarted the system would move cycleTime back
    // and fail the comparison.
    frames(25);
    float cycle = system->simulator().cycleTime();
    system->play();
    EXPECT_FLOAT_EQ(system->simulator().cycleTime(), cycle);
    EXPECT_FLOAT_EQ(copy.component<ParticleSystem>()->desc.duration, 1) << "the description is copied";
}

TEST_F(ParticleSystemTest, OnlySystemsOnActiveObjectsAdvance) {
    ParticleSystem& effect = effectWithChild(oneShot(1, 5), oneShot(1, 5));
    effect.play();
    // With a 5 s lifetime no particle dies during this test, so a count can only grow while its
    // system advances. The child's count must therefore stand still exactly, while the parent's
    // rises.
    frames(10);
    std::size_t parentCount = effect.particles().size();
    childSystem->object().setActive(false);
    std::size_t childCount = childSystem->particles().size();
    frames(10);
    EXPECT_GT(effect.particles().size(), parentCount);
    EXPECT_EQ(childSystem->particles().size(), childCount);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesAreBornWhereTheObjectIs) {
    ParticleSystemDesc desc = oneShot(1, 5);
    desc.space = eng::SimulationSpace::World;
    // No steady emission and a single burst of one particle at time 0, so particles()[0] is the
    // one born in the first frame.
    desc.emissionRate = 0;
    desc.bursts = {{0, 1}};
    eng::SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 20, 0});
    eng::SceneObject& holder = world.createObject("Holder", &parent);
    holder.transform().setLocalPosition({5, 0, 0});
    auto& system = holder.addComponent<ParticleSystem>();
    system.setDescription(desc);
    system.play();
    frames(1);
    // The particle was born at x = 10 + 5 = 15, y = 20. Had it been kept in the object's own
    // space, it would follow this move to (105, 100).
    parent.transform().setPosition({100, 100, 0});
    frames(1);
    ASSERT_EQ(system.particles().size(), 1u);
    EXPECT_EQ(system.particles()[0].position, (eng::Vec2{15, 20}));
}

TEST_F(ParticleSystemTest, StartColourReachesNewParticles) {
    ParticleSystem& effect = effectWithChild(oneShot(1, 5), oneShot(1, 5));
    EXPECT_EQ(effect.startColor(), eng::Color::white());
    effect.setStartColor({1, 0, 0, 1});
    effect.play(false);
    // back() needs at least one particle, so the system must have emitted before the colour is
    // read.
    frames(5);
    EXPECT_EQ(effect.startColor(), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(effect.particles().back().startColor, (eng::Color{1, 0, 0, 1}));
}

TEST(ParticleEffectFiles, NamedEffectsAreReadOnceFromTheContentFolder) {
    auto root = std::filesystem::path(RV_BINARY_DIR) / "test-particle-effects";
    std::filesystem::create_directories(root / "particles");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the world looks for it.
    std::ofstream(root / "particles" / "puff.json") << R"({"duration": 0.5, "loop": true, "maxParticles": 7})";

    eng::World world;
    auto& particles = world.addSystem<eng::ParticleWorldSystem>(root);
    eng::SceneObject& holder = world.createObject("Puff");
    holder.setActive(false);
    // The name is set while the object is inactive; activation then finds the effect, and the
    // simulator's description shows the values from the file.
    holder.addComponent<ParticleSystem>().effect = "particles/puff";
    holder.setActive(true);
    const auto& desc = holder.component<ParticleSystem>()->simulator().desc();
    EXPECT_TRUE(desc.loop);
    EXPECT_EQ(desc.maxParticles, 7);
    // Read once: a later look-up answers from memory even when the file has
    // changed (or gone) since.
    const eng::ParticleSystemDesc* first = particles.findEffect("particles/puff");
    std::ofstream(root / "particles" / "puff.json") << R"({"duration": 0.5, "loop": false, "maxParticles": 3})";
    const eng::ParticleSystemDesc* again = particles.findEffect("particles/puff");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->maxParticles, 7);

    // Three refused names give three errors; two of them lead out of the content folder. Asking
    // again for the missing one adds no error, so failures are remembered as well as successes.
    eng::LogCapture capture;
    for (const char* bad : {"particles/none", "../outside", "/etc/passwd"}) {
        EXPECT_EQ(particles.findEffect(bad), nullptr) << bad;
    }
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 3u);
    particles.findEffect("particles/none");
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 3u) << "a missing effect is reported once";
}

}  // namespace
