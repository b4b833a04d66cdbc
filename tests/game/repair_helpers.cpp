/*
 * Drives the Repair stage by simulated touches and checks the scene's state after each step.
 * PlaceEveryFragment works through DragOntoItsPlace down to DragFragment and calls TryDecoy once
 * on the way; RubFinishedPicture and PressCheck then cover the later steps. PlayRepair instead
 * hands the whole stage to a ScriptedPlayer, and PlayRepairIntoMuseum wraps it with the waits
 * before and after. A failed ASSERT leaves just the function it stands in, so a caller that must
 * stop too has to ask HasFatalFailure.
 */
#include "tests/game/repair_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/app/game_flow.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/mask_picture.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/stand_in_game_play_scene.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/level_world.h"

namespace rv::test {

void DragFragment(LevelWorld& level, const ImageFragment& fragment, eng::Vec2 to) {
    player::ScriptedPlayer player = level.Player();
    player.Drag(player.ScreenPointAt(fragment.object(), {0, 0}), to);
}

void DragOntoItsPlace(LevelWorld& level, const ImageFragment& fragment) {
    // A fragment authored without a target yields null here, so passing a decoy fails by name
    // instead of dereferencing null.
    const DragableTarget* target = fragment.Target();
    ASSERT_NE(target, nullptr) << fragment.object().name() << " has no place";
    DragFragment(level, fragment, ScreenPointAt(level, target->object(), {0, 0}));
}

void TryDecoy(LevelWorld& level, RepairGamePlayScene& scene) {
    ASSERT_FALSE(scene.Decoys().empty()) << "the stage has no decoy";
    ASSERT_FALSE(scene.Fragments().empty());
    ImageFragment* decoy = scene.Decoys().front().get();
    const ImageFragment* fragment = scene.Fragments().front().get();
    ASSERT_NE(decoy, nullptr);
    // Position and placed count are taken before the drag, as the checks below compare against
    // them.
    const eng::Vec3 before = decoy->transform().localPosition();
    const std::size_t placed = scene.Placed().size();
    // Fragments() holds the pieces not yet placed, so the front one's target is still a free
    // place.
    DragFragment(level, *decoy, ScreenPointAt(level, fragment->Target()->object(), {0, 0}));
    EXPECT_EQ(decoy->transform().localPosition(), before) << "the decoy did not go back";
    EXPECT_EQ(decoy->transform().localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(scene.Placed().size(), placed) << "a decoy was placed";
    EXPECT_EQ(decoy->object().parent(), &scene.object());
}

void PlaceEveryFragment(LevelWorld& level, RepairGamePlayScene& scene) {
    // Works on a copy because the scene's own list shrinks as pieces snap in and is expected to be
    // empty at the end.
    std::vector<eng::Ref<ImageFragment>> fragments = scene.Fragments();
    ASSERT_FALSE(fragments.empty());
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        // TryDecoy needs a piece still unplaced, so it runs just before the last drag: with three
        // fragments in the copy, at i = 2, when two have been placed.
        if (i + 1 == fragments.size()) TryDecoy(level, scene);
        ASSERT_TRUE(fragments[i]);
        DragOntoItsPlace(level, *fragments[i]);
        // Snapping in reparents the fragment under its target's object; a refused piece stays
        // under the scene.
        ASSERT_EQ(fragments[i]->object().parent(), &fragments[i]->Target()->object())
            << fragments[i]->object().name() << " did not snap into its place";
    }
    EXPECT_TRUE(scene.Fragments().empty());
}

void RubFinishedPicture(LevelWorld& level, RepairGamePlayScene& scene) {
    CompleteItem* item = scene.Complete();
    ASSERT_NE(item, nullptr);
    MaskPicture* mask = item->_mask.get();
    ASSERT_NE(mask, nullptr);
    level.Player().Rub(mask->object(), mask->BrushSize(), [&] { return item->IsCleanCompleted(); });
}

void PressCheck(LevelWorld& level, RepairGamePlayScene& scene) {
    eng::Button* check = scene._checkButton.get();
    ASSERT_NE(check, nullptr);
    // activeInHierarchy also demands that every parent is active, so a button inside a hidden
    // panel does not count as shown.
    ASSERT_TRUE(level.RunUntil([&] { return check->object().activeInHierarchy(); }, 600)) << "no check button came";
    level.Tap(check->object());
}

void PlayRepair(LevelWorld& level, RepairGamePlayScene& scene) {
    ASSERT_FALSE(scene.Decoys().empty()) << "the stage has no decoy";
    // Kept in a variable because its record of the decoy is read after the play has finished.
    player::ScriptedPlayer player = level.Player();
    ASSERT_TRUE(player.PlayRepair()) << player.Stuck();
    EXPECT_TRUE(player.DecoyTried());
    EXPECT_TRUE(player.DecoyRefused()) << "the decoy did not go back";
    // The stage has ended here and its scene may be gone: the finished play
    // is what says every fragment found its place.
}

void PlayRepairIntoMuseum(LevelWorld& level) {
    GameScene* repair = level.Container("RepairScene");
    ASSERT_NE(repair, nullptr);
    // The container can be without a scene at first, so each poll fetches it again and tests for
    // null before asking IsPlayable.
    ASSERT_TRUE(level.RunUntil([&] { return repair->Scene() && repair->Scene()->IsPlayable(); },
                               LevelWorld::kTransitionFrames))
        << "RepairScene never became playable";
    if (auto* repairing = dynamic_cast<RepairGamePlayScene*>(repair->Scene())) {
        PlayRepair(level, *repairing);
        // Without this return, a failed play would go on to wait for a museum that may never come.
        if (::testing::Test::HasFatalFailure()) return;
    } else {
        auto* stage = dynamic_cast<StandInGamePlayScene*>(repair->Scene());
        ASSERT_NE(stage, nullptr);
        level.Tap(stage->_finishButton->object());
    }
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; },
                               LevelWorld::kTransitionFrames))
        << level.Flow().GetCurStateName();
}

}  // namespace rv::test
