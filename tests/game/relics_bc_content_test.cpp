// The musicians mural, the pottery horse and the porcelain vase played by
// touches through their four stages in the game's own scene: every piece the
// relic names is dealt in Dig, cleaned with the tools of the variant its
// template carries, and dragged back onto its own place in Repair. The
// templates' places are checked against the cut tool's boxes, so a place that
// does not line up with its piece shows here, not as a crooked picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/app/game_flow.h"
#include "game/data/user.h"
#include "game/restoration/bc_clean_game_play_scene.h"
#include "game/restoration/bc_repair_game_play_scene.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/cp_repair_game_play_scene.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/wl_clean_game_play_scene.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/level_world.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {
namespace {

using Stage = BronzeAndCeramicGameMode::EStage;

// Each value stands for the scene class the test expects to find: Washer for WLCleanGamePlayScene,
// Rubbing for BCCleanGamePlayScene.
enum class CleanKind { Rubbing, Washer };
// ChineseBrush is checked against CPRepairGamePlayScene and Sponge against BCRepairGamePlayScene.
// The two kinds are separate because a relic's Clean and Repair variants are chosen independently.
enum class RepairKind { Sponge, ChineseBrush };

// One row of the table below. The id starts the level and is looked up again in the user's
// unlocked relics, and pieces is compared with the cut file and with what Dig, Clean and Repair
// hold.
struct RelicCase {
    int id;
    // Serves as the directory name under both the cooked art and the scene templates, and as the
    // test's name suffix.
    const char* folder;
    std::size_t pieces;
    CleanKind clean;
    RepairKind repair;
};

const RelicCase kRelics[] = {
    {3, "musicians_mural", 5, CleanKind::Washer, RepairKind::ChineseBrush},
    {4, "pottery_horse", 6, CleanKind::Rubbing, RepairKind::Sponge},
    {8, "porcelain_vase", 8, CleanKind::Rubbing, RepairKind::Sponge},
};

// GoogleTest accepts only letters, digits and underscores in a parameter name and wants it unique
// within the suite, so folder names have to keep to that.
std::string Name(const ::testing::TestParamInfo<RelicCase>& info) { return info.param.folder; }

// A file that cannot be opened records a failure and gives a null value, which callers must test
// before indexing. EXPECT is used because ASSERT cannot return from a function with a result.
// Malformed text makes parse throw.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

// Waits twice, first for the mode to reach the stage and then for the scene in the container to
// accept play. A timeout, a missing container or a scene of another type all give nullptr, so the
// caller asserts on one value.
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

class BronzeAndCeramicRelicContent : public ::testing::TestWithParam<RelicCase> {};

TEST_P(BronzeAndCeramicRelicContent, EveryPieceIsDugCleanedAndPutBackUntilTheRelicIsRepaired) {
    const RelicCase& relic = GetParam();
    LevelWorld level(relic.id);
    ASSERT_TRUE(level.loaded()) << level.error();

    level.PlayDiscovery();
    // A fatal assertion inside a helper leaves only that helper, so the test has to ask for it
    // here or it would play on from a broken state.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode()->CurrentStage() == Stage::Dig; }, LevelWorld::kTransitionFrames));
    ASSERT_NE(level.Dig(), nullptr);
    // A wrong count is recorded without stopping, so the later stages still run and report their
    // own counts.
    EXPECT_EQ(level.Dig()->DealtCount(), static_cast<int>(relic.pieces)) << "a piece found no free slot";
    level.PlayDig();
    ASSERT_FALSE(HasFatalFailure());

    // Asked for by the base class, so that either variant comes back and a wrong one is reported
    // by the casts below instead of as a stage that was not playable.
    auto* clean = PlayableStage<CleanGamePlayScene>(level, Stage::Clean, "CleanScene");
    ASSERT_NE(clean, nullptr) << "Clean never became playable";
    EXPECT_EQ(clean->Pieces().size(), relic.pieces) << "a piece has no slot on the table";
    if (relic.clean == CleanKind::Washer) {
        EXPECT_NE(dynamic_cast<WLCleanGamePlayScene*>(clean), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<BCCleanGamePlayScene*>(clean), nullptr);
    }
    PlayClean(level, *clean);
    ASSERT_FALSE(HasFatalFailure());

    auto* repair = PlayableStage<RepairGamePlayScene>(level, Stage::Repair, "RepairScene");
    ASSERT_NE(repair, nullptr) << "Repair never became playable";
    EXPECT_EQ(repair->Fragments().size(), relic.pieces);
    EXPECT_FALSE(repair->Decoys().empty());
    if (relic.repair == RepairKind::ChineseBrush) {
        EXPECT_NE(dynamic_cast<CPRepairGamePlayScene*>(repair), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<BCRepairGamePlayScene*>(repair), nullptr);
    }
    PlayRepair(level, *repair);
    ASSERT_FALSE(HasFatalFailure());
    // Counted before the wait for the museum, while the repair stage that this pointer leads into
    // is still the one just played.
    EXPECT_EQ(repair->Placed().size(), relic.pieces);
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 300))
        << level.Flow().GetCurStateName();
    EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(relic.id));
}

// Each fragment is the cut piece at its own size, and its place is the
// piece's centre in the whole picture (origin at the picture's centre, y up).
TEST_P(BronzeAndCeramicRelicContent, RepairPlacesSitAtTheCentresOfTheCutPieces) {
    const RelicCase& relic = GetParam();
    // The boxes come from the build tree, so the art has to be cooked before this test runs, while
    // the template is read straight from the source tree.
    const nlohmann::json cut = ReadJson(std::filesystem::path(RV_BINARY_DIR) / "content" / "art" / "relics" /
                                        relic.folder / "pieces.json");
    const nlohmann::json repair = ReadJson(std::filesystem::path(RV_SOURCE_DIR) / "content" / "scenes" / "relics" /
                                           relic.folder / "repair.json");
    ASSERT_FALSE(cut.is_null());
    ASSERT_FALSE(repair.is_null());
    ASSERT_EQ(cut["pieces"].size(), relic.pieces);

    nlohmann::json finished;
    // Without a match finished stays null and the assertion below stops the test; with several
    // matches the last one wins.
    for (const auto& child : repair["root"]["children"])
        if (child["name"] == "Finished") finished = child;
    ASSERT_FALSE(finished.is_null());

    // Keyed by id because a fragment names its place by that id in _target.ref. Children with an
    // id are taken whatever their components are.
    std::map<std::string, nlohmann::json> places;
    for (const auto& child : finished["children"])
        if (child.contains("id")) places[child["id"].get<std::string>()] = child;

    const double halfWidth = cut["width"].get<double>() / 2;
    const double halfHeight = cut["height"].get<double>() / 2;
    std::size_t fragments = 0;
    for (const auto& child : finished["children"]) {
        const nlohmann::json* fragment = nullptr;
        std::string sprite;
        for (const auto& component : child["components"]) {
            // An ImageFragment without a _target has no place to compare, so such a child is
            // skipped below and not counted.
            if (component["type"] == "ImageFragment" && component["fields"].contains("_target")) fragment = &component;
            if (component["type"] == "Image") sprite = component["fields"].value("sprite", "");
        }
        if (fragment == nullptr) continue;
        ++fragments;
        // "relics/pottery_horse/a" gives "a". A name without a slash stays whole, because npos + 1
        // wraps to 0.
        const std::string pieceName = sprite.substr(sprite.rfind('/') + 1);
        SCOPED_TRACE(child["name"].get<std::string>() + " " + sprite);
        const nlohmann::json* piece = nullptr;
        for (const auto& candidate : cut["pieces"])
            if (candidate["name"] == pieceName) piece = &candidate;
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(child["rect"]["sizeDelta"][0].get<double>(), (*piece)["width"].get<double>());
        EXPECT_EQ(child["rect"]["sizeDelta"][1].get<double>(), (*piece)["height"].get<double>());

        const std::string target = (*fragment)["fields"]["_target"]["ref"].get<std::string>();
        ASSERT_TRUE(places.count(target)) << target;
        const auto& at = places[target]["rect"]["anchoredPosition"];
        // Moves the origin from the top left corner to the centre and turns y upwards. In a 600 x
        // 600 picture, a piece at 100, 50 sized 200 x 100 gives x = 100 + 100 - 300 = -100 and y =
        // 300 - (50 + 50) = 200.
        const double x = (*piece)["x"].get<double>() + (*piece)["width"].get<double>() / 2 - halfWidth;
        const double y = halfHeight - ((*piece)["y"].get<double>() + (*piece)["height"].get<double>() / 2);
        // One unit of slack lets a template round a half-unit centre, whereas the sizes above must
        // match exactly.
        EXPECT_NEAR(at[0].get<double>(), x, 1.0);
        EXPECT_NEAR(at[1].get<double>(), y, 1.0);
    }
    // Without this count, a template with no targeted fragments would pass the loop untested.
    EXPECT_EQ(fragments, relic.pieces);
}

INSTANTIATE_TEST_SUITE_P(DesertAndSnowfield, BronzeAndCeramicRelicContent, ::testing::ValuesIn(kRelics), Name);

}  // namespace
}  // namespace rv::test
