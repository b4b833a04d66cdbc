/*
 * Takes a LevelWorld from the start screen through the road map and a whole level to the museum.
 * The usual order is StartToMap, TapLevelUntilItRuns, then FinishRunningLevel, each relying on the
 * state the one before it reached. The small accessors look their object up afresh on each call
 * and dereference it unchecked, so they need a loaded game.
 */
#include "tests/game/road_map_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/transition_scene.h"
#include "game/restoration/stand_in_game_play_scene.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {

// The process id keeps test processes running side by side apart: process 4711 with
// \"progression\" gets rv-map-4711-progression. Two live folders of one name in one process would
// share a path, and the second would wipe the first.
DataFolder::DataFolder(const std::string& name)
    : path(std::filesystem::temp_directory_path() / ("rv-map-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path);
}

DataFolder::~DataFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the test program.
    std::filesystem::remove_all(path, ignored);
}

void PressBack(LevelWorld& game) { game.scenario().pressBack().pressBack().runFrames(1); }

LevelScreen& MapOf(LevelWorld& game) { return *game.Ui().Controller<LevelScreen>("LevelScreen"); }

// Level ids start at 1 and relic ids at 0, so level 1 holds relic 0. The id must be on the map.
Level& LevelOf(LevelWorld& game, int levelId) { return *MapOf(game).FindLevel(levelId); }

User& PlayerOf(LevelWorld& game) { return *game.Flow().CurrentUser(); }

std::string StateOf(LevelWorld& game) { return game.Flow().GetCurStateName(); }

void StartToMap(LevelWorld& game) {
    game.scenario().runSeconds(1.0f);  // the start button has grown in
    eng::SceneObject* start = game.world().find("Main/UI/StartScreen/StartButton");
    ASSERT_NE(start, nullptr);
    game.Tap(*start);
    auto* transition = game.Ui().Controller<TransitionScene>("TransitionScene");
    ASSERT_TRUE(game.RunUntil([&] { return StateOf(game) == "levelscreen"; }, 600))
        << StateOf(game) << ", transition stage " << static_cast<int>(transition->Stage());
    game.scenario().runSeconds(0.6f);  // the buttons have slid in
}

bool TapLevelUntilItRuns(LevelWorld& game, int levelId) {
    game.Tap(LevelOf(game, levelId).object());
    // A locked level just shakes when tapped, so for one this runs all 3000 frames and returns
    // false.
    return game.RunUntil([&] { return game.Mode() != nullptr; }, 3000);
}

void FinishRunningLevel(LevelWorld& game) {
    game.PlayDiscovery();
    game.PlayDig();
    // The Clean and Repair stages are played by touches (a stand-in, for
    // relics that have none yet, by its button).
    GameScene* clean = game.Container("CleanScene");
    ASSERT_TRUE(game.RunUntil([&] { return clean->Scene() && clean->Scene()->IsPlayable(); }, LevelWorld::kTransitionFrames))
        << "CleanScene never became playable";
    auto* cleaning = dynamic_cast<CleanGamePlayScene*>(clean->Scene());
    // Any other scene type ends the helper here; the choice between two kinds of scene is made for
    // Repair, inside PlayRepairIntoMuseum.
    ASSERT_NE(cleaning, nullptr);
    PlayClean(game, *cleaning);
    if (::testing::Test::HasFatalFailure()) return;
    PlayRepairIntoMuseum(game);
    if (::testing::Test::HasFatalFailure()) return;
    // The museum opens under the transition, which then uncovers it.
    auto* transition = game.Ui().Controller<TransitionScene>("TransitionScene");
    ASSERT_TRUE(game.RunUntil([&] { return !transition->IsBusy(); }, LevelWorld::kTransitionFrames));
}

}  // namespace rv::test
