/*
 * Runs the particle manager against the authored particle scene with scripted finger input and
 * counts how many copies of an effect a gesture makes. In each frame the manager updates first,
 * then the stage reads the touches, plays its effect at them and records the ids of the live
 * copies it finds. The touch controller and the loaded world are global state, so the fixture
 * resets the one and scopes the other before loading the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "engine/app/engine_setup.h"
#include "engine/core/scene_object.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/particles/particle_scene_types.h"
#include "game/app/shell/touch_controller.h"
#include "game/effects/particle_manager.h"
#include "game/effects/particle_scene_types.h"
#include "game/framework/loaded_world.h"
#include "tests/support/scenario.h"

namespace {

using rv::EParticleType;
using rv::ParticleManager;

const std::filesystem::path kContent = std::filesystem::path(RV_SOURCE_DIR) / "content";

// Stands in for the entry component: the particle manager's update comes
// first in every frame.
class ManagerTick : public eng::Component {
protected:
    void update() override { ParticleManager::Instance()->OnUpdate(); }
};

// A stage that plays one effect at this frame's touches, like the dig and
// clean stages do.
class EffectStage : public eng::Component {
public:
    EParticleType effect = EParticleType::Unknown;
    // Object ids of the copies of this effect seen so far. An id stays in the set after its copy
    // is gone, so the size counts distinct copies over the whole test, not the live ones.
    std::set<std::uint64_t> copiesSeen;

protected:
    void update() override {
        // The touches must be refreshed before Play reads them. Sampling the list straight
        // afterwards catches a copy in the frame that made it.
        rv::TouchController::Instance().UpdateTouchControl(touches_);
        ParticleManager::Instance()->Play(touches_, effect, &object());
        for (const auto& copy : ParticleManager::Instance()->ActivateList()) {
            if (copy->GetParticleType() == effect) copiesSeen.insert(copy->object().id().value());
        }
    }

private:
    std::vector<rv::TouchControlData> touches_;
};

class ParticleTouchScenario : public ::testing::Test {
protected:
    ParticleTouchScenario() : scope(s.world()) {
        rv::TouchController::Instance().Reset();
        eng::EngineSetup setup;
        setup.contentFolder = kContent;
        eng::installEngineSystems(s.world(), setup);
        eng::SceneTypes types;
        eng::addParticleSceneTypes(types);
        rv::AddParticleSceneTypes(types);
        eng::AssetLibrary assets;
        auto loaded = eng::SceneLoader(types, assets, kContent).load(s.world(), "particles/particle_manager.json");
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and gtest
        // does not allow that in a constructor.
        EXPECT_TRUE(loaded) << loaded.error;
        ParticleManager::Instance()->Init();
        // Entry is created ahead of Stage to get the manager's update before the stage's.
        s.world().createObject("Entry").addComponent<ManagerTick>();
        eng::SceneObject& stageObject = s.world().createObject("Stage");
        stageObject.transform().setPosition({200, 100, 0});
        stage = &stageObject.addComponent<EffectStage>();
    }

    eng::test::Scenario s;
    rv::LoadedWorld::Scope scope;
    EffectStage* stage = nullptr;
};

TEST_F(ParticleTouchScenario, FingerHeldThirtyFramesDigsOnce) {
    stage->effect = EParticleType::FX_Digg;
    // The press takes the first frame and hold adds 29, which makes thirty calls to Play for one
    // finger.
    s.press({500, 400}).hold(29);
    EXPECT_EQ(stage->copiesSeen.size(), 1u);
    s.release().runFrames(60);
    EXPECT_TRUE(ParticleManager::Instance()->ActivateList().empty()) << "the dust puff ended and was removed";
    s.press({600, 400}).release();
    EXPECT_EQ(stage->copiesSeen.size(), 2u) << "the next touch digs again";
}

TEST_F(ParticleTouchScenario, ATapRightAfterATapOfTheSameFingerDigsAgain) {
    stage->effect = EParticleType::FX_Digg;
    s.tap({500, 400}).tap({700, 400});
    EXPECT_EQ(stage->copiesSeen.size(), 2u) << "the second tap lands the frame after the first one lifted";
}

TEST_F(ParticleTouchScenario, DraggedBubblesAreOneCopyFollowingTheFinger) {
    stage->effect = EParticleType::FX_CleanBubble;
    s.press({500, 400}).moveTo({800, 300}, 10);
    ASSERT_EQ(stage->copiesSeen.size(), 1u);
    const auto& copy = ParticleManager::Instance()->ActivateList().front();
    // The finger ends at (800, 300) and the stage stands at (200, 100), so the copy's position
    // local to the stage is (600, 200).
    EXPECT_EQ(copy->transform().localPosition(), (eng::Vec3{600, 200, 0}));
    s.release().runFrames(1);  // the stage plays until the finger is gone, then the rubbing ends
    ParticleManager::Instance()->Stop(EParticleType::FX_CleanBubble, &stage->object());
    s.runFrames(2);
    // Still one id, so neither the drag's ten steps nor the frames after the release started
    // another copy.
    EXPECT_EQ(stage->copiesSeen.size(), 1u);
    EXPECT_TRUE(ParticleManager::Instance()->ActivateList().empty());
}

}  // namespace
