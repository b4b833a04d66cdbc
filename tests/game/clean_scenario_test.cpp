// Whole Clean stages played by touches in the game's own scene, opened the
// way `relicvale --level N --stage clean` opens them: every piece rubbed
// with every tool (tapped with the tweezers, the potion poured into the
// washer), into the Repair stage's container.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/sprite.h"
#include "engine/ui/image.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/bc_clean_game_play_scene.h"
#include "game/restoration/cp_clean_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/mask_picture.h"
#include "game/restoration/wl_clean_game_play_scene.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/level_world.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

float Factor(const DirtyItemPiece& piece, const char* name) {
    const eng::Image* image = piece.object().component<eng::Image>();
    const eng::Material* material = image ? image->renderMaterial() : nullptr;
    return material ? material->getFloat(name) : -1;
}

void ExpectAllClean(const CleanGamePlayScene& scene) {
    ASSERT_FALSE(scene.Pieces().empty());
    for (const eng::Ref<DirtyItemPiece>& ref : scene.Pieces()) {
        ASSERT_TRUE(ref);
        for (const char* layer : {"_DustFactor", "_RockFactor", "_DirtyFactor"})
            EXPECT_EQ(Factor(*ref, layer), 0) << ref->object().name() << " " << layer;
        EXPECT_EQ(ref->object().component<eng::Image>()->color, ref->_colorLV3) << ref->object().name();
    }
}

struct CleanLevel {
    explicit CleanLevel(int relicId) : level(relicId, ELaunchStage::Clean) {}
    CleanGamePlayScene* Scene() {
        GameScene* container = level.Container("CleanScene");
        return container ? dynamic_cast<CleanGamePlayScene*>(container->Scene()) : nullptr;
    }
    // Opens the level at the Clean stage and waits until it can be played.
    CleanGamePlayScene* Open() {
        EXPECT_TRUE(level.loaded()) << level.error();
        if (!level.RunUntil([&] { return level.Mode() != nullptr; }, 60)) return nullptr;
        EXPECT_EQ(level.Mode()->CurrentStage(), Stage::Clean);
        CleanGamePlayScene* scene = Scene();
        if (scene == nullptr || !level.RunUntil([&] { return scene->IsPlayable(); }, LevelWorld::kTransitionFrames))
            return nullptr;
        return scene;
    }
    void ExpectRepairNext() {
        ASSERT_TRUE(level.RunUntil([&] { return level.Mode()->CurrentStage() == Stage::Repair; },
                                   LevelWorld::kTransitionFrames));
        EXPECT_TRUE(level.Ui().IsActive("RepairScene"));
        EXPECT_FALSE(level.Ui().IsActive("CleanScene"));
    }
    LevelWorld level;
};

TEST(CleanScenario, BronzeAndCeramicRubsWithBrushAwlAndAirGunIntoRepair) {
    CleanLevel clean(0);
    auto* scene = dynamic_cast<BCCleanGamePlayScene*>(clean.Open());
    ASSERT_NE(scene, nullptr);
    const CulturalRelic* relic = CulturalRelicCenter::Instance()->GetCulturalRelic(0);
    ASSERT_EQ(scene->Pieces().size(), relic->GetData()._itemPiece.size());

    const ECleanStage levels[] = {ECleanStage::Clean_LV1, ECleanStage::Clean_LV2, ECleanStage::Clean_LV3};
    const char* layers[] = {"_DustFactor", "_RockFactor", "_DirtyFactor"};
    for (int tool = 0; tool < 3; ++tool) {
        ASSERT_TRUE(WaitForTool(clean.level, *scene)) << "tool " << tool << " never came";
        EXPECT_EQ(scene->State(), levels[tool]);
        // The layer of this tool is still on every piece until it is rubbed off.
        for (const eng::Ref<DirtyItemPiece>& piece : scene->Pieces()) EXPECT_GT(Factor(*piece, layers[tool]), 0);
        RubEveryPiece(clean.level, *scene);
        for (const eng::Ref<DirtyItemPiece>& piece : scene->Pieces()) EXPECT_EQ(Factor(*piece, layers[tool]), 0);
    }
    ASSERT_TRUE(clean.level.RunUntil([&] { return scene->State() == ECleanStage::AfterClean; }, 600));
    ExpectAllClean(*scene);
    // Three seconds on the clean pieces, then the transition.
    clean.level.scenario().runSeconds(2.5f);
    EXPECT_EQ(clean.level.Mode()->CurrentStage(), Stage::Clean);
    clean.ExpectRepairNext();
}

TEST(CleanScenario, WoodwareRubsWithCupAndBrushThenWashesAndPoursThePotionIntoRepair) {
    CleanLevel clean(1);
    auto* scene = dynamic_cast<WLCleanGamePlayScene*>(clean.Open());
    ASSERT_NE(scene, nullptr);
    const CulturalRelic* relic = CulturalRelicCenter::Instance()->GetCulturalRelic(1);
    ASSERT_EQ(scene->Pieces().size(), relic->GetData()._bodyPiece.size());
    const auto* machine = scene->Machine();
    ASSERT_NE(machine, nullptr);

    ASSERT_TRUE(WaitForTool(clean.level, *scene));
    EXPECT_TRUE(machine->In(machine->cup));
    RubEveryPiece(clean.level, *scene);
    ASSERT_TRUE(WaitForTool(clean.level, *scene));
    EXPECT_TRUE(machine->In(machine->brush));
    RubEveryPiece(clean.level, *scene);

    // The pieces fly into the washer, the tap turns, the water rises.
    ASSERT_TRUE(clean.level.RunUntil([&] { return machine->In(machine->wash); }, 600));
    ASSERT_TRUE(clean.level.RunUntil([&] { return scene->CheckIfAllArrived() && machine->Steps() >= 3; }, 600));
    EXPECT_TRUE(scene->_water->object().activeSelf());
    EXPECT_TRUE(scene->_paddlesOn->activeSelf());
    ASSERT_TRUE(clean.level.RunUntil([&] { return machine->In(machine->potion) && machine->Steps() == 1; }, 1200));
    for (const eng::Ref<DirtyItemPiece>& piece : scene->Pieces()) EXPECT_GT(Factor(*piece, "_DirtyFactor"), 0);

    // Pouring away from the water counts nothing; over it, more than 3 s cleans all.
    const eng::Vec2 away = ScreenPointAt(clean.level, scene->object(), {800, 400});
    clean.level.scenario().press(away).hold(120).release().runFrames(1);
    EXPECT_EQ(scene->PourTime(), 0);
    const eng::Vec2 water = clean.level.scenario().screenPointOf(scene->_water->object());
    clean.level.scenario().press(water).hold(60).release().runFrames(1);
    EXPECT_EQ(scene->PourTime(), 0) << "lifting the bottle starts the count again";
    EXPECT_GT(scene->PourProgress(), 0);
    clean.level.scenario().press(water).hold(60 * 4).release().runFrames(1);
    ASSERT_GE(machine->Steps(), 2) << "3 s of pouring over the water did not clean the pieces";
    ExpectAllClean(*scene);
    EXPECT_TRUE(scene->_buttonGreen->activeSelf());
    EXPECT_FALSE(scene->_buttonRed->activeSelf());

    // The green button drains the washer; then the transition.
    ASSERT_TRUE(clean.level.RunUntil([&] { return machine->Steps() == 3; }, 600));
    clean.level.Tap(*scene->_buttonGreen);
    // The bottle has flown off the screen (not just been counted out): a
    // touch now clears the tool instead of showing it under the finger.
    EXPECT_TRUE(scene->Tool()->NeedReset());
    EXPECT_EQ(scene->Tool()->object().component<eng::Image>()->sprite, nullptr);
    clean.level.Tap(*scene->_buttonGreen);
    EXPECT_TRUE(machine->ButtonClicked());
    ASSERT_TRUE(clean.level.RunUntil([&] { return machine->Steps() >= 6; }, 300));
    EXPECT_FALSE(scene->_water->object().activeSelf());
    clean.ExpectRepairNext();
}

TEST(CleanScenario, CalligraphyRubsWithTheCupThenPicksWithTheTweezersIntoRepair) {
    CleanLevel clean(2);
    auto* scene = dynamic_cast<CPCleanGamePlayScene*>(clean.Open());
    ASSERT_NE(scene, nullptr);
    const CulturalRelic* relic = CulturalRelicCenter::Instance()->GetCulturalRelic(2);
    ASSERT_EQ(scene->Pieces().size(), relic->GetData()._itemPiece.size());
    const auto* machine = scene->Machine();
    ASSERT_NE(machine, nullptr);

    ASSERT_TRUE(WaitForTool(clean.level, *scene));
    EXPECT_TRUE(machine->InCup());
    RubEveryPiece(clean.level, *scene);
    ASSERT_TRUE(clean.level.RunUntil([&] { return machine->InTweezers() && machine->Steps() == 1; }, 600));

    // A piece comes clean once tapped more than once since the stage began;
    // lifting the finger off it while rubbing with the cup counted too.
    for (const eng::Ref<DirtyItemPiece>& ref : scene->Pieces()) {
        ASSERT_NE(ref->GetButton(), nullptr);
        const int before = ref->ButtonClicks();
        clean.level.Tap(ref->object());
        clean.level.scenario().runFrames(1);
        if (before + 1 <= CPCleanGamePlayScene::kTweezersClicks)
            EXPECT_GT(Factor(*ref, "_RockFactor"), 0) << "one tap cleaned " << ref->object().name();
        else
            EXPECT_EQ(Factor(*ref, "_RockFactor"), 0) << ref->object().name() << " was tapped enough already";
        clean.level.Tap(ref->object());
        clean.level.scenario().runFrames(1);
        EXPECT_EQ(Factor(*ref, "_RockFactor"), 0) << "two taps did not clean " << ref->object().name();
        EXPECT_FALSE(ref->GetButton()->interactable);
    }
    ExpectAllClean(*scene);
    ASSERT_TRUE(clean.level.RunUntil([&] { return machine->Steps() == 2; }, 60));
    clean.level.scenario().runSeconds(2.5f);
    EXPECT_EQ(clean.level.Mode()->CurrentStage(), Stage::Clean) << "the stage waits 3 s on the clean pieces";
    clean.ExpectRepairNext();
}

// Odd fingers while the brush is in play: a second finger on a piece rubs
// nothing while the first is elsewhere, leaving the piece stops its sound,
// and back in the middle of rubbing (or while the hand moves) ends the level
// with no tool, hand or rubbing sound left behind.
TEST(CleanScenario, OddFingersAndBackLeaveNothingRunning) {
    CleanLevel clean(0);
    auto* scene = dynamic_cast<BCCleanGamePlayScene*>(clean.Open());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(WaitForTool(clean.level, *scene));
    DirtyItemPiece& piece = *scene->Pieces().front();
    const std::int64_t untouched = piece.Mask()->ClearedTexels();
    eng::test::Scenario& s = clean.level.scenario();

    const eng::Vec2 offPiece = ScreenPointAt(clean.level, scene->object(), {0, -420});
    const eng::Vec2 onPiece = s.screenPointOf(piece.object());
    s.press(offPiece, 0).hold(2).press(onPiece, 1).moveTo(onPiece + eng::Vec2{30, 0}, 10, 1);
    EXPECT_EQ(piece.Mask()->ClearedTexels(), untouched) << "only the first finger rubs";
    s.release(1).release(0).runFrames(2);

    SoundManager* sounds = SoundManager::Instance();
    s.press(onPiece).moveTo(onPiece + eng::Vec2{40, 0}, 10);
    EXPECT_GT(piece.Mask()->ClearedTexels(), untouched);
    EXPECT_TRUE(sounds->IsPlaying(ESoundType::SFX_Clean_Brush, &piece.object())) << "rubbing sounds";
    s.moveTo(offPiece, 3);
    EXPECT_FALSE(sounds->IsPlaying(ESoundType::SFX_Clean_Brush, &piece.object())) << "off the piece it stops";
    s.moveTo(onPiece, 3).hold(3);
    EXPECT_TRUE(sounds->IsPlaying(ESoundType::SFX_Clean_Brush, &piece.object())) << "back on, it plays again";

    s.pressBack().runFrames(3).pressBack();  // the back button wants two
    ASSERT_TRUE(clean.level.RunUntil([&] { return clean.level.Flow().RunningGameMode() == nullptr; }, 60));
    s.release().runFrames(3);
    EXPECT_FALSE(clean.level.Ui().IsActive("CleanScene"));
    // The looping ones: nothing would ever end them.
    for (ESoundType sound : {ESoundType::SFX_Clean_Brush, ESoundType::SFX_Clean_ToolChange})
        EXPECT_FALSE(sounds->IsPlaying(sound)) << "sound " << static_cast<int>(sound);
}

TEST(CleanScenario, BackWhileTheHandBringsTheNextToolEndsTheLevel) {
    CleanLevel clean(0);
    auto* scene = dynamic_cast<BCCleanGamePlayScene*>(clean.Open());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(WaitForTool(clean.level, *scene));
    RubEveryPiece(clean.level, *scene);
    ASSERT_TRUE(clean.level.RunUntil([&] { return scene->State() == ECleanStage::BeforeClean_LV2; }, 600));
    const eng::Ref<CleanGamePlayScene> stage(scene);
    clean.level.scenario().pressBack().runFrames(3).pressBack();
    ASSERT_TRUE(clean.level.RunUntil([&] { return clean.level.Flow().RunningGameMode() == nullptr; }, 60));
    clean.level.scenario().runFrames(1);
    EXPECT_FALSE(stage) << "the stage is gone with the level";
    EXPECT_FALSE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_Clean_ToolChange));
    clean.level.scenario().runFrames(120);  // nothing left calls into the gone stage
}

}  // namespace
}  // namespace rv::test
