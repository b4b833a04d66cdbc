// The whole flow around the road map in the game's own scene: start screen,
// map, a level played to its repaired relic through the stand-in stages,
// the save, the museum and back, across a restart; the back key in each
// state; a save from another version of the content.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/device_services.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/game_data_manager.h"
#include "game/data/user.h"
#include "game/data/user_serialized_data.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/game_mode.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

float CarX(LevelWorld& game) { return MapOf(game).Car()->transform().localPosition().x; }

bool CarAtLevel(LevelWorld& game, int levelId) {
    return std::fabs(CarX(game) - LevelOf(game, levelId).LocalPosition().x) <= RoadmapCar::kArrivalDistance + 0.01f;
}

bool Coloured(LevelWorld& game, int levelId) { return LevelOf(game, levelId).image->color == eng::Color::white(); }

// Level 1 from the map to its repaired relic, the museum, and through the
// start screen back to the map; then the game starts again from its save.
TEST(GameFlowMap, ALevelRepairedIsSavedAndShownAfterARestart) {
    const DataFolder data("repair");
    float carAtRepair = -1;
    {
        LevelWorld game(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(2);
        StartToMap(game);
        EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_BGM_Map));
        ASSERT_TRUE(TapLevelUntilItRuns(game, 1));
        EXPECT_EQ(StateOf(game), "game");
        EXPECT_TRUE(CarAtLevel(game, 1));
        EXPECT_EQ(game.Flow().CurrentCulturalRelic(), LevelOf(game, 1).GetCulturalRelic());
        EXPECT_FALSE(game.Ui().IsActive("LevelScreen"));
        FinishRunningLevel(game);

        // Recorded with the car's place, saved, and the museum opened with the relic.
        User& user = PlayerOf(game);
        const int relic = LevelOf(game, 1).GetCulturalRelic()->GetID();
        EXPECT_TRUE(user.IsCulturalRelicUnlocked(relic));
        carAtRepair = MapOf(game).Car()->Position();
        EXPECT_GT(carAtRepair, 0);
        EXPECT_FLOAT_EQ(user.GetRoadmapCarPosition(relic), carAtRepair);
        EXPECT_TRUE(std::filesystem::exists(data.path / "relic_vale_save.dat"));
        EXPECT_EQ(game.Flow().CurrentCulturalRelic(), LevelOf(game, 1).GetCulturalRelic());
        EXPECT_EQ(game.Mode(), nullptr);
        EXPECT_TRUE(game.Ui().IsActive("MuseumGamePlayScene"));
        game.scenario().runFrames(2);
        EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_BGM_Game));

        // The back key leaves the room for the start screen; the map behind it
        // shows the repair, and from the map level 2 is next.
        PressBack(game);
        EXPECT_EQ(StateOf(game), "startscreen");
        EXPECT_FALSE(game.Ui().IsActive("MuseumGamePlayScene"));
        EXPECT_FALSE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_BGM_Game));
        EXPECT_TRUE(Coloured(game, 1));
        StartToMap(game);
        EXPECT_EQ(MapOf(game).NextLevel(), &LevelOf(game, 2));
        EXPECT_TRUE(CarAtLevel(game, 1));
    }
    LevelWorld again(-1, ELaunchStage::Discovery, data.path);
    ASSERT_TRUE(again.loaded()) << again.error();
    again.scenario().runFrames(2);
    EXPECT_TRUE(Coloured(again, 1));
    EXPECT_FALSE(Coloured(again, 2));
    EXPECT_FALSE(LevelOf(again, 2).IsLocked());
    EXPECT_EQ(MapOf(again).NextLevel(), &LevelOf(again, 2));
    EXPECT_FLOAT_EQ(MapOf(again).Car()->Position(), carAtRepair);
    EXPECT_TRUE(CarAtLevel(again, 1));
    EXPECT_TRUE(MapOf(again)._museum->object().activeSelf());
}

// The museum button opens the room with no relic; back in the room and on
// the map go to the start screen; back in a level returns to the map.
TEST(GameFlowMap, BackInEveryState) {
    LevelWorld game(-1);
    ASSERT_TRUE(game.loaded()) << game.error();
    game.scenario().runFrames(2);
    PlayerOf(game).CulturalRelicUnlocked(0);  // the museum button shows once level 1 is repaired

    StartToMap(game);
    PressBack(game);
    EXPECT_EQ(StateOf(game), "startscreen");
    EXPECT_FALSE(MapOf(game).IsPlayable());

    StartToMap(game);
    EXPECT_TRUE(MapOf(game).IsPlayable());
    MapOf(game).UnlockButtonFromData(&PlayerOf(game));
    ASSERT_TRUE(MapOf(game)._museum->object().activeInHierarchy());
    game.Tap(MapOf(game)._museum->object());
    EXPECT_EQ(StateOf(game), "museumscreen");
    EXPECT_EQ(game.Flow().CurrentCulturalRelic(), nullptr);
    EXPECT_TRUE(game.Ui().IsActive("MuseumGamePlayScene"));
    PressBack(game);
    EXPECT_EQ(StateOf(game), "startscreen");

    StartToMap(game);
    ASSERT_TRUE(TapLevelUntilItRuns(game, 1));
    PressBack(game);
    ASSERT_TRUE(game.RunUntil([&] { return StateOf(game) == "levelscreen"; }, LevelWorld::kTransitionFrames))
        << StateOf(game);
    game.scenario().runFrames(2);
    EXPECT_EQ(game.Mode(), nullptr);
    EXPECT_TRUE(game.Ui().IsActive("LevelScreen"));
    EXPECT_TRUE(MapOf(game).IsPlayable());

    // On the start screen the store's exit question answers "exit".
    PressBack(game);
    EXPECT_EQ(StateOf(game), "startscreen");
    game.scenario().pressBack();
    EXPECT_TRUE(eng::DeviceServices::of(game.world())->quitRequested());
}

// A save written by another version of the content: a relic the map does
// not hold and a car beyond the end of the road.
TEST(GameFlowMap, ASaveFromAnotherVersionStartsAndKeepsItsProgress) {
    const DataFolder data("other-version");
    {
        LevelWorld first(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(first.loaded());
        first.scenario().runFrames(2);
        User& user = PlayerOf(first);
        user.CulturalRelicUnlocked(40);
        user.RoadmapCarPositionChanged(40, 999);
        GameDataManager::Instance()->Save();
    }
    {
        LevelWorld game(-1, ELaunchStage::Discovery, data.path);
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(2);
        // Level 1 is next; the car stands at the end of the road.
        EXPECT_EQ(MapOf(game).NextLevel(), &LevelOf(game, 1));
        EXPECT_GT(MapOf(game).Car()->Position(), 0);
        EXPECT_GT(CarX(game), LevelOf(game, 2).LocalPosition().x);
        // The car drives back to level 1, and the repair is saved.
        StartToMap(game);
        ASSERT_TRUE(TapLevelUntilItRuns(game, 1));
        FinishRunningLevel(game);
    }
    // The save still holds the relic this map does not know.
    LevelWorld again(-1, ELaunchStage::Discovery, data.path);
    ASSERT_TRUE(again.loaded()) << again.error();
    again.scenario().runFrames(2);
    EXPECT_TRUE(PlayerOf(again).IsCulturalRelicUnlocked(40));
    EXPECT_TRUE(PlayerOf(again).IsCulturalRelicUnlocked(0));
    EXPECT_EQ(GameDataManager::Instance()->Data<UserSerializedData>()->GetUserCount(), 1);
    EXPECT_EQ(MapOf(again).NextLevel(), &LevelOf(again, 2));
    EXPECT_TRUE(CarAtLevel(again, 1));
}

}  // namespace
}  // namespace rv::test
