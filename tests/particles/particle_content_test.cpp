/*
 * Loads each authored particle effect from the content folder and plays it for five simulated
 * seconds. An effect must load without any log record, must not start by itself, and must still be
 * playing afterwards exactly when it loops.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/particles/particle_simulator.h"
#include "engine/particles/particle_world.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(RV_SOURCE_DIR) / "content";

TEST(AuthoredParticles, EverySystemReadsCleanlyAndBehavesAsItsLoopFlagSays) {
    eng::ParticleWorldSystem library(kContent);
    int systems = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "particles")) {
        const auto& path = entry.path();
        if (path.extension() != ".json" || path.stem() == "particle_manager") continue;
        std::string name = "particles/" + path.stem().string();
        eng::LogCapture capture;
        const eng::ParticleSystemDesc* desc = library.findEffect(name);
        ASSERT_NE(desc, nullptr) << name;
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(capture.records().empty()) << name << ": " << capture.records().front().message;
        EXPECT_FALSE(desc->playOnActivate) << name << ": templates must not play by themselves";

        eng::ParticleSimulator sim(*desc);
        sim.play();
        // 300 steps of 1/60 s make 5 s, so a one-shot effect has to finish its cycle and lose its
        // last particle within that time.
        for (int frame = 0; frame < 300; ++frame) sim.step(1.0f / 60);
        EXPECT_EQ(sim.isPlaying(), desc->loop) << name << " after 5 s";
        ++systems;
    }
    // Keeps the test from passing on an empty or mostly skipped folder.
    EXPECT_GE(systems, 16);
}

}  // namespace
