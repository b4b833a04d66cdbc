// Entering, leaving and waiting inside a level of the game's own scene:
// back from a stage or during a transition, a relic that cannot be played,
// touches while play is forbidden, what idleness brings, and what choosing
// a level decodes ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/io/asset_system.h"
#include "engine/io/decode_ahead.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/data/user.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/hint_animation.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/transition_scene.h"
#include "tests/game/level_world.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

// The back buttons ask twice: the first press turns the button, the second goes back.
void BackTwice(LevelWorld& level) { level.scenario().pressBack().runFrames(2).pressBack().runFrames(2); }

TEST(LevelFlow, BackFromDigClearsEveryStageAndReturnsToTheMap) {
    LevelWorld level(0, ELaunchStage::Dig);
    ASSERT_TRUE(level.loaded()) << level.error();
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode() != nullptr; }, 60));
    EXPECT_EQ(level.Mode()->CurrentStage(), Stage::Dig);
    ASSERT_TRUE(level.RunUntil([&] { return level.Dig() && level.Dig()->IsPlayable(); }, LevelWorld::kTransitionFrames));
    std::vector<eng::Ref<eng::SceneObject>> stages;
    for (const char* name : {"DiscoveryScene", "DigScene", "CleanScene", "RepairScene"})
        stages.push_back(level.Container(name)->Scene()->object().ref());

    BackTwice(level);
    EXPECT_EQ(level.Flow().GetCurStateName(), "levelscreen");
    EXPECT_EQ(level.Flow().RunningGameMode(), nullptr);
    for (const auto& stage : stages) EXPECT_FALSE(stage);
    for (const char* name : {"DigScene", "BexoScene", "DiscoveryScene", "CleanScene"})
        EXPECT_FALSE(level.Ui().IsActive(name)) << name;
}

TEST(LevelFlow, BackWhileTheNextStageIsBeingCoveredLeavesNoStageBehind) {
    LevelWorld level(0);
    ASSERT_TRUE(level.loaded()) << level.error();
    level.scenario().runFrames(2);
    level.PlayDiscovery();
    auto* transition = level.Ui().Controller<TransitionScene>("TransitionScene");
    ASSERT_TRUE(level.RunUntil([&] { return transition->Stage() == TransitionScene::EStage::In; }, 600));
    BackTwice(level);
    // The covering transition runs out without calling into the dropped level.
    ASSERT_TRUE(level.RunUntil([&] { return !transition->IsBusy(); }, LevelWorld::kTransitionFrames));
    level.scenario().runFrames(2);
    EXPECT_EQ(level.Flow().GetCurStateName(), "levelscreen");
    for (const char* name : {"DiscoveryScene", "DigScene", "BexoScene"}) EXPECT_FALSE(level.Ui().IsActive(name)) << name;
}

// While the car covers the screen no back button is shown: the key changes
// nothing and the level opens as asked.
TEST(LevelFlow, BackWhileTheCarCoversTheScreenLeavesNothingStuck) {
    LevelWorld level(1);
    ASSERT_TRUE(level.loaded()) << level.error();
    level.scenario().runFrames(3);
    BackTwice(level);
    ASSERT_TRUE(level.RunUntil([&] { return level.Discovery() && level.Discovery()->IsPlayable(); },
                               LevelWorld::kTransitionFrames));
    EXPECT_EQ(level.Flow().GetCurStateName(), "game");
}

TEST(LevelFlow, TouchesDuringTheTransitionDoNothing) {
    LevelWorld level(0);
    ASSERT_TRUE(level.loaded()) << level.error();
    ASSERT_TRUE(level.RunUntil([&] { return level.Discovery() != nullptr; }, 60));
    DiscoveryGamePlayScene* stage = level.Discovery();
    ASSERT_FALSE(stage->IsPlayable());
    for (DestroyableBarrier* barrier : stage->object().componentsInChildren<DestroyableBarrier>()) {
        // Several fingers at once, on a barrier and beside it.
        level.scenario().press(level.scenario().screenPointOf(barrier->object()), 0).press({100, 100}, 1);
        level.scenario().release(0).release(1).runFrames(1);
        EXPECT_EQ(barrier->Health(), DestroyableBarrier::kFullHealth);
    }
    EXPECT_FALSE(stage->IsPlayable());
}

TEST(LevelFlow, ARelicWithoutItsTemplateDoesNotStart) {
    LevelWorld level(-1);
    ASSERT_TRUE(level.loaded()) << level.error();
    level.scenario().runFrames(2);
    CulturalRelic* relic = CulturalRelicCenter::Instance()->GetCulturalRelic(1);
    CulturalRelicData broken = relic->GetData();
    broken._digScene = "scenes/relics/no_such_dig.json";
    relic->SetData(broken);
    eng::LogCapture capture;
    EXPECT_FALSE(level.Flow().EnterLevel(*relic, ELaunchStage::Discovery));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "_digScene"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "no_such_dig.json"));
    EXPECT_FALSE(level.Ui().Controller<TransitionScene>("TransitionScene")->IsBusy());
    EXPECT_EQ(level.Flow().GetCurStateName(), "startscreen");
}

TEST(LevelFlow, AnIdleChildSeesTheGuideDozeAndAHintOverABarrier) {
    LevelWorld level(0);
    ASSERT_TRUE(level.loaded()) << level.error();
    ASSERT_TRUE(level.RunUntil([&] { return level.Discovery() && level.Discovery()->IsPlayable(); },
                               LevelWorld::kTransitionFrames));
    BexoScene* bexo = level.Ui().Controller<BexoScene>("BexoScene");
    HintAnimation* hint = level.Discovery()->Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->HintType(), EHintType::Discovery);
    // A first touch makes the guide hold its tool again; then 15 s of nothing.
    level.Tap(level.Discovery()->ChosenEntrance()->object());
    ASSERT_TRUE(level.RunUntil([&] { return bexo->CurrentAnimation() == EBexoAnimation::Bexo_Idle_Stand; }, 600));
    level.scenario().runSeconds(14);
    EXPECT_FALSE(hint->IsShowing());
    level.scenario().runSeconds(1.5f);
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_TRUE(bexo->CurrentAnimation() == EBexoAnimation::Bexo_Idle_Boring ||
                bexo->CurrentAnimation() == EBexoAnimation::Bexo_Sleeping);
    level.scenario().press({1800, 100}).release();
    EXPECT_FALSE(hint->IsShowing());
    EXPECT_EQ(bexo->CurrentAnimation(), EBexoAnimation::Bexo_Idle_Stand);
}

}  // namespace
}  // namespace rv::test

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

// --stage opens the level at that stage with the earlier ones done.
// Choosing a level starts decoding its pieces and whole picture on workers,
// while the screen is being covered; the stages' dirt masks copy them from
// memory when the level starts, nothing is left under way.
TEST(LevelFlow, ChoosingALevelDecodesItsPiecesAndWholePictureAhead) {
    LevelWorld level(0);
    ASSERT_TRUE(level.loaded()) << level.error();
    const auto* ahead = eng::DecodeAhead::of(level.world());
    ASSERT_NE(ahead, nullptr);
    const CulturalRelicData& data = CulturalRelicCenter::Instance()->GetCulturalRelic(0)->GetData();
    std::set<std::shared_ptr<eng::Texture>> pictures;
    for (const std::string& name : data._itemPiece) pictures.insert(eng::findSprite(level.world(), name)->texture());
    for (const std::string& name : data._bodyPiece) pictures.insert(eng::findSprite(level.world(), name)->texture());
    pictures.insert(eng::findSprite(level.world(), data._completePicture)->texture());
    auto inMemory = [&] {
        return std::count_if(pictures.begin(), pictures.end(), [](const auto& p) { return p->hasCpuCopy(); });
    };

    ASSERT_TRUE(level.RunUntil([&] { return ahead->pending() > 0; }, 5));
    EXPECT_EQ(ahead->pending() + static_cast<std::size_t>(inMemory()), pictures.size());
    EXPECT_EQ(level.Mode(), nullptr);  // the level has not started yet
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode() != nullptr; }, LevelWorld::kTransitionFrames));
    EXPECT_EQ(ahead->pending(), 0u);
    EXPECT_EQ(static_cast<std::size_t>(inMemory()), pictures.size());
}

TEST(LevelFlow, OpensAtTheStageAskedFor) {
    struct Case {
        ELaunchStage stage;
        const char* container;
        Stage mode;
    };
    for (const Case c : {Case{ELaunchStage::Dig, "DigScene", Stage::Dig}, Case{ELaunchStage::Clean, "CleanScene", Stage::Clean},
                         Case{ELaunchStage::Repair, "RepairScene", Stage::Repair}}) {
        LevelWorld level(1, c.stage);
        ASSERT_TRUE(level.loaded()) << level.error();
        ASSERT_TRUE(level.RunUntil([&] { return level.Mode() != nullptr; }, 60)) << c.container;
        EXPECT_EQ(level.Mode()->CurrentStage(), c.mode) << c.container;
        EXPECT_TRUE(level.Ui().IsActive(c.container)) << c.container;
        EXPECT_FALSE(level.Ui().IsActive("DiscoveryScene")) << c.container;
        EXPECT_TRUE(level.RunUntil([&] { return level.Container(c.container)->Scene()->IsPlayable(); },
                                   LevelWorld::kTransitionFrames))
            << c.container;
    }
}

// The end of the level: the relic is recorded as repaired and saved before
// the stages go, and the flow moves on to the museum.
TEST(LevelFlow, FinishingRepairRecordsTheRelicAndLeavesForTheMuseum) {
    LevelWorld level(1, ELaunchStage::Repair);
    ASSERT_TRUE(level.loaded()) << level.error();
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode() != nullptr; }, 60));
    GamePlayScene* repair = level.Container("RepairScene")->Scene();
    ASSERT_TRUE(level.RunUntil([&] { return repair->IsPlayable(); }, LevelWorld::kTransitionFrames));
    const eng::Ref<eng::SceneObject> stage = repair->object().ref();
    auto* repairing = dynamic_cast<RepairGamePlayScene*>(repair);
    ASSERT_NE(repairing, nullptr);
    PlayRepair(level, *repairing);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 200));
    EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(1));
    EXPECT_FALSE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(0));
    level.scenario().runFrames(2);
    EXPECT_FALSE(stage);
    EXPECT_FALSE(level.Ui().IsActive("RepairScene"));
    EXPECT_FALSE(level.Ui().IsActive("BexoScene"));
    // The plain fade runs out without a stage to call.
    auto* transition = level.Ui().Controller<TransitionScene>("TransitionScene");
    EXPECT_TRUE(level.RunUntil([&] { return !transition->IsBusy(); }, LevelWorld::kTransitionFrames));
}

}  // namespace
}  // namespace rv::test
