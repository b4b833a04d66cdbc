// The road map in the game's own scene: which levels are playable, the car
// reaching each level forwards and backwards, the decorations, and taps on
// the map while the car drives or while a transition covers the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/game_data_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/user.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/transition_scene.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"
#include "game/roadmap/roadmap_item.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

constexpr int kLevels = 12;

class RoadMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(2);
    }
    LevelScreen& Map() { return MapOf(game); }
    RoadmapCar& Car() { return *Map().Car(); }
    float CarX() { return Car().transform().localPosition().x; }
    // The record holds these relics repaired, and the map shows it.
    void Repaired(std::vector<int> relics) {
        User& user = PlayerOf(game);
        for (int id : relics) user.CulturalRelicUnlocked(id);
        Map().UnlockedFromData(&user);
        Map().UnlockButtonFromData(&user);
    }

    LevelWorld game{-1};
};

struct Progress {
    const char* name;
    std::vector<int> repaired;     // relic ids (level n holds relic n-1)
    std::set<int> coloured;        // level numbers in full colour
    std::set<int> playable;
    int floating;                  // level number, 0 for none
    bool museumButton;
};

// Each record is saved by one run of the game and read by the next, the way
// a child's progress comes back after a restart.
TEST(RoadMap, ProgressionRule) {
    std::vector<int> everyRelic;
    std::set<int> everyLevel;
    for (int id = 1; id <= kLevels; ++id) {
        everyRelic.push_back(id - 1);
        everyLevel.insert(id);
    }
    const Progress cases[] = {
        {"nothing repaired", {}, {}, {1}, 1, false},
        {"level 1 repaired", {0}, {1}, {1, 2}, 2, true},
        {"every level repaired", everyRelic, everyLevel, everyLevel, 0, true},
        // Only through a save file: level 1 stays locked below a repaired level 2.
        {"only level 2 repaired", {1}, {2}, {2, 3}, 3, false},
        // A gap: the level below the highest repaired one stays locked.
        {"levels 1 and 3 repaired", {0, 2}, {1, 3}, {1, 3, 4}, 4, true},
        // A relic the map does not show counts for nothing.
        {"a relic of another version", {40}, {}, {1}, 1, false},
    };
    for (const Progress& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFolder data("progression");
        {
            LevelWorld first(-1, ELaunchStage::Discovery, data.path);
            ASSERT_TRUE(first.loaded());
            first.scenario().runFrames(2);
            for (int id : c.repaired) PlayerOf(first).CulturalRelicUnlocked(id);
            GameDataManager::Instance()->Save();
        }
        LevelWorld game(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(game.loaded());
        game.scenario().runFrames(2);
        LevelScreen& map = MapOf(game);
        for (int id = 1; id <= kLevels; ++id) {
            Level& level = LevelOf(game, id);
            EXPECT_EQ(level.image->color == eng::Color::white(), c.coloured.count(id) == 1) << "level " << id;
            EXPECT_EQ(!level.IsLocked(), c.playable.count(id) == 1) << "level " << id;
        }
        EXPECT_EQ(map.NextLevel() ? map.NextLevel()->LevelID() : 0, c.floating);
        EXPECT_EQ(map._museum->object().activeSelf(), c.museumButton);
        // The next level bobs over its rest place; every other level rests.
        StartToMap(game);
        game.scenario().runSeconds(0.25f);
        for (int id = 1; id <= kLevels; ++id) {
            Level& level = LevelOf(game, id);
            const float lift = level.transform().localPosition().y - level.LocalPosition().y;
            if (id == c.floating)
                EXPECT_GT(lift, 1.0f) << "level " << id;
            else
                EXPECT_FLOAT_EQ(lift, 0) << "level " << id;
        }
    }
}

TEST_F(RoadMapTest, LockedLevelShakesOnceForThreeQuickTapsAndSaysNoEachTime) {
    StartToMap(game);
    Level& locked = LevelOf(game, 2);
    ASSERT_TRUE(locked.IsLocked());
    for (int i = 0; i < 3; ++i) {
        game.Tap(locked.object());
        EXPECT_TRUE(locked.IsShaking());
        EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_General_Negative, &locked.object()));
    }
    EXPECT_FALSE(Car().HasTarget());
    game.scenario().runSeconds(Level::kShakeDuration + 0.1f);
    EXPECT_FALSE(locked.IsShaking());
    EXPECT_NEAR(locked.transform().localEulerAngles().z, 0, 0.01f);
}

// The car's way between levels: from where it stands to the level's place,
// forwards (to the right) or backwards, turned to face the way it drives.
TEST_F(RoadMapTest, CarArrivesAtEachLevelForwardsAndBackwards) {
    Repaired({0, 1});
    StartToMap(game);
    struct Drive {
        int level;
        bool backwards;
    };
    const Drive drives[] = {{1, false}, {2, false}, {1, true}, {2, false}};
    const eng::Quat upright = Car().transform().localRotation();
    for (const Drive& d : drives) {
        SCOPED_TRACE("to level " + std::to_string(d.level));
        Level& level = LevelOf(game, d.level);
        int arrivals = 0;
        Car().SetOnPositionCallback(Function<>::Of([&arrivals] { ++arrivals; }));
        Car().MoveTowards(level.LocalPosition(), level.GetCulturalRelic()->GetID());
        ASSERT_TRUE(Car().IsDriving());
        game.scenario().runFrames(2);
        const float facing = Car().transform().localEulerAngles().y;
        EXPECT_NEAR(std::fabs(facing), d.backwards ? 180 : 0, 0.5f);
        ASSERT_TRUE(game.RunUntil([&] { return arrivals > 0; }, 2000));
        EXPECT_LE(std::fabs(CarX() - level.LocalPosition().x), RoadmapCar::kArrivalDistance + 0.01f);
        EXPECT_FALSE(Car().HasTarget());
        game.scenario().runFrames(10);
        EXPECT_EQ(arrivals, 1);  // reported once, and the car stands
        EXPECT_LE(std::fabs(CarX() - level.LocalPosition().x), RoadmapCar::kArrivalDistance + 0.01f);
        // Hiding the map turns the car back to its recorded rotation.
        Car().object().setActive(false);
        Car().object().setActive(true);
        EXPECT_NEAR(Car().transform().localRotation().w, upright.w, 1e-4f);
    }
}

TEST_F(RoadMapTest, ACarBesideTheLevelArrivesInTheNextStepWithoutDriving) {
    StartToMap(game);
    const float before = CarX();
    int arrivals = 0;
    Car().SetOnPositionCallback(Function<>::Of([&arrivals] { ++arrivals; }));
    Car().MoveTowards({before + 5, 0, 0}, 0);
    // A second target and callback while the first stands are ignored.
    Car().MoveTowards({before + 900, 0, 0}, 1);
    Car().SetOnPositionCallback(Function<>::Of([&arrivals] { arrivals += 100; }));
    game.scenario().runFrames(3);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(CarX(), before);
    EXPECT_FALSE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_Map_EnterLevel));
}

TEST_F(RoadMapTest, TheMapScrollsToTheCarWithinItsEnds) {
    LevelScreen& map = Map();
    eng::SceneObject* road = map.RoadMap();
    ASSERT_NE(road, nullptr);
    User& user = PlayerOf(game);
    const float canvas = game.Ui().object().transform().rect().size.x;
    const float width = road->transform().rect().size.x;
    // The start of the road: the map's left end at the screen's left edge.
    map.InitCarPosition(&user);
    EXPECT_NEAR(road->transform().localPosition().x, -canvas / 2, 0.5f);
    // The last level: the car in the middle, or the map's right end at the right edge.
    user.CulturalRelicUnlocked(1);
    user.RoadmapCarPositionChanged(1, 1000);  // past the path's end: clamped to it
    map.InitCarPosition(&user);
    const float carOnMap = Car().transform().localPosition().x;
    const float expected = std::max(-(width - canvas / 2), std::min(-carOnMap, -canvas / 2));
    EXPECT_NEAR(road->transform().localPosition().x, expected, 1.0f);
    EXPECT_LT(road->transform().localPosition().x, -canvas / 2);
}

// A finger that drags the map sideways scrolls it; it does not choose the
// level it started on, nor one it ends on.
TEST_F(RoadMapTest, ADragAcrossALevelScrollsAndChoosesNothing) {
    StartToMap(game);
    eng::SceneObject* road = Map().RoadMap();
    const float before = road->transform().localPosition().x;
    const eng::Vec2 from = game.scenario().screenPointOf(LevelOf(game, 1).object());
    game.scenario().drag(from, {from.x - 400, from.y}, 10);
    game.scenario().runFrames(2);
    EXPECT_LT(road->transform().localPosition().x, before - 50);
    EXPECT_FALSE(Car().HasTarget());
    EXPECT_FALSE(LevelOf(game, 1).IsClicked());
    // After the scroll, a tap on the level still chooses it.
    game.Tap(LevelOf(game, 1).object());
    EXPECT_TRUE(Car().HasTarget());
}

// To a level repaired before, the car drives until its hum has played out,
// then jumps to where it stood at that repair.
TEST_F(RoadMapTest, TheCarJumpsToARepairedLevelOnceItsHumEnds) {
    User& user = PlayerOf(game);
    user.CulturalRelicUnlocked(0);
    Map().UnlockedFromData(&user);
    StartToMap(game);
    Level& first = LevelOf(game, 1);
    // Where level 1's repair left the car, and the car far along the road.
    Car().MoveTowards(first.LocalPosition(), 0);
    ASSERT_TRUE(game.RunUntil([&] { return !Car().HasTarget(); }, 2000));
    const float atFirst = Car().Position();
    user.RoadmapCarPositionChanged(0, atFirst);
    Map().InitCarPosition(&user);
    Car().SetPosition(atFirst + 10);
    game.scenario().runFrames(2);
    int arrivals = 0;
    Car().SetOnPositionCallback(Function<>::Of([&arrivals] { ++arrivals; }));
    Car().MoveTowards(first.LocalPosition(), 0);
    // The whole way back takes ten seconds; the hum lasts under three.
    ASSERT_TRUE(game.RunUntil([&] { return arrivals > 0; }, 5 * 60));
    EXPECT_NEAR(Car().Position(), atFirst, 0.05f);
    EXPECT_LE(std::fabs(CarX() - first.LocalPosition().x), RoadmapCar::kArrivalDistance + 0.01f);
}

// Out of sight behind the start screen, in place on the map, however often
// they were sent out.
TEST_F(RoadMapTest, TheButtonsSlideInOnTheMapAndOutBehindTheStartScreen) {
    eng::Transform& back = Map()._backButton->transform();
    eng::Transform& museum = Map()._museum->transform();
    StartToMap(game);
    const eng::Vec3 backHome = back.localPosition(), museumHome = museum.localPosition();
    PressBack(game);  // to the start screen: out by 200 (twice: leaving the map, entering the start screen)
    EXPECT_NEAR(back.localPosition().x, backHome.x - 400, 0.5f);
    EXPECT_NEAR(museum.localPosition().x, museumHome.x + 400, 0.5f);
    // Start again and go back while the buttons are still sliding in.
    game.scenario().runSeconds(1.0f);
    game.Tap(*game.world().find("Main/UI/StartScreen/StartButton"));
    ASSERT_TRUE(game.RunUntil([&] { return StateOf(game) == "levelscreen"; }, 600));
    game.scenario().runFrames(3);
    game.Ui().OnBack();
    game.scenario().runSeconds(1.0f);
    EXPECT_LT(back.localPosition().x, backHome.x - 200);
    EXPECT_GT(museum.localPosition().x, museumHome.x + 200);
    StartToMap(game);
    EXPECT_NEAR(back.localPosition().x, backHome.x, 0.5f);
    EXPECT_NEAR(museum.localPosition().x, museumHome.x, 0.5f);
}

TEST_F(RoadMapTest, EveryDecorationAnswersATapWithItsSoundAndAnimation) {
    StartToMap(game);
    const std::vector<RoadmapItem*> items = Map().object().componentsInChildren<RoadmapItem>();
    ASSERT_GE(items.size(), 5u);
    std::set<ESoundType> sounds;
    for (RoadmapItem* item : items) {
        SCOPED_TRACE(item->object().name());
        ASSERT_TRUE(item->_clickPlaySound);
        auto* animation = item->object().component<eng::TweenAnimation>();
        ASSERT_NE(animation, nullptr);
        game.Tap(item->object());
        EXPECT_TRUE(SoundManager::Instance()->IsPlaying(item->_soundType, &item->object()));
        EXPECT_TRUE(animation->isPlaying());
        sounds.insert(item->_soundType);
    }
    for (ESoundType expected : {ESoundType::SFX_Map_Dinosaur, ESoundType::SFX_Map_Buddha, ESoundType::SFX_Map_CarBeep,
                                ESoundType::SFX_Map_TreeShake, ESoundType::SFX_Map_Whale})
        EXPECT_EQ(sounds.count(expected), 1u) << SoundTypeName(expected);
}

TEST_F(RoadMapTest, TheMapBehindTheStartScreenTakesNoTaps) {
    Level& first = LevelOf(game, 1);
    EXPECT_FALSE(Map().IsPlayable());
    // Covered by the start screen, the map's pictures are not drawn (nor decoded).
    const auto pictures = Map().RoadMap()->componentsInChildren<eng::Image>(true);
    ASSERT_FALSE(pictures.empty());
    EXPECT_FALSE(Map().PicturesShown());
    for (const eng::Image* picture : pictures) EXPECT_FALSE(picture->enabled()) << picture->object().name();
    game.scenario().runSeconds(1.0f);
    game.Tap(first.object());
    game.scenario().runSeconds(1.0f);
    EXPECT_FALSE(first.IsClicked());
    EXPECT_FALSE(Car().HasTarget());
    EXPECT_EQ(StateOf(game), "startscreen");
    StartToMap(game);
    for (const eng::Image* picture : pictures) EXPECT_TRUE(picture->enabled()) << picture->object().name();
}

// Whatever the order of taps, one level starts, or none.
TEST_F(RoadMapTest, TwoQuickTapsOnTwoLevelsStartOnlyTheFirst) {
    Repaired({0});
    StartToMap(game);
    game.Tap(LevelOf(game, 1).object());
    game.Tap(LevelOf(game, 2).object());
    EXPECT_EQ(Car().TargetCulturalRelicID(), 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Mode() != nullptr; }, 3000));
    EXPECT_EQ(game.Flow().CurrentCulturalRelic(), LevelOf(game, 1).GetCulturalRelic());
    // The second level never follows.
    game.scenario().runSeconds(10);
    EXPECT_EQ(StateOf(game), "game");
    EXPECT_EQ(game.Flow().CurrentCulturalRelic(), LevelOf(game, 1).GetCulturalRelic());
}

TEST_F(RoadMapTest, TapsWhileTheTransitionCoversTheScreenStartNothingElse) {
    Repaired({0});
    StartToMap(game);
    game.Tap(LevelOf(game, 2).object());
    auto* transition = game.Ui().Controller<TransitionScene>("TransitionScene");
    ASSERT_TRUE(game.RunUntil([&] { return transition->IsBusy(); }, 3000));
    EXPECT_FALSE(Map().IsPlayable());
    LevelOf(game, 1).OnClick();
    game.Tap(LevelOf(game, 1).object());
    ASSERT_TRUE(game.RunUntil([&] { return game.Mode() != nullptr; }, 600));
    EXPECT_EQ(game.Flow().CurrentCulturalRelic(), LevelOf(game, 2).GetCulturalRelic());
    EXPECT_FALSE(Car().HasTarget());
}

// Back while the car drives leaves the map and starts nothing; back once the
// transition covers the screen is not heard, and the level opens. Either way
// one level runs, or none.
TEST_F(RoadMapTest, BackDuringTheDriveLeavesTheMapAndDuringTheTransitionOpensTheLevel) {
    auto* transition = game.Ui().Controller<TransitionScene>("TransitionScene");
    StartToMap(game);
    game.Tap(LevelOf(game, 1).object());
    game.scenario().runFrames(5);
    ASSERT_TRUE(Car().IsDriving());
    PressBack(game);
    EXPECT_EQ(StateOf(game), "startscreen");
    EXPECT_FALSE(Car().HasTarget());
    game.scenario().runSeconds(8);
    EXPECT_EQ(game.Mode(), nullptr);
    EXPECT_EQ(StateOf(game), "startscreen");
    EXPECT_FALSE(transition->IsBusy());

    StartToMap(game);
    game.Tap(LevelOf(game, 1).object());
    ASSERT_TRUE(game.RunUntil([&] { return transition->IsBusy(); }, 3000));
    PressBack(game);
    EXPECT_EQ(StateOf(game), "levelscreen");
    ASSERT_TRUE(game.RunUntil([&] { return game.Mode() != nullptr; }, 600));
    EXPECT_EQ(game.Flow().CurrentCulturalRelic(), LevelOf(game, 1).GetCulturalRelic());
}

}  // namespace
}  // namespace rv::test
