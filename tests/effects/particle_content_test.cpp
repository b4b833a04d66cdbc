#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_world.h"
#include "game/effects/particle_manager.h"
#include "game/framework/loaded_world.h"

namespace {

using nlohmann::json;
using rv::EParticleType;

const std::filesystem::path kContent = std::filesystem::path(RV_SOURCE_DIR) / "content";

template <class V>
void setField(eng::Component& component, std::string_view name, V value) {
    *static_cast<V*>(component.type().fields.find(name)->address(component)) = value;
}

// Builds the authored particle-manager tree: just the parts these files use.
void build(eng::World& world, const json& node, eng::SceneObject* parent) {
    eng::SceneObject& object = world.createObject(node.at("name").get<std::string>(), parent);
    object.setActive(false);  // fields are set before the components wake up
    for (const json& component : node.value("components", json::array())) {
        std::string type = component.at("type");
        json fields = component.value("fields", json::object());
        if (type == "ParticleManager") {
            object.addComponent<rv::ParticleManager>();
        } else if (type == "ParticleSystem") {
            object.addComponent<eng::ParticleSystem>().effect = fields.at("effect").get<std::string>();
        } else if (type == "ParticleController") {
            auto& controller = object.addComponent<rv::ParticleController>();
            setField(controller, "_particleType", rv::ParticleTypeFromName(fields.at("_particleType").get<std::string>()));
            setField(controller, "_isDragable", fields.at("_isDragable").get<bool>());
        } else {
            ADD_FAILURE() << "unexpected component " << type;
        }
    }
    for (const json& child : node.value("children", json::array())) build(world, child, &object);
    object.setActive(true);
}

TEST(AuthoredParticleManager, EveryEffectTypeHasATemplateThatPlaysAndEndsAsItShould) {
    eng::World world;
    rv::LoadedWorld::Scope scope(world);
    world.addSystem<eng::ParticleWorldSystem>(kContent);
    eng::LogCapture capture;
    build(world, json::parse(std::ifstream(kContent / "particles" / "particle_manager.json")).at("root"), nullptr);
    EXPECT_TRUE(capture.records().empty()) << capture.records().front().message;

    auto* manager = world.findComponent<rv::ParticleManager>();
    ASSERT_NE(manager, nullptr);
    manager->Init();
    std::set<EParticleType> seen;
    for (auto* controller : manager->object().componentsInChildren<rv::ParticleController>()) {
        EXPECT_TRUE(seen.insert(controller->GetParticleType()).second)
            << "two templates for " << rv::ParticleTypeName(controller->GetParticleType());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(rv::kParticleTypeCount));
    EXPECT_FALSE(seen.contains(EParticleType::Unknown));

    eng::SceneObject& stage = world.createObject("Stage");
    for (int i = 0; i < rv::kParticleTypeCount; ++i) manager->Play(eng::Vec3{}, static_cast<EParticleType>(i), &stage);
    ASSERT_EQ(manager->ActivateList().size(), static_cast<std::size_t>(rv::kParticleTypeCount));
    for (int frame = 0; frame < 300; ++frame) {
        manager->OnUpdate();
        world.runFrame(1.0f / 60);
    }
    std::set<EParticleType> stillLive;
    for (const auto& copy : manager->ActivateList()) {
        EXPECT_TRUE(copy->Loop()) << rv::ParticleTypeName(copy->GetParticleType()) << " never ended";
        stillLive.insert(copy->GetParticleType());
    }
    EXPECT_TRUE(stillLive.contains(EParticleType::FX_Dizzy));
    EXPECT_FALSE(stillLive.contains(EParticleType::FX_Digg));
}

TEST(ParticleTypeNames, RoundTripAndUnknownForAnythingElse) {
    for (int i = 0; i < rv::kParticleTypeCount; ++i) {
        auto type = static_cast<EParticleType>(i);
        EXPECT_EQ(rv::ParticleTypeFromName(rv::ParticleTypeName(type)), type);
    }
    EXPECT_EQ(rv::ParticleTypeName(EParticleType::Unknown), "Unknown");
    EXPECT_EQ(rv::ParticleTypeFromName("FX_Nothing"), EParticleType::Unknown);
    EXPECT_EQ(static_cast<int>(EParticleType::Unknown), 268435455);
    EXPECT_EQ(static_cast<int>(EParticleType::FX_LoadingCar_Smoke), 15);
}

}  // namespace
