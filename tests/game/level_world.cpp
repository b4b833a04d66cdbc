/*
 * Opens the main scene at a relic's level and plays its Discovery and Dig stages through a
 * scripted player. The constructor stores the load result for the caller to check, and the lookups
 * ask the live world, UI manager and flow again on each call, so they follow the level as it moves
 * on. PlayDiscovery comes before PlayDig unless the world was opened at a later stage. Their fatal
 * assertions leave only the helper, so a calling test carries on after a failure.
 */
#include "tests/game/level_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/scene_object.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/ui_manager.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "tools/player/level_session.h"

namespace rv::test {

// The scope is made from the scenario's world, so _scenario has to stay declared before _scope in
// the class.
LevelWorld::LevelWorld(int relicId, ELaunchStage stage, std::filesystem::path dataFolder)
    : _scope(_scenario.world()), _ownsDataFolder(dataFolder.empty()) {
    // Process id and test name keep test processes running side by side apart: process 4242
    // running test Foo gets rv-level-4242-Foo. The name is read even when a folder is given, so a
    // LevelWorld can only be built while a test is running.
    _dataFolder = std::filesystem::temp_directory_path() /
                  ("rv-level-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier world of the same name left, so the game does not start from an old
    // save. A folder passed in is never cleared.
    if (_ownsDataFolder) std::filesystem::remove_all(_dataFolder);
    else _dataFolder = dataFolder;
    player::MainSceneSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    setup.artFolder = RV_BINARY_DIR "/content/art";
    setup.dataFolder = _dataFolder;
    setup.relicId = relicId;
    setup.stage = stage;
    const eng::SceneLoadResult result = player::OpenMainScene(world(), setup);
    _loaded = static_cast<bool>(result);
    _error = result.error;
}

LevelWorld::~LevelWorld() {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do.
    if (_ownsDataFolder) std::filesystem::remove_all(_dataFolder, ignored);
}

GameFlow& LevelWorld::Flow() { return world().findComponent<MainGameStateMachine>()->Flow(); }
UIManager& LevelWorld::Ui() { return *UIManager::Instance(); }
GameScene* LevelWorld::Container(const char* name) { return Ui().Controller<GameScene>(name); }

DiscoveryGamePlayScene* LevelWorld::Discovery() {
    GameScene* container = Container("DiscoveryScene");
    // Null means either that the container is missing or that it holds no scene of this type.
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

player::ScriptedPlayer LevelWorld::Player() { return player::ScriptedPlayer(_scenario.app()); }

void LevelWorld::PlayDiscovery() {
    player::ScriptedPlayer player = Player();
    ASSERT_TRUE(player.PlayDiscovery()) << player.Stuck();
    DiscoveryGamePlayScene* stage = Discovery();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->IsEntranceFound());
}

void LevelWorld::PlayDig() {
    DigGamePlayScene* stage = Dig();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(RunUntil([&] { return stage->IsPlayable(); }, kTransitionFrames)) << "Dig never became playable";
    player::ScriptedPlayer player = Player();
    for (DestroyableBarrier* barrier : stage->object().componentsInChildren<DestroyableBarrier>())
        ASSERT_TRUE(player.BreakBarrier(barrier->object())) << barrier->object().name() << " still stands";
    for (DiggableItemPiece* piece : stage->object().componentsInChildren<DiggableItemPiece>()) {
        if (!piece->IsActive()) continue;
        // The reference turns empty when the piece's object is destroyed, which is how the wait
        // below sees the landing. A plain pointer could not tell.
        const eng::Ref<eng::SceneObject> slot = piece->object().ref();
        // Taken before the dig: with 3 pieces left the count must then be 2, while with 1 left it
        // is not checked.
        const std::size_t before = stage->RemainingPieces();
        ASSERT_TRUE(player.DigOut(*slot)) << slot->name() << " stays in the ground";
        ASSERT_TRUE(RunUntil([&] { return !slot; }, 600)) << "a dug piece never landed on the cart";
        // The guide's cheer at the last piece takes it off the list when it ends.
        if (before > 1) {
            EXPECT_EQ(stage->RemainingPieces(), before - 1);
        }
    }
}

}  // namespace rv::test
