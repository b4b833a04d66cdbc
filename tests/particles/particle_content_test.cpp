#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/particles/particle_desc_reader.h"
#include "engine/particles/particle_simulator.h"

namespace {

nlohmann::json authoredEffects() {
    std::ifstream in(std::string(RV_SOURCE_DIR) + "/content/particles/effects.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Every system of every authored effect, children included, with where it came from.
std::vector<std::pair<std::string, nlohmann::json>> authoredSystems() {
    std::vector<std::pair<std::string, nlohmann::json>> systems;
    const nlohmann::json effects = authoredEffects();
    for (const auto& item : effects.items()) {
        const std::string& name = item.key();
        const nlohmann::json& effect = item.value();
        systems.emplace_back(name, effect.at("system"));
        for (const auto& child : effect.value("children", nlohmann::json::array())) {
            systems.emplace_back(name + "/" + child.at("name").get<std::string>(), child.at("system"));
        }
    }
    return systems;
}

TEST(AuthoredParticles, EverySystemReadsCleanlyAndBehavesAsItsLoopFlagSays) {
    auto systems = authoredSystems();
    ASSERT_GE(systems.size(), 16u);
    for (const auto& [name, json] : systems) {
        eng::LogCapture capture;
        eng::ParticleSimulator sim(eng::particleDescFromJson(json, name));
        EXPECT_TRUE(capture.records().empty()) << name << ": " << capture.records().front().message;
        sim.play();
        for (int frame = 0; frame < 300; ++frame) sim.step(1.0f / 60);
        EXPECT_EQ(sim.isPlaying(), sim.desc().loop) << name << " after 5 s";
        EXPECT_LE(sim.particleCount(), static_cast<std::size_t>(sim.desc().maxParticles)) << name;
    }
}

}  // namespace
