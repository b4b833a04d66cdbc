/*
 * Loads the particle manager scene from the source tree's content folder and checks it against the
 * code's list of effect types. It plays each type once and runs the world long enough for one-shot
 * effects to finish, so a template wrongly set to loop, or one that never ends, shows up here. The
 * second test pins the names and numbers of the types themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/particles/particle_scene_types.h"
#include "engine/particles/particle_world.h"
#include "game/effects/particle_manager.h"
#include "game/effects/particle_scene_types.h"
#include "game/framework/loaded_world.h"

namespace {

using rv::EParticleType;

const std::filesystem::path kContent = std::filesystem::path(RV_SOURCE_DIR) / "content";

TEST(AuthoredParticleManager, EveryEffectTypeHasATemplateThatPlaysAndEndsAsItShould) {
    eng::World world;
    rv::LoadedWorld::Scope scope(world);
    world.addSystem<eng::ParticleWorldSystem>(kContent);
    eng::SceneTypes types;
    eng::addParticleSceneTypes(types);
    rv::AddParticleSceneTypes(types);
    eng::AssetLibrary assets;
    // Must exist before the load, because anything logged while loading counts as a failure below.
    eng::LogCapture capture;
    auto loaded = eng::SceneLoader(types, assets, kContent).load(world, "particles/particle_manager.json");
    ASSERT_TRUE(loaded) << loaded.error;
    // The streamed message is evaluated only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(capture.records().empty()) << capture.records().front().message;

    auto* manager = world.findComponent<rv::ParticleManager>();
    ASSERT_NE(manager, nullptr);
    manager->Init();
    std::set<EParticleType> seen;
    for (auto* controller : manager->object().componentsInChildren<rv::ParticleController>()) {
        // A failed insert means that two templates claim the same type.
        EXPECT_TRUE(seen.insert(controller->GetParticleType()).second)
            << "two templates for " << rv::ParticleTypeName(controller->GetParticleType());
    }
    // As many distinct types as the code defines, with Unknown excluded by the next check, leaves
    // none without a template.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(rv::kParticleTypeCount));
    EXPECT_FALSE(seen.contains(EParticleType::Unknown));

    eng::SceneObject& stage = world.createObject("Stage");
    // The cast relies on the types being numbered from 0 without gaps; Unknown lies far outside
    // that range.
    for (int i = 0; i < rv::kParticleTypeCount; ++i) manager->Play(eng::Vec3{}, static_cast<EParticleType>(i), &stage);
    ASSERT_EQ(manager->ActivateList().size(), static_cast<std::size_t>(rv::kParticleTypeCount));
    // 300 frames of 1/60 s are 5 seconds, by which time the one-shot effects have to be gone. The
    // manager is updated by hand before each frame, since its update is called from outside.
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
    // The numeric values are fixed here, so inserting or reordering types fails the test instead
    // of silently shifting stored numbers.
    EXPECT_EQ(static_cast<int>(EParticleType::Unknown), 268435455);
    EXPECT_EQ(static_cast<int>(EParticleType::FX_LoadingCar_Smoke), 15);
}

}  // namespace
