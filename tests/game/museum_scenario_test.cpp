// The museum room in the game's own scene: a relic repaired (its Repair
// stage played by touches), the guide delivering it, exhibits dragged and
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
#include "game/app/shell/localization.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/game_data_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/user.h"
#include "game/museum/bexo.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/museum/museum_show_detail_game_play_scene.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/stand_in_game_play_scene.h"
#include "game/roadmap/level_screen.h"
#include "game/restoration/game_scene.h"
#include "tests/game/level_world.h"
#include "tests/game/repair_helpers.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

// The floor's top and the left shelf's top in the work room (content/scenes/screens/museum_room.json).
constexpr float kFloorTop = -400;
// The lacquer box's own place, on the middle shelf.
constexpr eng::Vec3 kBoxPlace{165, 200, 0};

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

// Plays the level, opened at its Repair stage, to the museum.
void RepairToMuseum(LevelWorld& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.Mode() != nullptr; }, 60));
    PlayRepairIntoMuseum(game);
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
        // The picture starts to glide once the transition has uncovered the room.
        EXPECT_TRUE(game.Ui().IsActive("TransitionScene"));
        EXPECT_EQ(guide.Stage(), Bexo::EStage::BeforeUpdateItem);
        ASSERT_TRUE(game.RunUntil([&] { return guide.Stage() == Bexo::EStage::UpdateItem; }, 400));
        EXPECT_FALSE(game.Ui().IsActive("TransitionScene"));
        EXPECT_TRUE(cauldron.IsLocked());
        ASSERT_TRUE(game.RunUntil([&] { return !cauldron.IsLocked(); }, 400));
        EXPECT_EQ(guide.Stage(), Bexo::EStage::Unknown);
        EXPECT_TRUE(cauldron.object().activeInHierarchy());
        EXPECT_EQ(Room(game).RequestedBexoAnimation(), EBexoAnimation::Bexo_Compliment);

        // Dragged off the end of its shelf and let go high up: it falls onto the floor.
        const eng::Vec3 before = cauldron.TargetPosition();
        const eng::Vec2 at = game.scenario().screenPointOf(cauldron.object());
        DragTo(game, cauldron, {at.x + 500, at.y + 100});
        dropped = cauldron.TargetPosition();
        EXPECT_NEAR(dropped.x, before.x + 500, 2);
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

// The museum opened from the map's button with relics 0..2 repaired.
void OpenFromMap(LevelWorld& game) {
    StartToMap(game);
    MapOf(game).UnlockButtonFromData(&PlayerOf(game));
    ASSERT_TRUE(MapOf(game)._museum->object().activeInHierarchy());
    game.Tap(MapOf(game)._museum->object());
    ASSERT_EQ(StateOf(game), "museumscreen");
    game.scenario().runFrames(2);
}

void RepairAll(LevelWorld& game) {
    for (int relic = 0; relic < 3; ++relic) PlayerOf(game).CulturalRelicUnlocked(relic);
}

// Saved places that would put an exhibit out of the child's reach: it stands
// at its own place, and the next drop replaces the bad value.
TEST(MuseumScenario, ABadSavedPlaceIsIgnoredAndReplacedOnTheNextDrop) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        eng::Vec3 saved;
    } cases[] = {
        {"not a number", {nan, 0, 0}},
        {"infinite", {0, inf, 0}},
        {"huge", {3e38f, -3e38f, 0}},
        {"beyond the room's end", {5000, 0, 0}},
        {"below the floor", {0, -900, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld game(-1);
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(2);
        RepairAll(game);
        PlayerOf(game).CulturalRelicPositionChanged(1, c.saved);
        OpenFromMap(game);
        MuseumItem& box = Exhibit(game, 1);
        EXPECT_FALSE(box.IsLocked());
        EXPECT_EQ(box.TargetPosition(), kBoxPlace);
        EXPECT_EQ(box.transform().localPosition(), box.TargetPosition());
        const eng::Vec2 at = game.scenario().screenPointOf(box.object());
        DragTo(game, box, {at.x - 200, at.y + 40});
        const auto saved = PlayerOf(game).GetCulturalRelicPosition(1);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, box.TargetPosition());
        EXPECT_TRUE(std::isfinite(saved->x) && std::fabs(saved->x - (kBoxPlace.x - 200)) < 2);
    }
}

// A tap (not a drag) on an exhibit opens its detail view with the relic's
// name and introduction; back returns to the room with nothing moved.
TEST(MuseumScenario, TappingAnExhibitOpensItsDetailView) {
    LevelWorld game(-1);
    ASSERT_TRUE(game.loaded()) << game.error();
    game.scenario().runFrames(2);
    RepairAll(game);
    OpenFromMap(game);
    MuseumItem& box = Exhibit(game, 1);
    const eng::Vec3 before = box.transform().localPosition();
    game.Tap(box.object());
    game.scenario().runFrames(1);
    ASSERT_NE(Museum(game), nullptr);
    EXPECT_TRUE(Museum(game)->IsState(Museum(game)->detail));
    EXPECT_TRUE(game.Ui().IsActive("MuseumShowDetailGamePlayScene"));
    EXPECT_TRUE(game.Ui().IsActive("MuseumGamePlayScene"));  // beneath it
    auto* view = game.Ui().Controller<MuseumShowDetailGamePlayScene>("MuseumShowDetailGamePlayScene");
    EXPECT_EQ(view->GetCulturalRelic(), box.GetCulturalRelic());
    const CulturalRelicData& data = box.GetCulturalRelic()->GetData();
    EXPECT_EQ(view->_name->text, Localization::Of(game.world()).GetText(data._name));
    EXPECT_EQ(view->_introduce->text, Localization::Of(game.world()).GetText(data._introduce));
    EXPECT_FALSE(view->_introduce->text.empty());
    EXPECT_EQ(box.transform().localPosition(), before);
    EXPECT_FALSE(PlayerOf(game).GetCulturalRelicPosition(1).has_value());  // a tap is no drop

    PressBack(game);
    EXPECT_EQ(StateOf(game), "museumscreen");
    EXPECT_TRUE(Museum(game)->IsState(Museum(game)->show));
    EXPECT_FALSE(game.Ui().IsActive("MuseumShowDetailGamePlayScene"));
    EXPECT_EQ(box.transform().localPosition(), before);
}

// Leaving the room while the guide's delivery runs, or while it still waits
// for the transition to uncover the room, ends it at once: the exhibit is
// shown and the guide stands.
TEST(MuseumScenario, LeavingMidDeliveryCompletesIt) {
    for (const bool gliding : {true, false}) {
        SCOPED_TRACE(gliding ? "gliding" : "still covered");
        LevelWorld game(0, ELaunchStage::Repair);
        ASSERT_TRUE(game.loaded()) << game.error();
        RepairToMuseum(game);
        MuseumItem& cauldron = Exhibit(game, 0);
        Bexo& guide = *Room(game).GetBexo();
        if (gliding) {
            ASSERT_TRUE(game.RunUntil([&] { return guide.Stage() == Bexo::EStage::UpdateItem; }, 400));
            game.scenario().runFrames(3);
        } else {
            ASSERT_EQ(guide.Stage(), Bexo::EStage::BeforeUpdateItem);
        }
        ASSERT_TRUE(cauldron.IsLocked());
        PressBack(game);
        EXPECT_EQ(StateOf(game), "startscreen");
        EXPECT_FALSE(cauldron.IsLocked());
        EXPECT_EQ(guide.Stage(), Bexo::EStage::Unknown);
        EXPECT_EQ(Room(game).RequestedBexoAnimation(), EBexoAnimation::Bexo_Idle_Stand);
        EXPECT_TRUE(PlayerOf(game).GetCulturalRelicPosition(0).has_value());
    }
}

// Repairing a relic again after a restart: the guide delivers it to the
// place the child had given it, which stays saved.
TEST(MuseumScenario, ARedeliveredExhibitKeepsTheChildsPlace) {
    const DataFolder data("museum-redelivery");
    const eng::Vec3 childsPlace{-300, kFloorTop, 0};
    {
        LevelWorld game(0, ELaunchStage::Repair, data.path);
        ASSERT_TRUE(game.loaded()) << game.error();
        RepairToMuseum(game);
        PlayerOf(game).CulturalRelicPositionChanged(0, childsPlace);
        ASSERT_TRUE(GameDataManager::Instance()->Save());
    }
    LevelWorld again(0, ELaunchStage::Repair, data.path);
    ASSERT_TRUE(again.loaded()) << again.error();
    RepairToMuseum(again);
    MuseumItem& cauldron = Exhibit(again, 0);
    ASSERT_TRUE(again.RunUntil([&] { return !cauldron.IsLocked(); }, 400));
    EXPECT_EQ(cauldron.TargetPosition(), childsPlace);
    EXPECT_EQ(cauldron.transform().localPosition(), childsPlace);
    EXPECT_EQ(PlayerOf(again).GetCulturalRelicPosition(0), std::optional<eng::Vec3>(childsPlace));
}

// Two fingers move two exhibits at once; back while holding drops the
// exhibit where it is (saved), and the back-to-map button returns to the map.
TEST(MuseumScenario, TwoFingersBackWhileHoldingAndBackToTheMap) {
    LevelWorld game(-1);
    ASSERT_TRUE(game.loaded()) << game.error();
    game.scenario().runFrames(2);
    RepairAll(game);
    OpenFromMap(game);
    MuseumItem& box = Exhibit(game, 1);
    MuseumItem& scroll = Exhibit(game, 2);
    eng::test::Scenario& s = game.scenario();
    const eng::Vec2 a = s.screenPointOf(box.object()), b = s.screenPointOf(scroll.object());
    s.press(a, 0).press(b, 1).moveTo({a.x - 100, a.y + 50}, 20, 0).moveTo({b.x + 60, b.y + 80}, 20, 1);
    EXPECT_TRUE(box.IsHeld());
    EXPECT_TRUE(scroll.IsHeld());
    EXPECT_NE(box.TouchId(), scroll.TouchId());
    const float scrollBefore = Room(game).Scroll();
    s.release(1);
    ASSERT_TRUE(game.RunUntil([&] { return !scroll.IsHeld() && !scroll.IsLanding(); }, 120));
    EXPECT_FLOAT_EQ(Room(game).Scroll(), scrollBefore);  // the held exhibit keeps the room still
    EXPECT_EQ(PlayerOf(game).GetCulturalRelicPosition(2), std::optional<eng::Vec3>(scroll.TargetPosition()));

    // The back key while finger 0 still holds the box.
    PressBack(game);
    EXPECT_EQ(StateOf(game), "startscreen");
    EXPECT_FALSE(box.IsHeld());
    EXPECT_TRUE(Room(game).RoomArea().contains({box.TargetPosition().x, box.TargetPosition().y}));
    EXPECT_EQ(PlayerOf(game).GetCulturalRelicPosition(1), std::optional<eng::Vec3>(box.TargetPosition()));
    s.release(0);
    s.runFrames(2);

    OpenFromMap(game);
    EXPECT_EQ(box.transform().localPosition(), box.TargetPosition());
    game.Tap(*Room(game)._backToLevelButton->object().ref());
    ASSERT_TRUE(game.RunUntil([&] { return StateOf(game) == "levelscreen"; }, 60)) << StateOf(game);
    EXPECT_FALSE(game.Ui().IsActive("MuseumGamePlayScene"));
}

}  // namespace
}  // namespace rv::test
