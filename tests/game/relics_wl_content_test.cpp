// The wooden dancer, the hunting mural and the wooden boat played by touches
// from the first barrier to the museum, with what their templates must hold
// checked at each stage: every touch target on the screen, every entrance
// hidden under a barrier, every piece dealt, cleaned and put back where the
// cut lines say it belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/sprite.h"
#include "engine/ui/image.h"
#include "game/app/game_flow.h"
#include "game/data/user.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/dirty_item_piece.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/dragable_target.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/image_fragment.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/wl_clean_game_play_scene.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/level_world.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

// The piece count is the expected number in Dig, Clean and Repair alike. No stage variant is
// recorded, because the test asks the Clean scene itself whether it is a washer.
struct AuthoredRelic {
    int id;
    const char* folder;
    int pieces;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it a failing case would be shown as raw bytes instead of its folder.
void PrintTo(const AuthoredRelic& relic, std::ostream* out) { *out << relic.folder; }

// All four corners of the object's rectangle are inside the 1920 x 1080 screen.
::testing::AssertionResult OnScreen(LevelWorld& level, const eng::SceneObject& object) {
    // The rectangle is in the object's own space, so each corner is turned into a screen point
    // separately instead of working from the centre and size.
    const eng::Rect r = object.transform().rect();
    for (const eng::Vec2 corner : {r.min, r.max(), eng::Vec2{r.min.x, r.max().y}, eng::Vec2{r.max().x, r.min.y}}) {
        const eng::Vec2 at = ScreenPointAt(level, object, corner);
        // The borders count as inside: a corner at exactly 0 or 1920 passes.
        if (at.x < 0 || at.x > 1920 || at.y < 0 || at.y > 1080)
            return ::testing::AssertionFailure() << object.name() << " reaches off the screen at " << at.x << ", " << at.y;
    }
    return ::testing::AssertionSuccess();
}

// Holds back the scene until its stage is current and it accepts play, so layout checks do not
// read it in the middle of a transition. A timeout, a missing container or a scene of another type
// gives nullptr.
template <class Scene>
Scene* PlayableStage(LevelWorld& level, Stage stage, const char* container) {
    if (!level.RunUntil([&] { return level.Mode() && level.Mode()->CurrentStage() == stage; },
                        LevelWorld::kTransitionFrames))
        return nullptr;
    GameScene* holder = level.Container(container);
    auto* scene = holder ? dynamic_cast<Scene*>(holder->Scene()) : nullptr;
    if (scene == nullptr || !level.RunUntil([&] { return scene->IsPlayable(); }, LevelWorld::kTransitionFrames))
        return nullptr;
    return scene;
}

// Has to run before PlayDiscovery, because the barriers it measures are the ones that playing the
// stage destroys.
void CheckDiscoveryLayout(LevelWorld& level, DiscoveryGamePlayScene& stage) {
    const auto barriers = stage.object().componentsInChildren<DestroyableBarrier>();
    for (Entrance* entrance : stage.object().componentsInChildren<Entrance>(true)) {
        EXPECT_TRUE(OnScreen(level, entrance->object()));
        bool covered = false;
        // One barrier alone must contain the whole entrance. Two barriers that cover half each do
        // not count, which is stricter than an overlap.
        for (DestroyableBarrier* barrier : barriers)
            covered = covered || RectUtility::Contains(barrier->transform(), entrance->transform());
        EXPECT_TRUE(covered) << entrance->object().name() << " lies open: nothing to search for";
    }
    // Checked on their own as well, since a barrier can contain its entrance and still stick out
    // past the edge of the screen.
    for (DestroyableBarrier* barrier : barriers) EXPECT_TRUE(OnScreen(level, barrier->object()));
}

// Meant for a freshly dealt stage, before PlayDig clears barriers and takes pieces. The dealt
// count comes first because the loop below looks only at active slots and would say nothing about
// a piece that was not dealt.
void CheckDigLayout(LevelWorld& level, DigGamePlayScene& stage, int pieces) {
    EXPECT_EQ(stage.DealtCount(), pieces) << "not every piece was dealt onto a slot";
    for (DiggableItemPiece* slot : stage.object().componentsInChildren<DiggableItemPiece>()) {
        // An inactive slot has nothing to dig for, so it may lie anywhere, even in the open.
        if (!slot->IsActive()) continue;
        EXPECT_TRUE(OnScreen(level, slot->object()));
        bool covered = false;
        for (DestroyableBarrier* barrier : stage.object().componentsInChildren<DestroyableBarrier>())
            covered = covered || RectUtility::Contains(barrier->transform(), slot->transform());
        EXPECT_TRUE(covered) << slot->object().name() << " lies in the open";
    }
    for (DestroyableBarrier* barrier : stage.object().componentsInChildren<DestroyableBarrier>())
        EXPECT_TRUE(OnScreen(level, barrier->object()));
}

// The assertions return from this function only, so the caller has to test HasFatalFailure before
// it plays the stage.
void CheckCleanLayout(LevelWorld& level, CleanGamePlayScene& stage, int pieces) {
    ASSERT_EQ(static_cast<int>(stage.Pieces().size()), pieces) << "a piece has no slot on the table";
    for (const eng::Ref<DirtyItemPiece>& ref : stage.Pieces()) {
        // The reference is tested before it is followed, so an empty one ends the check with a
        // failure instead of a crash.
        ASSERT_TRUE(ref);
        const auto* image = ref->object().component<eng::Image>();
        ASSERT_NE(image, nullptr);
        // An Image without a sprite is still a valid component, so the picture needs a check of
        // its own.
        ASSERT_NE(image->sprite, nullptr) << ref->object().name() << " shows no picture";
        EXPECT_TRUE(OnScreen(level, ref->object()));
    }
}

// After washing, every piece lies behind the washer's glass, not outside it.
void CheckPiecesInWasher(LevelWorld& level, CleanGamePlayScene& stage) {
    // Looked up by name in the whole world, so the washer's template must keep an object called
    // "Glass".
    const eng::SceneObject* glass = level.world().findObject("Glass");
    ASSERT_NE(glass, nullptr) << "the washer has no glass";
    const eng::Rect r = glass->transform().rect();
    const eng::Vec2 lo = ScreenPointAt(level, *glass, r.min), hi = ScreenPointAt(level, *glass, r.max());
    // The corners are sorted because screen y may run against the rectangle's y. If r.min lands at
    // y = 800 and r.max() at y = 300, the window still runs from 300 to 800; unsorted it would
    // have a negative height.
    const eng::Rect window = eng::Rect::fromMinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                                                   {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    for (const eng::Ref<DirtyItemPiece>& ref : stage.Pieces()) {
        ASSERT_TRUE(ref);
        // One point per piece is tested, not its corners, so a large piece may reach over the rim
        // of the glass.
        const eng::Vec2 at = level.scenario().screenPointOf(ref->object());
        EXPECT_TRUE(window.contains(at)) << ref->object().name() << " was washed outside the washer, at " << at.x
                                         << ", " << at.y;
    }
}

// The cut tool's record of where each piece sits in the whole picture.
nlohmann::json CookedPieces(const std::string& folder) {
    std::ifstream in(std::filesystem::path(RV_BINARY_DIR) / "content/art/relics" / folder / "pieces.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Compares three sources: the live fragments, the pictures they show and the cut file. It runs
// before PlayRepair, so the screen check sees the fragments where the stage first laid them out.
void CheckRepairLayout(LevelWorld& level, RepairGamePlayScene& stage, const AuthoredRelic& relic) {
    ASSERT_EQ(static_cast<int>(stage.Fragments().size()), relic.pieces);
    ASSERT_FALSE(stage.Decoys().empty());
    const nlohmann::json cooked = CookedPieces(relic.folder);
    ASSERT_FALSE(cooked.is_discarded()) << "no pieces.json for " << relic.folder;
    for (const eng::Ref<ImageFragment>& ref : stage.Fragments()) {
        ASSERT_TRUE(ref);
        EXPECT_TRUE(OnScreen(level, ref->object()));
        const auto* image = ref->object().component<eng::Image>();
        ASSERT_TRUE(image && image->sprite);
        const eng::Rect picture = image->sprite->pixelRect();
        // Both sides are compared exactly, so a fragment stretched by even a fraction of a unit
        // fails.
        EXPECT_EQ(ref->transform().rect().size, picture.size) << ref->object().name() << " is not sized to its picture";
        // Where the place stands in the finished picture is where the piece was cut from.
        const std::string piece = image->sprite->name().substr(image->sprite->name().rfind('/') + 1);
        // Points into cooked, which lives until the end of this function. It stays null when no
        // name matches, and the assertion below stops before it is followed.
        const nlohmann::json* box = nullptr;
        for (const nlohmann::json& p : cooked["pieces"])
            if (p.value("name", "") == piece) box = &p;
        ASSERT_NE(box, nullptr) << piece << " is not among the cut pieces";
        // The local position is relative to the place's parent, so moving the finished picture as
        // a whole does not disturb this check.
        const eng::Vec3 place = ref->Target()->transform().localPosition();
        const float x = (*box)["x"].get<float>(), y = (*box)["y"].get<float>();
        const float w = (*box)["width"].get<float>(), h = (*box)["height"].get<float>();
        // Shifts the origin to 300, 300 of the cut picture and turns y upwards. A box at 120, 120
        // sized 80 x 80 gives x = 120 + 40 - 300 = -140 and y = 300 - (120 + 40) = 140, with one
        // unit of slack for rounding.
        EXPECT_NEAR(place.x, x + w / 2 - 300, 1.0f) << piece;
        EXPECT_NEAR(place.y, 300 - (y + h / 2), 1.0f) << piece;
    }
    // Decoys have no cut box to compare with, so they only need to exist and fit the screen. The
    // reference is tested first so that an empty one fails without being followed.
    for (const eng::Ref<ImageFragment>& decoy : stage.Decoys()) EXPECT_TRUE(decoy && OnScreen(level, decoy->object()));
}

class AuthoredRelicLevel : public ::testing::TestWithParam<AuthoredRelic> {};

// Each layout is checked as soon as its stage is playable and before it is played, because playing
// changes the very objects the checks measure.
TEST_P(AuthoredRelicLevel, EveryStageFitsTheScreenAndPlaysThroughToTheMuseum) {
    const AuthoredRelic relic = GetParam();
    LevelWorld level(relic.id);
    ASSERT_TRUE(level.loaded()) << level.error();

    // The level opens in Discovery, so it is enough to wait for that scene itself, with no earlier
    // stage to leave first.
    ASSERT_TRUE(level.RunUntil([&] { return level.Discovery() && level.Discovery()->IsPlayable(); },
                               LevelWorld::kTransitionFrames));
    CheckDiscoveryLayout(level, *level.Discovery());
    level.PlayDiscovery();
    ASSERT_FALSE(HasFatalFailure());

    auto* dig = PlayableStage<DigGamePlayScene>(level, Stage::Dig, "DigScene");
    ASSERT_NE(dig, nullptr) << "Dig never became playable";
    CheckDigLayout(level, *dig, relic.pieces);
    level.PlayDig();
    ASSERT_FALSE(HasFatalFailure());

    auto* clean = PlayableStage<CleanGamePlayScene>(level, Stage::Clean, "CleanScene");
    ASSERT_NE(clean, nullptr) << "Clean never became playable";
    CheckCleanLayout(level, *clean, relic.pieces);
    // Stops here if a piece is missing or has no picture, since PlayClean works on the same
    // pieces.
    ASSERT_FALSE(HasFatalFailure());
    PlayClean(level, *clean);
    ASSERT_FALSE(HasFatalFailure());
    // Comes after PlayClean because it checks where washing left the pieces. For a Clean scene of
    // another kind there is no glass to find, so the check is skipped.
    if (dynamic_cast<WLCleanGamePlayScene*>(clean)) CheckPiecesInWasher(level, *clean);

    auto* repair = PlayableStage<RepairGamePlayScene>(level, Stage::Repair, "RepairScene");
    ASSERT_NE(repair, nullptr) << "Repair never became playable";
    CheckRepairLayout(level, *repair, relic);
    ASSERT_FALSE(HasFatalFailure());
    PlayRepair(level, *repair);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 300))
        << level.Flow().GetCurStateName();
    // Reaching the museum screen does not by itself prove the reward, so the user's record is
    // asked for the same id that started the level.
    EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(relic.id));
}

// The lambda names the tests after their folders, which therefore must be unique and hold only
// letters, digits and underscores. A new relic needs its cut piece count here, as the stage checks
// compare against it.
INSTANTIATE_TEST_SUITE_P(WoodwareAndMural, AuthoredRelicLevel,
                         ::testing::Values(AuthoredRelic{5, "wooden_dancer", 4}, AuthoredRelic{7, "hunting_mural", 7},
                                           AuthoredRelic{9, "wooden_boat", 3}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace rv::test
