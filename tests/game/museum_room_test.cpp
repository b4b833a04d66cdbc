// The museum room's own pieces in the game's scene: a place for every relic
// of the catalogue, the exit area at the ladder's foot, the ladder and the
// button back to the map, the decorations that answer a touch, the arrow to
// the colour area, and odd touch sequences (a drop while the room scrolls,
// two fingers on one exhibit).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/user.h"
#include "game/effects/sound_manager.h"
#include "game/framework/rect_utility.h"
#include "game/museum/museum_decoration.h"
#include "game/museum/museum_game_play_scene.h"
#include "game/museum/museum_item.h"
#include "game/roadmap/level_screen.h"
#include "tests/game/level_world.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

MuseumGamePlayScene& Room(LevelWorld& game) {
    return *game.Ui().Controller<MuseumGamePlayScene>("MuseumGamePlayScene");
}

MuseumItem& Exhibit(LevelWorld& game, int relic) {
    for (const auto& item : Room(game).MuseumItems())
        if (item->GetCulturalRelic() && item->GetCulturalRelic()->GetID() == relic) return *item;
    ADD_FAILURE() << "no exhibit for relic " << relic;
    return *Room(game).MuseumItems().front();
}

MuseumDecoration& Decoration(LevelWorld& game, const std::string& name) {
    for (const auto& d : Room(game).Decorations())
        if (d->object().name() == name) return *d;
    ADD_FAILURE() << "no decoration " << name;
    return *Room(game).Decorations().front();
}

// A game with every relic repaired and the museum opened from the map.
struct OpenRoom {
    LevelWorld game{-1};
    OpenRoom() {
        EXPECT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(2);
        const int count = CulturalRelicCenter::Instance()->GetCulturalRelicsCount();
        for (int relic = 0; relic < count; ++relic) PlayerOf(game).CulturalRelicUnlocked(relic);
        StartToMap(game);
        MapOf(game).UnlockButtonFromData(&PlayerOf(game));
        game.Tap(MapOf(game)._museum->object());
        EXPECT_EQ(StateOf(game), "museumscreen");
        game.scenario().runFrames(2);
    }
    eng::test::Scenario& s() { return game.scenario(); }
    void RunUntilLanded(InteractiveItem& item) {
        ASSERT_TRUE(game.RunUntil([&] { return !item.IsHeld() && !item.IsLanding(); }, 120));
    }
};

// Every relic of the catalogue has one exhibit, standing on a shelf or the
// floor inside the room, clear of the others and of the exit area.
TEST(MuseumRoom, EveryRelicHasItsOwnPlaceOnAShelfOrTheFloor) {
    OpenRoom room;
    LevelWorld& game = room.game;
    const auto* physics = game.world().system<eng::PhysicsWorld2D>();
    ASSERT_NE(physics, nullptr);
    const CulturalRelicCenter& catalogue = *CulturalRelicCenter::Instance();
    ASSERT_GE(catalogue.GetCulturalRelicsCount(), 12);
    const eng::Rect area = Room(game).RoomArea();
    const eng::Transform& exit = Room(game)._exit->transform();
    for (int relic = 0; relic < catalogue.GetCulturalRelicsCount(); ++relic) {
        SCOPED_TRACE("relic " + std::to_string(relic));
        MuseumItem& item = Exhibit(game, relic);
        EXPECT_FALSE(item.IsLocked());
        EXPECT_TRUE(item.object().activeInHierarchy());
        const auto* image = item.object().component<eng::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr) << "no picture";
        const eng::Vec3 place = item.TargetPosition();
        EXPECT_TRUE(area.contains({place.x, place.y}));
        // A surface right below its foot.
        const eng::Transform& parent = *item.transform().parent();
        const eng::Vec3 above = parent.transformPoint({place.x, place.y + 2, 0});
        const auto hit = physics->rayCast({above.x, above.y}, {0, -1});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(parent.inverseTransformPoint({hit->point.x, hit->point.y, 0}).y, place.y, 0.5f);
        EXPECT_FALSE(RectUtility::Contains(item.transform(), exit));
        EXPECT_FALSE(RectUtility::Contains(item.transform(), Room(game)._color->transform()));
        for (int other = relic + 1; other < catalogue.GetCulturalRelicsCount(); ++other)
            EXPECT_FALSE(RectUtility::Contains(item.transform(), Exhibit(game, other).transform()))
                << "overlaps relic " << other;
    }
    for (const auto& place : Room(game)._exitList) {
        const eng::Vec3 at = place->transform().position();
        EXPECT_FALSE(RectUtility::Contains(eng::Vec2{at.x, at.y}, exit)) << place->name();
    }
}

// Let go in the strip at the ladder's foot, an exhibit moves to one of the
// exit places instead, and that place is what is saved.
TEST(MuseumRoom, ADropInTheExitAreaMovesTheExhibitToAnExitPlace) {
    OpenRoom room;
    LevelWorld& game = room.game;
    MuseumItem& scroll = Exhibit(game, 6);  // on the shelf nearest the ladder
    const eng::Transform& exit = Room(game)._exit->transform();
    const eng::Vec3 exitCentre = exit.position();
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        // Scroll the room to its right end so the ladder is on the screen.
        room.s().drag({1800, 1000}, {100, 1000}, 10).runFrames(1);
        ASSERT_NEAR(Room(game).Scroll(), -Room(game).ScrollLimit(), 0.5f);
        const eng::Vec2 from = room.s().screenPointOf(scroll.object());
        const eng::Vec2 to = room.s().screenPointOf(*Room(game)._exit);
        room.s().press(from).moveTo({to.x, to.y - 300}, 20).release();
        room.RunUntilLanded(scroll);
        const eng::Vec3 rest = scroll.transform().position();
        EXPECT_FALSE(RectUtility::Contains(eng::Vec2{rest.x, rest.y}, exit)) << rest.x << " vs " << exitCentre.x;
        bool atAPlace = false;
        for (const auto& place : Room(game)._exitList) {
            const eng::Vec3 p = place->transform().position();
            atAPlace = atAPlace || (std::fabs(p.x - rest.x) < 0.01f && std::fabs(p.y - rest.y) < 0.01f);
        }
        EXPECT_TRUE(atAPlace);
        EXPECT_EQ(PlayerOf(game).GetCulturalRelicPosition(6), std::optional<eng::Vec3>(scroll.TargetPosition()));
    }
}

// Both ways back to the map lead there; each one switches the other off, so
// a tap on both at once leaves only once.
TEST(MuseumRoom, TheLadderAndTheButtonLeadBackToTheMap) {
    for (const bool ladder : {true, false}) {
        SCOPED_TRACE(ladder ? "ladder" : "button");
        OpenRoom room;
        LevelWorld& game = room.game;
        eng::Button& used = ladder ? *Room(game)._backToLevelLadder : *Room(game)._backToLevelButton;
        eng::Button& other = ladder ? *Room(game)._backToLevelButton : *Room(game)._backToLevelLadder;
        if (ladder) {
            room.s().drag({1800, 1000}, {100, 1000}, 10).runFrames(1);
        }
        EXPECT_TRUE(other.interactable);
        game.Tap(used.object());
        EXPECT_FALSE(other.interactable);
        ASSERT_TRUE(game.RunUntil([&] { return StateOf(game) == "levelscreen"; }, 60)) << StateOf(game);
        EXPECT_FALSE(game.Ui().IsActive("MuseumGamePlayScene"));
    }
}

// A finger coming down on a decoration plays its sound and sets it wobbling
// in the same frame; a window opens and closes again, back at rest.
TEST(MuseumRoom, ADecorationAnswersATouchAtOnce) {
    OpenRoom room;
    LevelWorld& game = room.game;
    MuseumDecoration& clock = Decoration(game, "WallClock");
    const eng::Vec3 scale = clock.transform().localScale();
    room.s().press(room.s().screenPointOf(clock.object()));
    EXPECT_TRUE(clock.IsWobbling());
    EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_Home_Clock, &clock.object()));
    room.s().release().runSeconds(1);
    EXPECT_FALSE(clock.IsWobbling());
    EXPECT_EQ(clock.transform().localScale(), scale);
    EXPECT_NEAR(clock.transform().localEulerAngles().z, 0, 0.01f);

    MuseumDecoration& window = Decoration(game, "WindowLeft");
    auto* image = window.object().component<eng::Image>();
    const auto closed = image->sprite;
    game.Tap(window.object());
    EXPECT_TRUE(window.IsSwitched());
    EXPECT_NE(image->sprite, closed);
    EXPECT_NE(image->sprite, nullptr);
    EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_Home_WindowOpen, &window.object()));
    game.Tap(window.object());
    EXPECT_FALSE(window.IsSwitched());
    EXPECT_EQ(image->sprite, closed);
    EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_Home_WindowClose, &window.object()));
}

// The arrow to the colour area shows only while an exhibit is held away from
// it; it points at the area from halfway.
TEST(MuseumRoom, TheArrowPointsAtTheColourAreaWhileAnExhibitIsHeld) {
    OpenRoom room;
    LevelWorld& game = room.game;
    eng::SceneObject& arrow = *Room(game)._arrow;
    MuseumItem& vase = Exhibit(game, 8);
    const eng::Vec2 at = room.s().screenPointOf(vase.object());
    // Not held: no arrow.
    EXPECT_FALSE(arrow.activeSelf());

    int coloured = 0;
    Room(game).SetOnItemSelectedToColorCallback(Function<CulturalRelic*>::Of([&](CulturalRelic*) { ++coloured; }));
    room.s().press(room.s().screenPointOf(vase.object())).moveTo({at.x + 100, at.y + 80}, 10);
    ASSERT_TRUE(arrow.activeSelf());
    const eng::Vec3 tip = arrow.transform().position();
    const eng::Vec3 item = vase.transform().position(), area = Room(game)._color->transform().position();
    EXPECT_LT(std::fabs(tip.x - (item.x + area.x) / 2), 200);
    // Drawn pointing down, turned towards the area (which lies left and below).
    const float z = arrow.transform().localEulerAngles().z * 3.14159265f / 180;
    const float dx = area.x - item.x, dy = area.y - item.y, length = std::hypot(dx, dy);
    EXPECT_GT((std::sin(z) * dx - std::cos(z) * dy) / length, 0.95f);
    // Over the area: no arrow, and the drop hands the relic over.
    room.s().moveTo(room.s().screenPointOf(*Room(game)._color), 20);
    EXPECT_FALSE(arrow.activeSelf());
    room.s().release();
    room.s().runFrames(1);
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_EQ(coloured, 1);
}

// A drop while another finger scrolls the room: picking up stops the room,
// the exhibit lands under its finger and is saved.
TEST(MuseumRoom, ADropWhileTheRoomScrollsLandsUnderTheFinger) {
    OpenRoom room;
    LevelWorld& game = room.game;
    eng::test::Scenario& s = room.s();
    MuseumItem& boat = Exhibit(game, 9);
    s.press({960, 900}, 0).moveTo({860, 900}, 5, 0);
    const float scrolled = Room(game).Scroll();
    EXPECT_LT(scrolled, 0);
    const eng::Vec2 at = s.screenPointOf(boat.object());
    s.press(at, 1);
    s.moveTo({at.x + 150, at.y + 200}, 10, 1).moveTo({400, 900}, 10, 0);
    EXPECT_TRUE(boat.IsHeld());
    EXPECT_FLOAT_EQ(Room(game).Scroll(), scrolled);
    const eng::Vec3 before = boat.TargetPosition();
    s.release(1);
    room.RunUntilLanded(boat);
    EXPECT_NEAR(boat.TargetPosition().x, before.x + 150, 2);
    EXPECT_FLOAT_EQ(Room(game).Scroll(), scrolled);
    EXPECT_EQ(PlayerOf(game).GetCulturalRelicPosition(9), std::optional<eng::Vec3>(boat.TargetPosition()));
    s.moveTo({200, 900}, 5, 0).release(0);
    EXPECT_FLOAT_EQ(Room(game).Scroll(), scrolled);  // that finger scrolls no more
}

// Two fingers on one exhibit: the first one holds it, the second moves
// nothing; lifting the first drops it.
TEST(MuseumRoom, TwoFingersOnOneExhibitTheFirstOneHoldsIt) {
    OpenRoom room;
    LevelWorld& game = room.game;
    eng::test::Scenario& s = room.s();
    MuseumItem& horse = Exhibit(game, 4);
    const eng::Vec3 before = horse.TargetPosition();
    const float scroll = Room(game).Scroll();
    const eng::Vec2 at = s.screenPointOf(horse.object());
    s.press(at, 0).moveTo({at.x + 80, at.y + 40}, 10, 0);
    s.press({at.x + 80, at.y + 40}, 1).moveTo({at.x + 300, at.y + 40}, 10, 1);
    EXPECT_EQ(horse.TouchId(), 0);
    s.release(0);
    room.RunUntilLanded(horse);
    const eng::Vec3 landed = horse.TargetPosition();
    EXPECT_NEAR(landed.x, before.x + 80, 2);
    s.moveTo({at.x - 200, at.y}, 10, 1).release(1).runFrames(2);
    EXPECT_EQ(horse.TargetPosition(), landed);
    EXPECT_EQ(horse.transform().localPosition(), landed);
    EXPECT_FLOAT_EQ(Room(game).Scroll(), scroll);
}

// Untouched for 15 s the map button pulses and the guide gets bored or falls
// asleep; a touch stops both. A tap makes a standing or bored guide laugh,
// only wakes a sleeping one, and does nothing during a laugh.
TEST(MuseumRoom, TheGuideAndTheMapButtonWhileNobodyTouches) {
    OpenRoom room;
    LevelWorld& game = room.game;
    MuseumGamePlayScene& r = Room(game);
    const auto idle = [&] {
        return r.RequestedBexoAnimation() == EBexoAnimation::Bexo_Idle_Boring ||
               r.RequestedBexoAnimation() == EBexoAnimation::Bexo_Sleeping;
    };
    room.s().runSeconds(14);
    EXPECT_FALSE(r.IsButtonPulsing());
    EXPECT_FALSE(idle());
    room.s().runSeconds(1.5f);
    EXPECT_TRUE(r.IsButtonPulsing());
    EXPECT_TRUE(idle());
    room.s().press({960, 1000});
    EXPECT_FALSE(r.IsButtonPulsing());
    EXPECT_EQ(r._backToLevelButton->transform().localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(r.RequestedBexoAnimation(), EBexoAnimation::Bexo_Idle_Stand);
    room.s().release().runFrames(2);

    const eng::SceneObject& guide = r.GetBexo()->object();
    const struct {
        EBexoAnimation before;
        EBexoAnimation after;
    } taps[] = {
        {EBexoAnimation::Bexo_Idle_Stand, EBexoAnimation::Bexo_Laughing},
        {EBexoAnimation::Bexo_Idle_Boring, EBexoAnimation::Bexo_Laughing},
        {EBexoAnimation::Bexo_Sleeping, EBexoAnimation::Bexo_Idle_Stand},
        {EBexoAnimation::Bexo_Laughing, EBexoAnimation::Bexo_Laughing},
        {EBexoAnimation::Bexo_Compliment, EBexoAnimation::Bexo_Compliment},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(static_cast<int>(t.before));
        r.PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1);
        r.PlayBexoAnimation(t.before, t.before == EBexoAnimation::Bexo_Idle_Stand ? -1.f : 3.f);
        ASSERT_EQ(r.RequestedBexoAnimation(), t.before);
        room.s().press(room.s().screenPointOf(guide));
        EXPECT_EQ(r.RequestedBexoAnimation(), t.after) << "pressed";
        room.s().release().runFrames(2);
        EXPECT_EQ(r.RequestedBexoAnimation(), t.after);
    }
}

// Exhibits resting lower in the room are drawn in front of those resting
// higher; a held one in front of every other exhibit.
TEST(MuseumRoom, TheHeldExhibitIsDrawnInFrontAndLowerOnesBeforeHigherOnes) {
    OpenRoom room;
    LevelWorld& game = room.game;
    const auto drawnBefore = [](const MuseumItem& a, const MuseumItem& b) {
        return a.object().siblingIndex() < b.object().siblingIndex();
    };
    MuseumItem& box = Exhibit(game, 1);       // the middle shelf
    MuseumItem& dancer = Exhibit(game, 5);    // beside it
    MuseumItem& boat = Exhibit(game, 9);      // the floor below
    MuseumItem& cauldron = Exhibit(game, 0);  // the left shelf, a little lower than the box
    EXPECT_TRUE(drawnBefore(box, boat));
    EXPECT_TRUE(drawnBefore(box, cauldron));
    const eng::Vec2 at = room.s().screenPointOf(box.object());
    room.s().press(at).moveTo({at.x + 120, at.y - 100}, 10);
    for (const auto& other : Room(game).MuseumItems()) {
        if (other.get() == &box) continue;
        EXPECT_TRUE(drawnBefore(*other, box)) << other->object().name();
    }
    // Dropped on the floor, in front of the shelves' exhibits.
    room.s().moveTo({at.x + 120, at.y - 300}, 5).release();
    room.RunUntilLanded(box);
    EXPECT_TRUE(drawnBefore(dancer, box));
    EXPECT_TRUE(drawnBefore(cauldron, box));
    // The guide stays in front of the exhibits.
    EXPECT_LT(box.object().siblingIndex(), Room(game).GetBexo()->object().siblingIndex());
}

}  // namespace
}  // namespace rv::test
