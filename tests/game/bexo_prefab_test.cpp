#include <gtest/gtest.h>

#include "engine/app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/skeleton/skeleton_component.h"
#include "game/app/game_types.h"
#include "game/museum/bexo.h"
#include "tests/support/scenario.h"

namespace {

// The authored guide character: skeleton, cart and relic picture wired by
// the prefab, playable the way the overlay and the museum drive it.
TEST(BexoPrefab, LoadsWiredAndPlaysItsAnimations) {
    eng::test::Scenario s;
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    eng::installEngineSystems(s.world(), setup);
    const eng::SceneTypes types = rv::MakeSceneTypes();
    const eng::SceneLoader loader(types, s.world().system<eng::AssetSystem>()->library(), RV_SOURCE_DIR "/content");
    eng::LogCapture log;
    const auto loaded = loader.load(s.world(), "scenes/prefabs/bexo.json");
    ASSERT_TRUE(loaded) << loaded.error;

    auto* bexo = loaded.root->component<rv::Bexo>();
    ASSERT_NE(bexo, nullptr);
    EXPECT_EQ(bexo->_dray.get(), loaded.root->findChild("Dray"));
    EXPECT_NE(bexo->_culturalRelicImage.get(), nullptr);
    bexo->Init();

    int finished = 0;
    bexo->PlayBexoAnimation(rv::EBexoAnimation::Bexo_HoldTool, false, rv::EBexoTool::Shovel)
        ->Add(rv::Function<>::Of([&] { ++finished; }));
    s.runSeconds(1.2f);  // the reach for the tool lasts 1.1 s
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(loaded.root->component<eng::SkeletonComponent>()->skeleton()->skin()->name(), "custom");
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0u);
}

// The cart stands on the guide's ground line wherever the prefab is placed
// (the restoration overlay uses it as authored): its bottom at the height of
// the guide's feet, beside the guide, not floating at the guide's middle.
TEST(BexoPrefab, TheCartStandsBesideTheGuidesFeet) {
    eng::test::Scenario s;
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    eng::installEngineSystems(s.world(), setup);
    const eng::SceneTypes types = rv::MakeSceneTypes();
    const eng::SceneLoader loader(types, s.world().system<eng::AssetSystem>()->library(), RV_SOURCE_DIR "/content");
    const auto loaded = loader.load(s.world(), "scenes/prefabs/bexo.json");
    ASSERT_TRUE(loaded) << loaded.error;
    eng::SceneObject* dray = loaded.root->findChild("Dray");
    ASSERT_NE(dray, nullptr);
    const eng::Vec3 cart = dray->transform().position(), feet = loaded.root->transform().position();
    EXPECT_NEAR(cart.y, feet.y, 1);
    EXPECT_LT(cart.x, feet.x - 150);  // at the guide's side, clear of its legs
}

}  // namespace
