#include "tests/game/level_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/scene_object.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "game/app/game_types.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/stage_templates.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/clean_materials.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"

namespace rv::test {

LevelWorld::LevelWorld(int relicId, ELaunchStage stage, std::filesystem::path dataFolder)
    : _scope(_scenario.world()), _ownsDataFolder(dataFolder.empty()) {
    TouchController::Instance().Reset();
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    eng::installEngineSystems(world(), setup);
    AddCleanMaterials(world().system<eng::AssetSystem>()->library());
    auto& device = world().addSystem<eng::FixedDeviceServices>();
    device.language = "English";
    _dataFolder = std::filesystem::temp_directory_path() /
                  ("rv-level-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (_ownsDataFolder) std::filesystem::remove_all(_dataFolder);
    else _dataFolder = dataFolder;
    device.dataFolder = _dataFolder;
    if (relicId >= 0) world().addSystem<LevelLaunch>(relicId, stage);
    const eng::SceneTypes types = MakeSceneTypes();
    world().addSystem<StageTemplates>(types, RV_SOURCE_DIR "/content");
    const eng::SceneLoader loader(types, world().system<eng::AssetSystem>()->library(), RV_SOURCE_DIR "/content");
    const eng::SceneLoadResult result = loader.load(world(), "scenes/main.json");
    _loaded = static_cast<bool>(result);
    _error = result.error;
}

LevelWorld::~LevelWorld() {
    std::error_code ignored;
    if (_ownsDataFolder) std::filesystem::remove_all(_dataFolder, ignored);
}

GameFlow& LevelWorld::Flow() { return world().findComponent<MainGameStateMachine>()->Flow(); }
UIManager& LevelWorld::Ui() { return *UIManager::Instance(); }
GameScene* LevelWorld::Container(const char* name) { return Ui().Controller<GameScene>(name); }

DiscoveryGamePlayScene* LevelWorld::Discovery() {
    GameScene* container = Container("DiscoveryScene");
    return container ? dynamic_cast<DiscoveryGamePlayScene*>(container->Scene()) : nullptr;
}

DigGamePlayScene* LevelWorld::Dig() {
    GameScene* container = Container("DigScene");
    return container ? dynamic_cast<DigGamePlayScene*>(container->Scene()) : nullptr;
}

BronzeAndCeramicGameMode* LevelWorld::Mode() {
    return dynamic_cast<BronzeAndCeramicGameMode*>(Flow().RunningGameMode());
}

void LevelWorld::Tap(const eng::SceneObject& object) { _scenario.tapOn(object).runFrames(1); }

void LevelWorld::PlayDiscovery() {
    ASSERT_TRUE(RunUntil([&] { return Discovery() != nullptr; }, 120)) << "the level never started";
    DiscoveryGamePlayScene* stage = Discovery();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(RunUntil([&] { return stage->IsPlayable(); }, kTransitionFrames)) << "Discovery never became playable";
    Entrance* entrance = stage->ChosenEntrance();
    ASSERT_NE(entrance, nullptr);
    const eng::Ref<eng::SceneObject> door = entrance->object().ref();
    for (DestroyableBarrier* barrier : stage->object().componentsInChildren<DestroyableBarrier>()) {
        if (!RectUtility::Contains(barrier->transform(), entrance->transform())) continue;
        // A barrier that leaves a pit keeps its object; the barrier itself goes.
        const eng::Ref<DestroyableBarrier> standing(barrier);
        const eng::Ref<eng::SceneObject> target = barrier->object().ref();
        for (int hit = 0; hit < DestroyableBarrier::kFullHealth && standing; ++hit) Tap(*target);
        EXPECT_FALSE(standing) << "a barrier over the entrance still stands after six taps";
    }
    EXPECT_TRUE(stage->IsEntranceFound());
    Tap(*door);
}

void LevelWorld::PlayDig() {
    DigGamePlayScene* stage = Dig();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(RunUntil([&] { return stage->IsPlayable(); }, kTransitionFrames)) << "Dig never became playable";
    for (DiggableItemPiece* piece : stage->object().componentsInChildren<DiggableItemPiece>()) {
        if (!piece->IsActive()) continue;
        const eng::Ref<eng::SceneObject> slot = piece->object().ref();
        for (DestroyableBarrier* barrier : stage->object().componentsInChildren<DestroyableBarrier>()) {
            if (!RectUtility::Contains(barrier->transform(), piece->transform())) continue;
            const eng::Ref<DestroyableBarrier> standing(barrier);
            const eng::Ref<eng::SceneObject> target = barrier->object().ref();
            for (int hit = 0; hit < DestroyableBarrier::kFullHealth && standing; ++hit) Tap(*target);
        }
        const std::size_t before = stage->RemainingPieces();
        for (int hit = 0; hit < 6 && piece->State() == DiggableItemPiece::LittleStateMachine::Unknown; ++hit) Tap(*slot);
        ASSERT_TRUE(RunUntil([&] { return !slot; }, 600)) << "a dug piece never landed on the cart";
        // The guide's cheer at the last piece takes it off the list when it ends.
        if (before > 1) {
            EXPECT_EQ(stage->RemainingPieces(), before - 1);
        }
    }
}

}  // namespace rv::test
