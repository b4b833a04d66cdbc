/*
 * Steps shared by tests of the cleaning scene: they rub dirty pieces through the level's scripted
 * player and run the level until the scene reaches the wanted condition. References to pieces can
 * be empty, so the loops check them before use.
 */
#include "tests/game/clean_helpers.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/mask_picture.h"
#include "tests/game/level_world.h"

namespace rv::test {

eng::Vec2 ScreenPointAt(LevelWorld& level, const eng::SceneObject& object, eng::Vec2 local) {
    return level.Player().ScreenPointAt(object, local);
}

void RubAll(LevelWorld& level, const DirtyItemPiece& piece) {
    const float brush = piece.Mask() ? piece.Mask()->BrushSize() : MaskPicture::kDefaultBrushSize;
    level.Player().Rub(piece.object(), brush);
}

void RubEveryPiece(LevelWorld& level, CleanGamePlayScene& scene) {
    // A piece that is not ready or is still animating is passed over, so a later pass can reach
    // what an earlier one skipped.
    for (int pass = 0; pass < 3; ++pass)
        for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
            if (DirtyItemPiece* piece = ref.get(); piece && piece->IsReadyToClean() && !piece->IsPlayAnimation())
                RubAll(level, *piece);
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(level.RunUntil([&] {
        for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
            if (ref && ref->IsReadyToClean()) return false;
        return true;
    }, 120)) << "a piece is still dirty after being rubbed all over";
}

bool WaitForTool(LevelWorld& level, CleanGamePlayScene& scene) {
    return level.RunUntil([&] {
        // While cleaning is stopped, a ready piece does not count yet.
        if (scene.IsCleanStopped()) return false;
        for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
            if (ref && ref->IsReadyToClean()) return true;
        return false;
    }, 600);
}

void PlayClean(LevelWorld& level, CleanGamePlayScene& scene) {
    ASSERT_NE(scene.Tool(), nullptr);
    player::ScriptedPlayer player = level.Player();
    ASSERT_TRUE(player.PlayClean()) << player.Stuck();
}

}  // namespace rv::test
