// Whole levels played by touches in the game's own scene, opened the way
// `relicvale --level N` opens them.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "game/app/game_flow.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/museum/bexo.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_play_scene.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/transition_scene.h"
#include "tests/game/level_world.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

// One row of the case table: the relic the level is opened for, and the place and category the
// catalogue has to report for it.
struct RelicCase {
    int id;
    ELocation location;
    EGameMode category;
};

// The fixture holds no state. Each case builds its own LevelWorld inside the test body, so nothing
// carries over from one relic to the next.
class LevelScenario : public ::testing::TestWithParam<RelicCase> {};

// Discovery (barriers broken, entrance tapped, the guide cheers), then Dig
// (every piece dug and landed on the cart, the slider full), into the Clean
// stage's container.
TEST_P(LevelScenario, PlaysDiscoveryAndDigIntoTheCleanStage) {
    const RelicCase relicCase = GetParam();
    LevelWorld level(relicCase.id);
    ASSERT_TRUE(level.loaded()) << level.error();
    // The entry component starts the game during a frame, so frames have to run before the relic
    // centre and the screens are looked up.
    level.scenario().runFrames(2);
    CulturalRelic* relic = CulturalRelicCenter::Instance()->GetCulturalRelic(relicCase.id);
    ASSERT_NE(relic, nullptr);
    EXPECT_EQ(relic->GetData()._location, relicCase.location);
    EXPECT_EQ(relic->GetData()._gameMode, relicCase.category);

    // The car transition covers the screen first; the mode starts under it.
    auto* transition = level.Ui().Controller<TransitionScene>("TransitionScene");
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->Stage(), TransitionScene::EStage::In);
    // Mode() casts to BronzeAndCeramicGameMode, so this wait also shows that all three categories
    // in the table run in that one class. It stays null until the flow has such a mode running.
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode() != nullptr; }, 60));
    EXPECT_EQ(level.Mode()->CurrentStage(), Stage::Discovery);
    // All four stages have their scene from the start, but none may take play yet while the
    // transition is still going on.
    for (const char* name : {"DiscoveryScene", "DigScene", "CleanScene", "RepairScene"}) {
        GameScene* container = level.Container(name);
        ASSERT_NE(container, nullptr) << name;
        ASSERT_NE(container->Scene(), nullptr) << name;
        EXPECT_FALSE(container->Scene()->IsPlayable()) << name;
    }
    EXPECT_TRUE(level.Ui().IsActive("DiscoveryScene"));
    EXPECT_TRUE(level.Ui().IsActive("BexoScene"));

    level.PlayDiscovery();
    BexoScene* bexo = level.Ui().Controller<BexoScene>("BexoScene");
    // Read straight after PlayDiscovery returns, with no frame in between, so the cheer has no
    // time to give way to another animation.
    EXPECT_EQ(bexo->CurrentAnimation(), EBexoAnimation::Bexo_Cheers);
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode()->CurrentStage() == Stage::Dig; }, LevelWorld::kTransitionFrames));
    EXPECT_FALSE(level.Ui().IsActive("DiscoveryScene"));
    EXPECT_TRUE(level.Ui().IsActive("DigScene"));

    DigGamePlayScene* dig = level.Dig();
    ASSERT_NE(dig, nullptr);
    // Relics of the wood and lacquer category are dealt from their body pieces, the others from
    // their item pieces. The expected count has to come from the same list.
    const std::size_t pictures = relicCase.category == EGameMode::WoodwareAndLacquerware
                                     ? relic->GetData()._bodyPiece.size()
                                     : relic->GetData()._itemPiece.size();
    EXPECT_EQ(dig->DealtCount(), static_cast<int>(pictures));
    level.PlayDig();
    // PlayDig returns once the last piece has landed, but that piece stays on the list until the
    // guide's cheer ends, so the count needs more frames to reach 0.
    ASSERT_TRUE(level.RunUntil([&] { return dig->RemainingPieces() == 0; }, 600));
    // One more frame runs before the slider is read, so the check does not depend on it filling in
    // the same frame that empties the list.
    level.scenario().runFrames(1);
    EXPECT_FLOAT_EQ(dig->_slider->value(), 1.0f);
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode()->CurrentStage() == Stage::Clean; }, LevelWorld::kTransitionFrames));
    EXPECT_TRUE(level.Ui().IsActive("CleanScene"));
    EXPECT_FALSE(level.Ui().IsActive("DigScene"));
    // The guide stays hidden from Clean on; its cart goes with it.
    EXPECT_FALSE(bexo->Character()->object().activeSelf());
    // The mode reports Clean before that stage's scene accepts play, so this second wait is needed
    // after the stage check.
    ASSERT_TRUE(level.RunUntil([&] { return level.Container("CleanScene")->Scene()->IsPlayable(); },
                               LevelWorld::kTransitionFrames));
}

// The generator names the cases Relic0, Relic1 and Relic2 after their ids. LevelWorld puts the
// test name into its data folder's path, so the ids must stay distinct.
INSTANTIATE_TEST_SUITE_P(Relics, LevelScenario,
                         ::testing::Values(RelicCase{0, ELocation::Desert, EGameMode::BronzeAndCeramic},
                                           RelicCase{1, ELocation::Snowfield, EGameMode::WoodwareAndLacquerware},
                                           RelicCase{2, ELocation::Desert, EGameMode::CalligraphyAndPainting}),
                         [](const auto& info) { return "Relic" + std::to_string(info.param.id); });

}  // namespace
}  // namespace rv::test
