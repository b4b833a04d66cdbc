// The calligraphy scroll, the bird-and-flower painting and the camel mural:
// their authored layouts (touch targets on the screen and clear of the guide
// and the back button, fragments and places where the cutting tool put the
// pieces, the catalogue listing the cut pieces) and each whole level played
// by touches, with every piece dealt in Dig, Clean and Repair and the stage
// variants the relic is meant to use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/game_flow.h"
#include "game/data/user.h"
#include "game/restoration/bc_clean_game_play_scene.h"
#include "game/restoration/clean_game_play_scene.h"
#include "game/restoration/cp_clean_game_play_scene.h"
#include "game/restoration/cp_repair_game_play_scene.h"
#include "game/restoration/dig_game_play_scene.h"
#include "game/restoration/game_mode.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/repair_game_play_scene.h"
#include "game/restoration/wl_repair_game_play_scene.h"
#include "tests/game/clean_helpers.h"
#include "tests/game/level_world.h"
#include "tests/game/repair_helpers.h"

namespace rv::test {
namespace {

using Json = nlohmann::json;
using Stage = BronzeAndCeramicGameMode::EStage;

// Names a pair of stage scenes, not one: Calligraphy expects the CP scene in both Clean and
// Repair, while the other expects the BC scene in Clean and the WL scene in Repair.
enum class Variant { Calligraphy, RubbingCleanVarnishRepair };

// The folder links a relic's cut pieces, its stage templates and the sprite paths in the
// catalogue, so a renamed folder has to change in all of them together.
struct Relic {
    int id;
    const char* folder;
    int pieces;
    Variant variant;
};

const Relic kRelics[] = {
    {6, "calligraphy_scroll", 5, Variant::Calligraphy},
    {10, "bird_flower_painting", 6, Variant::Calligraphy},
    {11, "camel_mural", 4, Variant::RubbingCleanVarnishRepair},
};

// The folder becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
std::string RelicName(const ::testing::TestParamInfo<Relic>& info) { return info.param.folder; }

// An unreadable file records a failure and leaves the document null, so callers check the shape
// before indexing. Text that is not valid JSON makes the stream operator throw.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read " << file;
    Json doc;
    if (in) in >> doc;
    return doc;
}

// Reads the authored template from the source tree, so an edit to a layout is tested without
// cooking the content again.
Json Template(const Relic& relic, const char* stage) {
    return ReadJson(std::filesystem::path(RV_SOURCE_DIR) / "content/scenes/relics" / relic.folder /
                    (std::string(stage) + ".json"));
}

// An object without a components list counts as not having the component, so plain grouping nodes
// can be passed in. The type must match exactly.
bool HasComponent(const Json& object, const char* type) {
    if (!object.contains("components")) return false;
    for (const Json& c : object["components"])
        if (c["type"] == type) return true;
    return false;
}

// The y axis points up, as in the templates, so top is the larger y. The cut boxes use a y that
// grows downwards and are converted before they are compared with a Box.
struct Box {
    double x, y, w, h;  // centre and size, reference units from the screen's centre
    double left() const { return x - w / 2; }
    double right() const { return x + w / 2; }
    double bottom() const { return y - h / 2; }
    double top() const { return y + h / 2; }
};

// Takes anchoredPosition as the centre without looking at anchors, pivot or scale, so it holds for
// objects that are anchored and pivoted at their middle.
Box BoxOf(const Json& object) {
    const Json& rect = object["rect"];
    return {rect["anchoredPosition"][0].get<double>(), rect["anchoredPosition"][1].get<double>(),
            rect["sizeDelta"][0].get<double>(), rect["sizeDelta"][1].get<double>()};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: with a spanning 0
// to 100 and b spanning 100 to 200, b.left() < a.right() is 100 < 100 and fails.
bool Overlap(const Box& a, const Box& b) {
    return a.left() < b.right() && b.left() < a.right() && a.bottom() < b.top() && b.bottom() < a.top();
}

class ScrollPaintingMuralContent : public ::testing::TestWithParam<Relic> {};

// The stage roots fill a 1920 x 1080 screen; the guide stands in the lower
// left and the back button sits in the upper left corner.
TEST_P(ScrollPaintingMuralContent, TouchTargetsOfDiscoveryAndDigAreBigOnScreenAndClearOfTheGuideAndBackButton) {
    // Spans -910 to -750 across and 330 to 490 up.
    const Box backButton{-830, 410, 160, 160};
    for (const char* stage : {"discovery", "dig"}) {
        const Json doc = Template(GetParam(), stage);
        std::vector<Box> barriers, entrances;
        for (const Json& child : doc["root"]["children"]) {
            const bool barrier = HasComponent(child, "DestroyableBarrier");
            const bool entrance = HasComponent(child, "Entrance");
            // Direct children of the root with none of the three components are taken as scenery
            // and may have any size or place.
            if (!barrier && !entrance && !HasComponent(child, "DiggableItemPiece")) continue;
            const Box b = BoxOf(child);
            const std::string where = std::string(stage) + " " + child["name"].get<std::string>();
            // The smaller side is measured, so a long thin target of 600 x 150 fails.
            EXPECT_GE(std::min(b.w, b.h), 200) << where;
            EXPECT_TRUE(b.left() >= -960 && b.right() <= 960 && b.bottom() >= -540 && b.top() <= 540)
                << where << " reaches off the screen";
            // This looks at the target's centre, not its edges: one centred at x = -390 is
            // accepted even where its left part reaches further.
            EXPECT_FALSE(b.x < -400 && b.y < -100) << where << " stands under the guide";
            EXPECT_FALSE(Overlap(b, backButton)) << where << " covers the back button";
            if (barrier) barriers.push_back(b);
            if (entrance) entrances.push_back(b);
        }
        // Runs after the children have been sorted, since a barrier may be listed after the
        // entrance it hides. A partial overlap with one barrier is enough here, and a stage
        // without entrances skips the loop.
        for (const Box& e : entrances) {
            bool hidden = false;
            for (const Box& b : barriers) hidden = hidden || Overlap(b, e);
            EXPECT_TRUE(hidden) << stage << ": an entrance at " << e.x << ", " << e.y << " lies in the open";
        }
    }
}

// Each fragment is its piece's picture at its own size, and its place is the
// piece's centre in the whole picture as the cutting tool measured it; the
// catalogue deals exactly the pieces that were cut.
TEST_P(ScrollPaintingMuralContent, FragmentsAndPlacesMatchTheCutPiecesAndTheCatalogue) {
    const Relic& relic = GetParam();
    const Json cut = ReadJson(std::filesystem::path(RV_BINARY_DIR) / "content/art/relics" / relic.folder / "pieces.json");
    // Also catches a file that could not be read, because contains is false on a null document.
    ASSERT_TRUE(cut.contains("pieces"));
    ASSERT_EQ(static_cast<int>(cut["pieces"].size()), relic.pieces);
    const double halfW = cut["width"].get<double>() / 2, halfH = cut["height"].get<double>() / 2;

    const Json repair = Template(relic, "repair");
    Json finished;
    // Finds the finished picture by its component, not by its name, so the object may be renamed
    // freely.
    for (const Json& child : repair["root"]["children"])
        if (HasComponent(child, "CompleteItem")) finished = child;
    ASSERT_TRUE(finished.is_object());
    std::map<std::string, Box> places;
    std::map<std::string, std::pair<Box, std::string>> fragments;  // sprite -> box, target id
    for (const Json& child : finished["children"]) {
        if (HasComponent(child, "DragableTarget")) places[child["id"].get<std::string>()] = BoxOf(child);
        // The default empty array lets children without components pass. The sprite is read from
        // the first component, so a fragment's Image has to stay at the head of its list in the
        // template.
        for (const Json& c : child.value("components", Json::array()))
            if (c["type"] == "ImageFragment" && c["fields"].contains("_target"))
                fragments[child["components"][0]["fields"]["sprite"].get<std::string>()] = {
                    BoxOf(child), c["fields"]["_target"]["ref"].get<std::string>()};
    }
    // Built in the order of the cut file and joined with a comma and a space, the exact form that
    // is searched for in the main scene below.
    std::string catalogued;
    for (const Json& piece : cut["pieces"]) {
        const std::string sprite = std::string("relics/") + relic.folder + "/" + piece["name"].get<std::string>();
        catalogued += (catalogued.empty() ? "" : ", ") + sprite;
        // Checked before indexing, because operator[] on a map would insert an empty entry for a
        // missing sprite and spoil the count after the loop.
        ASSERT_TRUE(fragments.count(sprite)) << sprite << " has no fragment";
        const auto& [box, target] = fragments[sprite];
        EXPECT_EQ(box.w, piece["width"].get<double>()) << sprite;
        EXPECT_EQ(box.h, piece["height"].get<double>()) << sprite;
        ASSERT_TRUE(places.count(target)) << sprite << " names no place";
        const Box& place = places[target];
        // No rounding is allowed here. With a 600 wide picture, a piece at x = 10 that is 101 wide
        // has its centre at 10 + 50.5 - 300 = -239.5, and the template must carry that half.
        EXPECT_DOUBLE_EQ(place.x, piece["x"].get<double>() + piece["width"].get<double>() / 2 - halfW) << sprite;
        EXPECT_DOUBLE_EQ(place.y, halfH - piece["y"].get<double>() - piece["height"].get<double>() / 2) << sprite;
    }
    // Every cut piece was found above, so equal counts also prove that no targeted fragment shows
    // a sprite outside the cut list.
    EXPECT_EQ(fragments.size(), cut["pieces"].size());

    // Searched as plain text, so the order of the pieces, the separators and the single space
    // after the colon all matter. If the file cannot be opened the text stays empty and the search
    // fails.
    std::ifstream main(std::filesystem::path(RV_SOURCE_DIR) / "content/scenes/main.json");
    std::stringstream text;
    text << main.rdbuf();
    EXPECT_NE(text.str().find("\"_itemPiece\": \"" + catalogued + "\""), std::string::npos)
        << "the catalogue does not list " << catalogued;
}

// Gives the scene only once its stage is current and it accepts play, and nullptr on a timeout, a
// missing container or another scene type. The null check on the mode lets it be called before a
// mode exists.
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

// The stages are played strictly in order, since finishing one is what the next wait depends on.
// The HasFatalFailure checks carry a failure inside a play helper out to this test.
TEST_P(ScrollPaintingMuralContent, PlaysEveryPieceThroughAllFourStagesIntoTheMuseum) {
    const Relic& relic = GetParam();
    LevelWorld level(relic.id);
    ASSERT_TRUE(level.loaded()) << level.error();
    level.PlayDiscovery();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(level.RunUntil([&] { return level.Mode()->CurrentStage() == Stage::Dig; }, LevelWorld::kTransitionFrames));
    // Being the current stage is not enough: the pieces are counted only once Dig reports itself
    // playable.
    ASSERT_TRUE(level.RunUntil([&] { return level.Dig() && level.Dig()->IsPlayable(); }, LevelWorld::kTransitionFrames));
    EXPECT_EQ(level.Dig()->DealtCount(), relic.pieces);
    level.PlayDig();
    ASSERT_FALSE(HasFatalFailure());

    auto* clean = PlayableStage<CleanGamePlayScene>(level, Stage::Clean, "CleanScene");
    ASSERT_NE(clean, nullptr) << "Clean never became playable";
    EXPECT_EQ(static_cast<int>(clean->Pieces().size()), relic.pieces);
    // The scene was fetched by its base class, so this cast is what tells which variant the
    // template really holds.
    if (relic.variant == Variant::Calligraphy) {
        EXPECT_NE(dynamic_cast<CPCleanGamePlayScene*>(clean), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<BCCleanGamePlayScene*>(clean), nullptr);
    }
    PlayClean(level, *clean);
    ASSERT_FALSE(HasFatalFailure());

    auto* repair = PlayableStage<RepairGamePlayScene>(level, Stage::Repair, "RepairScene");
    ASSERT_NE(repair, nullptr) << "Repair never became playable";
    EXPECT_EQ(static_cast<int>(repair->Fragments().size()), relic.pieces);
    if (relic.variant == Variant::Calligraphy) {
        EXPECT_NE(dynamic_cast<CPRepairGamePlayScene*>(repair), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<WLRepairGamePlayScene*>(repair), nullptr);
    }
    PlayRepair(level, *repair);
    ASSERT_FALSE(HasFatalFailure());
    // Leaving Repair for the museum takes further frames, so the state is polled up to a limit,
    // and the message shows where the flow stood if it did not arrive.
    ASSERT_TRUE(level.RunUntil([&] { return level.Flow().GetCurStateName() == "museumscreen"; }, 300))
        << level.Flow().GetCurStateName();
    EXPECT_TRUE(level.Flow().CurrentUser()->IsCulturalRelicUnlocked(relic.id));
}

// The suite name and the test names are shared by the whole test program, so another file must not
// reuse this pair.
INSTANTIATE_TEST_SUITE_P(ScrollPaintingAndMural, ScrollPaintingMuralContent, ::testing::ValuesIn(kRelics), RelicName);

}  // namespace
}  // namespace rv::test
