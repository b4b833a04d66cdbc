#include "tests/game/clean_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/canvas.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/cp_clean_game_play_scene.h"
#include "game/restoration/wl_clean_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/mask_picture.h"
#include "tests/game/level_world.h"

namespace rv::test {

eng::Vec2 ScreenPointAt(LevelWorld& level, const eng::SceneObject& object, eng::Vec2 local) {
    const eng::Transform& t = object.transform();
    const eng::Vec3 at = t.transformPoint(eng::Vec3(local));
    const eng::Camera* camera = nullptr;
    if (auto* canvas = object.componentInParent<eng::Canvas>(true)) camera = canvas->rootCanvas()->camera.get();
    else camera = eng::Camera::main(level.world());
    return eng::worldToScreenPoint(camera, at);
}

void RubAll(LevelWorld& level, const DirtyItemPiece& piece) {
    const eng::Rect r = piece.transform().rect();
    const float brush = piece.Mask() ? piece.Mask()->BrushSize() : MaskPicture::kDefaultBrushSize;
    const float rowStep = brush * 1.4f, step = brush * 0.8f;
    bool pressed = false;
    int row = 0;
    for (float y = r.min.y + brush * 0.6f; y < r.max().y + rowStep * 0.5f; y += rowStep, ++row) {
        const float yy = std::min(y, r.max().y - brush * 0.6f);
        for (float i = 0; i <= r.width(); i += step) {
            const float x = row % 2 == 0 ? r.min.x + std::min(i, r.width() - 10) + 5 : r.max().x - std::min(i, r.width() - 10) - 5;
            const eng::Vec2 at = ScreenPointAt(level, piece.object(), {x, yy});
            if (!pressed) level.scenario().press(at);
            else level.scenario().moveTo(at);
            pressed = true;
        }
    }
    level.scenario().release().runFrames(1);
}

void RubEveryPiece(LevelWorld& level, CleanGamePlayScene& scene) {
    for (int pass = 0; pass < 3; ++pass)
        for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
            if (DirtyItemPiece* piece = ref.get(); piece && piece->IsReadyToClean() && !piece->IsPlayAnimation())
                RubAll(level, *piece);
    ASSERT_TRUE(level.RunUntil([&] {
        for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
            if (ref && ref->IsReadyToClean()) return false;
        return true;
    }, 120)) << "a piece is still dirty after being rubbed all over";
}

bool WaitForTool(LevelWorld& level, CleanGamePlayScene& scene) {
    return level.RunUntil([&] {
        if (scene.IsCleanStopped()) return false;
        for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
            if (ref && ref->IsReadyToClean()) return true;
        return false;
    }, 600);
}

void PlayRubbingClean(LevelWorld& level, CleanGamePlayScene& scene) {
    for (int tool = 0; tool < 3; ++tool) {
        ASSERT_TRUE(WaitForTool(level, scene)) << "tool " << tool << " never came";
        RubEveryPiece(level, scene);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void PlayWasherClean(LevelWorld& level, WLCleanGamePlayScene& scene) {
    const auto* machine = scene.Machine();
    ASSERT_NE(machine, nullptr);
    for (int tool = 0; tool < 2; ++tool) {  // the cup, then the brush
        ASSERT_TRUE(WaitForTool(level, scene)) << "tool " << tool << " never came";
        RubEveryPiece(level, scene);
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(level.RunUntil([&] { return machine->In(machine->potion) && machine->Steps() == 1; }, 1800))
        << "the potion never came";
    const eng::Vec2 water = level.scenario().screenPointOf(scene._water->object());
    level.scenario().press(water).hold(static_cast<int>(60 * (WLCleanGamePlayScene::kPourTime + 1))).release().runFrames(1);
    ASSERT_TRUE(level.RunUntil([&] { return machine->Steps() == 3; }, 600)) << "pouring did not clean the pieces";
    // The first tap after the bottle has gone clears the tool; the second presses.
    for (int tap = 0; tap < 2 && !machine->ButtonClicked(); ++tap) level.Tap(*scene._buttonGreen);
    ASSERT_TRUE(machine->ButtonClicked()) << "the green button did not drain the washer";
}

void PlayTweezersClean(LevelWorld& level, CPCleanGamePlayScene& scene) {
    const auto* machine = scene.Machine();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(WaitForTool(level, scene)) << "the cup never came";
    RubEveryPiece(level, scene);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(level.RunUntil([&] { return machine->InTweezers() && machine->Steps() == 1; }, 600))
        << "the tweezers never came";
    for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces())
        for (int tap = 0; tap < 2 && ref; ++tap) {
            level.Tap(ref->object());
            level.scenario().runFrames(1);
        }
}

void PlayClean(LevelWorld& level, CleanGamePlayScene& scene) {
    if (auto* washer = dynamic_cast<WLCleanGamePlayScene*>(&scene)) PlayWasherClean(level, *washer);
    else if (auto* tweezers = dynamic_cast<CPCleanGamePlayScene*>(&scene)) PlayTweezersClean(level, *tweezers);
    else PlayRubbingClean(level, scene);
}

}  // namespace rv::test
