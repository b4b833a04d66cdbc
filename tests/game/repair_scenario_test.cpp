// The Repair stage played by touches in the game's own scene, opened the way
// `relicvale --level N --stage repair` opens it: fragments dragged onto
// their places (a decoy and a wrong place refused), the finished picture
// rubbed with the sponge, the check button, and the relic repaired.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/game_flow.h"
#include "game/app/shell/back_button.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/user.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/bc_repair_game_play_scene.h"
#include "game/restoration/cp_repair_game_play_scene.h"
#include "game/restoration/wl_repair_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/introduce_board.h"
#include "game/restoration/mask_picture.h"
#include "tests/game/level_world.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;
using RepairStage = BCRepairGamePlayScene::RepairStage;

struct RepairLevel {
    // The stage is built a few frames after the launch, so the game's
    // translations loaded here are there for its name and board.
    explicit RepairLevel(int relicId) : level(relicId, ELaunchStage::Repair) {
        LoadTranslationFolder(std::filesystem::path(RV_SOURCE_DIR) / "content" / "localization",
                              Localization::Of(level.world()));
    }
    template <class Scene>
    Scene* Open() {
        EXPECT_TRUE(level.loaded()) << level.error();
        if (!level.RunUntil([&] { return level.Mode() != nullptr; }, 60)) return nullptr;
        EXPECT_EQ(level.Mode()->CurrentStage(), Stage::Repair);
        GameScene* container = level.Container("RepairScene");
        auto* scene = container ? dynamic_cast<Scene*>(container->Scene()) : nullptr;
        if (scene == nullptr || !level.RunUntil([&] { return scene->IsPlayable(); }, LevelWorld::kTransitionFrames))
            return nullptr;
        return scene;
    }
    bool BackButtonShown() {
        GameScene* container = level.Container("RepairScene");
        auto* back = container ? container->object().componentInChildren<BackButton>(true) : nullptr;
        return back != nullptr && back->object().activeInHierarchy();
    }
    LevelWorld level;
};

const eng::Text* FirstText(const eng::SceneObject& object) { return object.componentInChildren<eng::Text>(true); }

TEST(RepairScenario, BronzeCauldronIsPlacedSpongedCheckedAndRecordedAsRepaired) {
    RepairLevel repair(0);
    auto* scene = repair.Open<BCRepairGamePlayScene>();
    ASSERT_NE(scene, nullptr);
    LevelWorld& level = repair.level;
    ASSERT_EQ(scene->Fragments().size(), 4u);
    ASSERT_EQ(scene->Decoys().size(), 1u);
    EXPECT_EQ(scene->Stage(), RepairStage::Repair);
    // The name and the introduction in the game's language (English here).
    ASSERT_NE(scene->_nameText.get(), nullptr);
    const LocalizationTables& texts = Localization::Of(level.world());
    EXPECT_EQ(scene->_nameText->text, texts.GetText("Relic_BronzeCauldron_Name"));
    EXPECT_EQ(scene->_nameText->text.find("UNLOCALIZED"), std::string::npos);
    IntroduceBoard* board = scene->_introduceBoard.get();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(FirstText(board->object())->text, texts.GetText("Relic_BronzeCauldron_Introduce"));
    EXPECT_FALSE(board->IsShowRequested());
    EXPECT_FALSE(scene->_checkButton2->object().activeSelf());

    // A real fragment dropped on another fragment's place goes back.
    ImageFragment* first = scene->Fragments()[0].get();
    const ImageFragment* second = scene->Fragments()[1].get();
    const eng::Vec3 rest = first->transform().localPosition();
    DragFragment(level, *first, ScreenPointAt(level, second->Target()->object(), {0, 0}));
    EXPECT_EQ(first->transform().localPosition(), rest);
    EXPECT_TRUE(scene->Placed().empty());

    // On its own place it snaps in at full size, with the attach sound.
    DragOntoItsPlace(level, *first);
    EXPECT_EQ(first->object().parent(), &first->Target()->object());
    EXPECT_EQ(first->transform().localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(first->transform().localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_TRUE(SoundManager::Instance()->IsPlaying(ESoundType::SFX_Repair_Attached));
    // Placed, it can no longer be picked up.
    level.scenario().press(ScreenPointAt(level, first->object(), {0, 0})).hold(2);
    EXPECT_FALSE(first->IsSelected());
    level.scenario().release().runFrames(1);

    PlaceEveryFragment(level, *scene);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The last fragment in: the decoys go, the sponge comes with the guide's hand.
    ASSERT_TRUE(level.RunUntil([&] { return scene->Stage() == RepairStage::Clean; }, 600));
    for (const auto& decoy : scene->Decoys()) EXPECT_FALSE(decoy->object().activeSelf());
    EXPECT_FALSE(scene->Complete()->GetEdge()->activeSelf()) << "the outline is hidden once the picture shows";
    EXPECT_TRUE(repair.BackButtonShown());

    RubFinishedPicture(level, *scene);
    ASSERT_TRUE(level.RunUntil([&] { return scene->Stage() == RepairStage::Check; }, 600)) << static_cast<int>(scene->Stage());
    EXPECT_FALSE(scene->Complete()->_mask->object().activeSelf());
    EXPECT_TRUE(scene->Complete()->Complete()->activeSelf());
    // The check step: no back button, both check buttons, the board in front.
    EXPECT_FALSE(repair.BackButtonShown());
    EXPECT_TRUE(scene->_checkButton->object().activeInHierarchy());
    EXPECT_TRUE(scene->_checkButton2->object().activeInHierarchy());
    EXPECT_TRUE(board->IsShowRequested());

    // Idle for more than 15 s: the second button pulses; a touch stops it.
    EXPECT_FALSE(scene->IsCheckPulsing());
    level.scenario().runSeconds(15.5f);
    EXPECT_TRUE(scene->IsCheckPulsing());
    level.scenario().press({5, 5}).release();
    EXPECT_FALSE(scene->IsCheckPulsing());
    EXPECT_EQ(scene->_checkButton2->transform().localScale(), (eng::Vec3{1, 1, 1}));

    // Both buttons in one frame finish the level once.
    const eng::Ref<eng::SceneObject> stage = scene->object().ref();
    scene->_checkButton->invokeClick();
    scene->_checkButton2->invokeClick();
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 300));
    EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(0));
    level.scenario().runFrames(2);
    EXPECT_FALSE(stage);
}

// By touches only, from the first frame of the stage to the repaired relic.
TEST(RepairScenario, BronzeCauldronPlaysByTouchesOnly) {
    RepairLevel repair(0);
    auto* scene = repair.Open<BCRepairGamePlayScene>();
    ASSERT_NE(scene, nullptr);
    PlayRepair(repair.level, *scene);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(repair.level.RunUntil([&] { return repair.level.Flow().GetCurStateName() == "museumscreen"; }, 300));
    EXPECT_TRUE(repair.level.Flow().CurrentUser()->IsCulturalRelicUnlocked(0));
}

// Back while a fragment is held, and a finger that vanishes mid-drag: the
// fragment is let go where it belongs (back where it was picked up), and
// back leaves the level with nothing held and nothing repaired.
TEST(RepairScenario, AFragmentHeldWhenTheFingerVanishesOrBackIsPressedIsLetGo) {
    RepairLevel repair(0);
    auto* scene = repair.Open<BCRepairGamePlayScene>();
    ASSERT_NE(scene, nullptr);
    LevelWorld& level = repair.level;
    ImageFragment* fragment = scene->Fragments()[0].get();
    const eng::Vec3 rest = fragment->transform().localPosition();
    const eng::Vec2 from = ScreenPointAt(level, fragment->object(), {0, 0});

    level.scenario().press(from).moveTo(from + eng::Vec2{120, -40}, 3);
    ASSERT_TRUE(fragment->IsSelected());
    level.scenario().cancel().runFrames(2);  // the window lost the finger
    EXPECT_FALSE(fragment->IsSelected());
    EXPECT_EQ(fragment->transform().localPosition(), rest);

    level.scenario().press(from).moveTo(from + eng::Vec2{200, 0}, 3);
    ASSERT_TRUE(fragment->IsSelected());
    const eng::Ref<eng::SceneObject> stage = scene->object().ref();
    level.scenario().pressBack().pressBack();
    level.scenario().release().runFrames(1);
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "levelscreen"; }, 600))
        << level.Flow().GetCurStateName();
    level.scenario().runFrames(2);
    EXPECT_FALSE(stage);
    EXPECT_FALSE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(0));
}

// The other categories by touches only: the lacquer box (brush, varnish)
// and the landscape scroll (Chinese brush, complement).
template <class Scene>
void PlaysByTouchesToRepaired(int relicId, const char* finishing) {
    SCOPED_TRACE(finishing);
    RepairLevel repair(relicId);
    auto* scene = repair.Open<Scene>();
    ASSERT_NE(scene, nullptr);
    LevelWorld& level = repair.level;
    EXPECT_EQ(scene->Machine()->GetCurStateName(), "repair");
    EXPECT_EQ(scene->Fragments().size(), 3u);
    EXPECT_EQ(scene->Decoys().size(), 1u);
    PlaceEveryFragment(level, *scene);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(level.RunUntil([&] { return scene->Machine()->GetCurStateName() == finishing && scene->Machine()->Steps() == 1; }, 600));
    RubFinishedPicture(level, *scene);
    ASSERT_TRUE(level.RunUntil([&] { return scene->Machine()->GetCurStateName() == "check" && scene->Machine()->Steps() == 1; }, 600));
    EXPECT_FALSE(repair.BackButtonShown());
    EXPECT_TRUE(scene->_introduceBoard->IsShowRequested());
    level.Tap(scene->_checkButton2->object());
    EXPECT_EQ(scene->Machine()->GetCurStateName(), "None");
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 300));
    EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(relicId));
}

TEST(RepairScenario, LacquerBoxIsVarnishedWithTheBrush) { PlaysByTouchesToRepaired<WLRepairGamePlayScene>(1, "varnish"); }
TEST(RepairScenario, LandscapeScrollIsTouchedUpWithTheChineseBrush) {
    PlaysByTouchesToRepaired<CPRepairGamePlayScene>(2, "complement");
}

}  // namespace
}  // namespace rv::test
