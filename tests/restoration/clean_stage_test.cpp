// The Clean stage's shared machinery on a bare stage: dealing the relic's
// pictures onto numbered slots, the bounce that ends a level, taps counted
// for the tapping tools, and the washer's tap.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/io/asset_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/mask_picture.h"
#include "game/restoration/wl_clean_game_play_scene.h"
#include "tests/restoration/restoration_fixture.h"

namespace rv::test {
namespace {

// The stage with its operations open to the test, stepped every frame the
// way its container steps it.
class OpenStage : public CleanGamePlayScene {
public:
    using CleanGamePlayScene::CheckIfAllClean;
    using CleanGamePlayScene::SetAllReadyToClean;

protected:
    void update() override { OnUpdate(); }
};

class CleanStage : public ::testing::Test {
protected:
    CleanStage() {
        world().addSystem<eng::TweenSystem>();
        assets = &world().addSystem<eng::AssetSystem>().library();
        stageObject = &canvas.rect("Stage", {960, 540}, {1920, 1080});
    }

    eng::World& world() { return canvas.s.world(); }

    std::string Picture(int i) {
        const std::string name = "test/piece_" + std::to_string(i);
        assets->addSprite(name, eng::Sprite::over(std::make_shared<eng::Texture>(
                                    40, 40, eng::Color32{200, 100, 50, 255}, name)));
        return name;
    }

    DirtyItemPiece& Slot(int index, eng::Vec2 at, bool withMask = false) {
        eng::SceneObject& o = canvas.rect("Slot" + std::to_string(index), at, {100, 100}, stageObject);
        o.addComponent<eng::Image>();
        if (withMask) o.addComponent<MaskPicture>();
        auto& piece = o.addComponent<DirtyItemPiece>();
        piece._index = index;
        return piece;
    }

    OpenStage& Stage(EGameMode category, int pictures) {
        CulturalRelicData data;
        data._gameMode = category;
        for (int i = 0; i < pictures; ++i) data._itemPiece.push_back(Picture(i));
        relic = &world().createObject("Relic").addComponent<CulturalRelic>();
        relic->SetData(data);
        auto& stage = stageObject->addComponent<OpenStage>();
        stage.Init(*relic);
        return stage;
    }

    StageCanvas canvas;
    eng::AssetLibrary* assets = nullptr;
    eng::SceneObject* stageObject = nullptr;
    CulturalRelic* relic = nullptr;
};

// Three pictures on five numbered slots: slots 1 to 3 each get one of them
// (in some order), 4 and 5 are hidden; two slots numbered alike both take
// that number's picture.
TEST_F(CleanStage, DealsThePicturesOntoTheNumberedSlots) {
    DirtyItemPiece* slots[] = {&Slot(1, {200, 300}), &Slot(2, {400, 300}), &Slot(3, {600, 300}), &Slot(4, {800, 300}),
                               &Slot(5, {1000, 300}), &Slot(2, {1200, 300})};
    OpenStage& stage = Stage(EGameMode::BronzeAndCeramic, 3);
    ASSERT_EQ(stage.Pieces().size(), 4u);
    std::set<std::string> dealt;
    for (DirtyItemPiece* slot : {slots[0], slots[1], slots[2]}) {
        EXPECT_TRUE(slot->IsActive());
        dealt.insert(slot->object().component<eng::Image>()->sprite->name());
    }
    EXPECT_EQ(dealt.size(), 3u) << "each picture once over slots 1 to 3";
    EXPECT_EQ(slots[5]->object().component<eng::Image>()->sprite, slots[1]->object().component<eng::Image>()->sprite);
    for (DirtyItemPiece* hidden : {slots[3], slots[4]}) {
        EXPECT_FALSE(hidden->IsActive());
        EXPECT_FALSE(hidden->object().activeSelf());
    }
    // A picture smaller than its slot takes its own size.
    EXPECT_EQ(slots[0]->transform().rect().width(), 40);
}

// A rubbed piece counts as done only once its bounce is over (0.4 s).
TEST_F(CleanStage, ARubbedPieceIsDoneWhenItsBounceEnds) {
    DirtyItemPiece& piece = Slot(1, {300, 300}, true);
    OpenStage& stage = Stage(EGameMode::BronzeAndCeramic, 1);
    stage.SetAllReadyToClean(ECleanStage::Clean_LV1, false, ESoundType::Unknown, EParticleType::Unknown);
    ASSERT_EQ(stage.Pieces().size(), 1u);
    EXPECT_FALSE(stage.CheckIfAllClean(false, -1));
    // The brush (radius 50) clears the whole 40-texel picture at once.
    canvas.s.press(canvas.s.screenPointOf(piece.object())).hold(2);
    ASSERT_TRUE(piece.IsPlayAnimation());
    EXPECT_EQ(piece.object().component<eng::Image>()->color, piece._colorLV1);
    canvas.s.hold(12);
    EXPECT_GT(piece.transform().localScale().x, 1.0f);
    EXPECT_FALSE(stage.CheckIfAllClean(false, -1)) << "still bouncing";
    canvas.s.release().runSeconds(0.4f);
    EXPECT_TRUE(stage.CheckIfAllClean(false, -1));
    EXPECT_FLOAT_EQ(piece.transform().localScale().x, 1.0f);
}

TEST_F(CleanStage, NoPiecesIsCleanAtOnce) {
    OpenStage& stage = Stage(EGameMode::BronzeAndCeramic, 2);
    EXPECT_TRUE(stage.Pieces().empty());
    EXPECT_TRUE(stage.CheckIfAllClean(false, -1));
    EXPECT_TRUE(stage.CheckIfAllClean(true, 1));
}

// Calligraphy pieces are tapped: taps count from the stage's start, whatever
// tool is in play, and more than one finishes a piece at the next check.
// A piece of another category has no button and never finishes by taps.
TEST_F(CleanStage, TapsCountFromTheStartAndTwoFinishAPiece) {
    DirtyItemPiece& early = Slot(1, {300, 300});
    DirtyItemPiece& late = Slot(2, {600, 300});
    OpenStage& stage = Stage(EGameMode::CalligraphyAndPainting, 2);
    ASSERT_NE(early.GetButton(), nullptr);
    canvas.s.tapOn(early.object()).tapOn(early.object()).tapOn(late.object());
    stage.SetAllReadyToClean(ECleanStage::Clean_LV3, true, ESoundType::Unknown, EParticleType::Unknown);
    EXPECT_FALSE(early.IsReadyToClean()) << "tapped pieces are not rubbed";
    EXPECT_FALSE(stage.CheckIfAllClean(true, 1));
    EXPECT_FALSE(early.GetButton()->interactable) << "two taps, before this tool: finished";
    EXPECT_TRUE(late.GetButton()->interactable) << "one tap is not enough";
    canvas.s.tapOn(late.object());
    EXPECT_TRUE(stage.CheckIfAllClean(true, 1));
    canvas.s.runSeconds(0.5f);
    EXPECT_TRUE(stage.CheckIfAllClean(true, 1)) << "a finished piece stays finished";

    DirtyItemPiece& other = Slot(1, {900, 300});
    other.Init(false);
    EXPECT_FALSE(other.IsCleanFinished(true, 1));
}

// The tap opens 1 degree a frame to 45 and closes back to shut, even when
// turning back lands a hair below 0.
TEST(WasherTap, OpensToFortyFiveAndShutsAgain) {
    StageCanvas canvas;
    eng::SceneObject& tap = canvas.rect("Tap", {100, 100}, {50, 50});
    auto& washer = canvas.rect("Washer", {500, 500}, {50, 50}).addComponent<WLCleanGamePlayScene>();
    washer._tap = tap.ref();
    int opening = 0, closing = 0;
    while (!washer.TurnOnTap() && opening < 100) ++opening;
    EXPECT_EQ(opening + 1, 45);
    while (!washer.TurnOffTap() && closing < 100) ++closing;
    EXPECT_EQ(closing + 1, 45);
}

}  // namespace
}  // namespace rv::test
