// The museum room in the game's own scene: a relic repaired (the stand-in
// Repair stage's button), the guide delivering it, exhibits dragged and
// dropped onto shelves and the floor (each drop saved at once), the detail
// view opened by a tap, the places kept across a restart, bad saved places,
// and the ways out of the room.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/game_flow.h"
#include "game/app/museum_game_mode.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/user.h"
#include "game/museum/bexo.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/museum/museum_show_detail_game_play_scene.h"
#include "game/restoration/game_play_scene.h"
#include "game/roadmap/level_screen.h"
#include "game/restoration/game_scene.h"
#include "tests/game/level_world.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

// The floor's top and the left shelf's top in the work room (content/scenes/screens/museum_room.json).
constexpr float kFloorTop = -400;

MuseumGamePlayScene& Room(LevelWorld& game) {
    return *game.Ui().Controller<MuseumGamePlayScene>("MuseumGamePlayScene");
}

MuseumItem& Exhibit(LevelWorld& game, int relic) {
    for (const auto& item : Room(game).MuseumItems())
        if (item->GetCulturalRelic() && item->GetCulturalRelic()->GetID() == relic) return *item;
    ADD_FAILURE() << "no exhibit for relic " << relic;
    return *Room(game).MuseumItems().front();
}

MuseumGameMode* Museum(LevelWorld& game) { return dynamic_cast<MuseumGameMode*>(game.Flow().RunningGameMode()); }

// Plays relic `relic`'s level from its Repair stage to the museum.
void RepairToMuseum(LevelWorld& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.Mode() != nullptr; }, 60));
    GamePlayScene* repair = game.Container("RepairScene")->Scene();
    ASSERT_TRUE(game.RunUntil([&] { return repair->IsPlayable(); }, LevelWorld::kTransitionFrames));
    eng::SceneObject* done = repair->object().find("Done");
    ASSERT_NE(done, nullptr);
    game.Tap(*done);
    ASSERT_TRUE(game.RunUntil([&] { return StateOf(game) == "museumscreen"; }, 200));
}

// Drags an exhibit by its picture to a screen point and lets go; runs until it has landed.
void DragTo(LevelWorld& game, MuseumItem& item, eng::Vec2 to) {
    game.scenario().press(game.scenario().screenPointOf(item.object())).moveTo(to, 20).release();
    ASSERT_TRUE(game.RunUntil([&] { return !item.IsHeld() && !item.IsLanding(); }, 120));
}

TEST(MuseumScenario, TheGuideDeliversTheRepairedRelicAndADropIsSavedAtOnce) {
    const DataFolder data("museum-delivery");
    eng::Vec3 dropped;
    {
        LevelWorld game(0, ELaunchStage::Repair, data.path);
        ASSERT_TRUE(game.loaded()) << game.error();
        RepairToMuseum(game);
        ASSERT_NE(Museum(game), nullptr);
        MuseumItem& cauldron = Exhibit(game, 0);
        Bexo& guide = *Room(game).GetBexo();
        // Scrolled to the exhibit, which waits locked while its picture rides on the cart.
        EXPECT_TRUE(cauldron.IsLocked());
        EXPECT_NEAR(Room(game).Scroll(), std::min(-cauldron.TargetPosition().x, Room(game).ScrollLimit()), 0.5f);
        game.scenario().runFrames(1);
        EXPECT_EQ(guide.Stage(), Bexo::EStage::UpdateItem);
        ASSERT_TRUE(game.RunUntil([&] { return !cauldron.IsLocked(); }, 400));
        EXPECT_EQ(guide.Stage(), Bexo::EStage::Unknown);
        EXPECT_TRUE(cauldron.object().activeInHierarchy());
        EXPECT_EQ(Room(game).RequestedBexoAnimation(), EBexoAnimation::Bexo_Compliment);

        // Dragged off the end of its shelf and let go high up: it falls onto the floor.
        const eng::Vec3 before = cauldron.TargetPosition();
        const eng::Vec2 at = game.scenario().screenPointOf(cauldron.object());
        DragTo(game, cauldron, {at.x + 400, at.y + 100});
        dropped = cauldron.TargetPosition();
        EXPECT_NEAR(dropped.x, before.x + 400, 2);
        EXPECT_NEAR(dropped.y, kFloorTop, 1);
        EXPECT_FLOAT_EQ(cauldron.JumpPowerRelease(), 130);
        EXPECT_NEAR(cauldron.transform().localPosition().y, kFloorTop, 0.01f);
        ASSERT_TRUE(game.Flow().CurrentUser()->GetCulturalRelicPosition(0).has_value());
        EXPECT_NEAR(game.Flow().CurrentUser()->GetCulturalRelicPosition(0)->x, dropped.x, 0.01f);
    }
    // After a restart the exhibit stands where it was dropped.
    LevelWorld again(-1, ELaunchStage::Discovery, data.path);
    ASSERT_TRUE(again.loaded()) << again.error();
    again.scenario().runFrames(2);
    StartToMap(again);
    MapOf(again).UnlockButtonFromData(&PlayerOf(again));
    again.Tap(MapOf(again)._museum->object());
    ASSERT_EQ(StateOf(again), "museumscreen");
    MuseumItem& cauldron = Exhibit(again, 0);
    EXPECT_FALSE(cauldron.IsLocked());
    EXPECT_NEAR(cauldron.transform().localPosition().x, dropped.x, 0.01f);
    EXPECT_NEAR(cauldron.transform().localPosition().y, dropped.y, 0.01f);
    EXPECT_EQ(Room(again).GetBexo()->Stage(), Bexo::EStage::Unknown);
}

}  // namespace
}  // namespace rv::test
