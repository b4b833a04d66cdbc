// Whole levels played by touches in the game's own scene, opened the way
// `relicvale --level N` opens them: the barriers and the entrance, the dig,
// every cleaning tool, every fragment (a decoy tried and refused), the
// finishing tool and the check button — then the relic is repaired in the
// player record and in the save file a new world reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/app/game_flow.h"
#include "game/data/user.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/repair_game_play_scene.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/level_world.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

class WholeLevel : public ::testing::TestWithParam<int> {};

TEST_P(WholeLevel, PlaysFromTheFirstBarrierToTheRepairedRelicAndSavesIt) {
    const int relicId = GetParam();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("rv-whole-level-" + std::to_string(::getpid()) + "-" + std::to_string(relicId));
    std::filesystem::remove_all(folder);
    {
        LevelWorld level(relicId, ELaunchStage::Discovery, folder);
        ASSERT_TRUE(level.loaded()) << level.error();
        level.PlayDiscovery();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(level.RunUntil([&] { return level.Mode()->CurrentStage() == Stage::Dig; }, LevelWorld::kTransitionFrames));
        level.PlayDig();
        ASSERT_FALSE(HasFatalFailure());

        auto* clean = level.PlayableStage<CleanGamePlayScene>(Stage::Clean, "CleanScene");
        ASSERT_NE(clean, nullptr) << "Clean never became playable";
        PlayClean(level, *clean);
        ASSERT_FALSE(HasFatalFailure());

        auto* repair = level.PlayableStage<RepairGamePlayScene>(Stage::Repair, "RepairScene");
        ASSERT_NE(repair, nullptr) << "Repair never became playable";
        EXPECT_FALSE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(relicId));
        PlayRepair(level, *repair);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 300))
            << level.Flow().GetCurStateName();
        EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(relicId));
    }
    // A new game on the same data folder starts from the save on disk.
    LevelWorld again(-1, ELaunchStage::Discovery, folder);
    ASSERT_TRUE(again.loaded()) << again.error();
    again.scenario().runFrames(2);
    ASSERT_NE(again.Flow().CurrentUser(), nullptr);
    EXPECT_TRUE(again.Flow().CurrentUser()->IsCulturalRelicUnlocked(relicId));
    std::filesystem::remove_all(folder);
}

// 0 bronze cauldron, 1 lacquer box, 2 landscape scroll: one per category.
INSTANTIATE_TEST_SUITE_P(EveryCategory, WholeLevel, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace rv::test
