// Every relic of the catalogue, played headless by the scripted player from
// its first barrier to the museum by touches only: each level must end with
// the relic repaired in the player record, and the decoy it tried on the
// way must have been refused. Relics added to the catalogue later are played
// too: the run goes over the catalogue's count, not a list of ids.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/app/game_flow.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/user.h"
#include "game/restoration/repair_game_play_scene.h"
#include "tests/game/level_world.h"

namespace rv::test {
namespace {

std::string RelicLabel(int id) {
    const CulturalRelic* relic = CulturalRelicCenter::Exist() ? CulturalRelicCenter::Instance()->GetCulturalRelic(id) : nullptr;
    return "relic " + std::to_string(id) + (relic ? " (" + relic->GetData()._name + ")" : std::string());
}

TEST(EveryRelic, TheScriptedPlayerFinishesEveryLevelByTouches) {
    // The count is the catalogue's, read from the first level's world.
    int count = 1;
    for (int id = 0; id < count; ++id) {
        LevelWorld level(id);
        ASSERT_TRUE(level.loaded()) << level.error();
        const player::PlayReport report = level.Player().PlayLevel();
        ASSERT_TRUE(CulturalRelicCenter::Exist());
        count = CulturalRelicCenter::Instance()->GetCulturalRelicsCount();
        const std::string relic = RelicLabel(id);
        EXPECT_TRUE(report.finished) << relic << " got stuck in " << report.stuck;
        EXPECT_TRUE(report.decoyTried) << relic << ": no decoy lay among the fragments";
        EXPECT_TRUE(report.decoyRefused) << relic << ": a decoy was taken into a place";
        const User* user = level.Flow().CurrentUser();
        ASSERT_NE(user, nullptr);
        EXPECT_TRUE(user->IsCulturalRelicUnlocked(id)) << relic << " is not recorded as repaired";
    }
    EXPECT_GE(count, 1);
}

// A level a child cannot finish is reported with the stage and what stopped
// the player: here a Repair stage whose check buttons have gone.
TEST(EveryRelic, AStuckPlayerNamesTheStageAndWhatStoppedIt) {
    LevelWorld level(0, ELaunchStage::Repair);
    ASSERT_TRUE(level.loaded()) << level.error();
    player::ScriptedPlayer player = level.Player();
    auto* repair = dynamic_cast<RepairGamePlayScene*>(player.WaitForStage(player::Stage::Repair));
    ASSERT_NE(repair, nullptr) << player.Stuck();
    for (eng::Button* check : {repair->_checkButton.get(), repair->_checkButton2.get()})
        if (check) level.world().destroy(check->object());
    EXPECT_FALSE(player.PlayRepair());
    EXPECT_EQ(player.Stuck(), "Repair: no check button came after the finished picture was clean");
    EXPECT_TRUE(player.DecoyRefused());
}

}  // namespace
}  // namespace rv::test
