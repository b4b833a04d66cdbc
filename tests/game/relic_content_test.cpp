// What every relic of the catalogue must hold for its level to be playable
// by a child: touch targets that are big, on the screen and clear of the
// guide and the back button; every entrance and dig slot hidden under a
// barrier; every piece dealt onto the table; fragments and their places where
// the cutting tool cut the pieces; washed pieces behind the washer's glass.
// The relics are the catalogue's own, so a relic added to the content later
// is checked the same way; nothing here names a relic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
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

namespace rv::test {
namespace {

using Json = nlohmann::json;
using Stage = BronzeAndCeramicGameMode::EStage;

// One relic of the catalogue: its id (its place in the list) and the object
// the list refers to.
struct CatalogueEntry {
    int id;
    std::string name;
};

// The relics as the main scene lists them, read before any test runs so that
// each becomes a test of its own. Every test checks the loaded catalogue
// against this list, so the game's loader cannot disagree with it unnoticed.
std::vector<CatalogueEntry> AuthoredCatalogue() {
    std::ifstream in(std::filesystem::path(RV_SOURCE_DIR) / "content/scenes/main.json");
    const Json scene = Json::parse(in, nullptr, false);
    std::vector<CatalogueEntry> relics;
    const auto visit = [&relics](const auto& self, const Json& object) -> void {
        if (!object.is_object()) return;
        for (const Json& component : object.value("components", Json::array()))
            if (component.value("type", "") == "CulturalRelicCenter")
                for (const Json& ref : component["fields"].value("_culturalRelics", Json::array()))
                    relics.push_back({static_cast<int>(relics.size()), ref.value("ref", "")});
        for (const Json& child : object.value("children", Json::array())) self(self, child);
    };
    if (!scene.is_discarded()) visit(visit, scene.value("root", Json::object()));
    return relics;
}

void PrintTo(const CatalogueEntry& relic, std::ostream* out) { *out << relic.id << " " << relic.name; }

std::string TestName(const ::testing::TestParamInfo<CatalogueEntry>& info) {
    std::string name = std::to_string(info.param.id) + "_";
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The pictures the relic's Dig and Clean stages deal: woodware and lacquerware
// deal their body pieces, every other category its item pieces.
const std::vector<std::string>& DealtPictures(const CulturalRelicData& data) {
    return data._gameMode == EGameMode::WoodwareAndLacquerware ? data._bodyPiece : data._itemPiece;
}

// The cut tool's output folder for the relic, where its whole picture lives.
std::string ArtFolder(const CulturalRelicData& data) {
    return std::filesystem::path(data._completePicture).parent_path().generic_string();
}

// The cut tool's record of each piece's box in the whole picture (pixels,
// origin top-left).
Json CutPieces(const CulturalRelicData& data) {
    std::ifstream in(std::filesystem::path(RV_BINARY_DIR) / "content/art" / ArtFolder(data) / "pieces.json");
    return Json::parse(in, nullptr, false);
}

// The object's rectangle on the screen (pixels, origin bottom-left).
eng::Rect ScreenBox(LevelWorld& level, const eng::SceneObject& object) {
    const eng::Rect r = object.transform().rect();
    eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const eng::Vec2 corner : {r.min, r.max(), eng::Vec2{r.min.x, r.max().y}, eng::Vec2{r.max().x, r.min.y}}) {
        const eng::Vec2 at = ScreenPointAt(level, object, corner);
        lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
        hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
    return eng::Rect::fromMinMax(lo, hi);
}

constexpr float kScreenWidth = 1920, kScreenHeight = 1080;
// A child's fingertip hits a target this wide reliably.
constexpr float kSmallestTarget = 200;
// The back button's box in the upper left corner, and the corner the guide
// stands in (lower left): a target there is hidden or taps the wrong thing.
constexpr eng::Rect kBackButton{{50, 870}, {160, 160}};
bool InGuidesCorner(eng::Vec2 centre) { return centre.x < kScreenWidth / 2 - 400 && centre.y < kScreenHeight / 2 - 100; }

// Half a pixel is allowed for the rounding of the way to the screen.
::testing::AssertionResult OnScreen(const std::string& what, const eng::Rect& box) {
    constexpr float slack = 0.5f;
    if (box.min.x < -slack || box.min.y < -slack || box.max().x > kScreenWidth + slack ||
        box.max().y > kScreenHeight + slack)
        return ::testing::AssertionFailure() << what << " reaches off the screen: " << box.min.x << ", " << box.min.y
                                             << " to " << box.max().x << ", " << box.max().y;
    return ::testing::AssertionSuccess();
}

// `authoredSize`, when given, is the size judged instead of the one shown.
void CheckTouchTarget(LevelWorld& level, const eng::SceneObject& object, std::optional<eng::Vec2> authoredSize = {}) {
    const eng::Rect box = ScreenBox(level, object);
    const std::string what = object.name();
    const eng::Vec2 size = authoredSize.value_or(box.size);
    EXPECT_GE(std::min(size.x, size.y), kSmallestTarget - 0.5f) << what << " is too small for a child's finger";
    EXPECT_TRUE(OnScreen(what, box));
    EXPECT_FALSE(InGuidesCorner(box.center())) << what << " stands under the guide";
    EXPECT_FALSE(box.overlaps(kBackButton)) << what << " covers the back button";
}

// Hidden means its centre lies under a barrier: a barrier that only grazes
// its edge leaves it in plain sight.
bool UnderABarrier(LevelWorld& level, const eng::SceneObject& object, const std::vector<DestroyableBarrier*>& barriers) {
    const eng::Vec2 centre = ScreenBox(level, object).center();
    return std::any_of(barriers.begin(), barriers.end(), [&](DestroyableBarrier* barrier) {
        return ScreenBox(level, barrier->object()).contains(centre);
    });
}

class RelicContent : public ::testing::TestWithParam<CatalogueEntry> {
protected:
    // The relic as the game loaded it into the level's world.
    CulturalRelic* LoadedRelic(LevelWorld& level) {
        EXPECT_TRUE(level.loaded()) << level.error();
        if (!level.loaded() || !level.RunUntil([] { return CulturalRelicCenter::Exist(); }, 10)) return nullptr;
        const CulturalRelicCenter& catalogue = *CulturalRelicCenter::Instance();
        EXPECT_EQ(catalogue.GetCulturalRelicsCount(), static_cast<int>(AuthoredCatalogue().size()))
            << "the loaded catalogue and the relics under test differ";
        CulturalRelic* relic = catalogue.GetCulturalRelic(GetParam().id);
        EXPECT_NE(relic, nullptr) << "relic " << GetParam().id << " is not in the loaded catalogue";
        return relic;
    }
};

TEST_P(RelicContent, DiscoveryBarriersAndEntrancesAreChildSizedOnScreenAndEveryEntranceIsHidden) {
    LevelWorld level(GetParam().id, ELaunchStage::Discovery);
    ASSERT_NE(LoadedRelic(level), nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.Discovery() && level.Discovery()->IsPlayable(); },
                               LevelWorld::kTransitionFrames));
    eng::SceneObject& stage = level.Discovery()->object();
    const std::vector<DestroyableBarrier*> barriers = stage.componentsInChildren<DestroyableBarrier>();
    const std::vector<Entrance*> entrances = stage.componentsInChildren<Entrance>(true);
    ASSERT_FALSE(entrances.empty());
    for (DestroyableBarrier* barrier : barriers) CheckTouchTarget(level, barrier->object());
    for (Entrance* entrance : entrances) {
        CheckTouchTarget(level, entrance->object());
        EXPECT_TRUE(UnderABarrier(level, entrance->object(), barriers))
            << entrance->object().name() << " lies open: nothing to search for";
    }
}

// Any slot may be dealt a piece, so every slot is held to what a dealt one
// must be. A slot shows a piece smaller than itself at the piece's own size,
// so the size judged is the slot's as authored in the stage template: the
// area the piece is dealt into and its barrier covers.
TEST_P(RelicContent, DigDealsEveryPieceOntoChildSizedSlotsHiddenUnderBarriers) {
    LevelWorld level(GetParam().id, ELaunchStage::Dig);
    CulturalRelic* loaded = LoadedRelic(level);
    ASSERT_NE(loaded, nullptr);
    const CulturalRelicData* relic = &loaded->GetData();
    auto* dig = level.PlayableStage<DigGamePlayScene>(Stage::Dig, "DigScene");
    ASSERT_NE(dig, nullptr) << "Dig never became playable";
    ASSERT_FALSE(DealtPictures(*relic).empty()) << "the relic lists no pieces";
    EXPECT_EQ(dig->DealtCount(), static_cast<int>(DealtPictures(*relic).size())) << "a piece found no free slot";

    std::map<std::string, eng::Vec2> authoredSlots;
    const eng::SceneObject* authored = loaded->FindTemplate(relic->_digScene);
    ASSERT_NE(authored, nullptr);
    for (const DiggableItemPiece* slot : authored->componentsInChildren<DiggableItemPiece>(true))
        authoredSlots[slot->object().name()] = slot->transform().rect().size;

    const std::vector<DestroyableBarrier*> barriers = dig->object().componentsInChildren<DestroyableBarrier>();
    for (DestroyableBarrier* barrier : barriers) CheckTouchTarget(level, barrier->object());
    for (DiggableItemPiece* slot : dig->object().componentsInChildren<DiggableItemPiece>(true)) {
        ASSERT_EQ(authoredSlots.count(slot->object().name()), 1u) << slot->object().name() << " is not in the template";
        CheckTouchTarget(level, slot->object(), authoredSlots[slot->object().name()]);
        EXPECT_TRUE(UnderABarrier(level, slot->object(), barriers)) << slot->object().name() << " lies in the open";
    }
}

// The washer variant also washes: afterwards every piece must lie behind the
// washer's glass, not outside it.
TEST_P(RelicContent, CleanLaysEveryPieceOnTheScreenAndWashedPiecesStayBehindTheGlass) {
    LevelWorld level(GetParam().id, ELaunchStage::Clean);
    CulturalRelic* loaded = LoadedRelic(level);
    ASSERT_NE(loaded, nullptr);
    const CulturalRelicData* relic = &loaded->GetData();
    auto* clean = level.PlayableStage<CleanGamePlayScene>(Stage::Clean, "CleanScene");
    ASSERT_NE(clean, nullptr) << "Clean never became playable";
    ASSERT_EQ(clean->Pieces().size(), DealtPictures(*relic).size()) << "a piece has no slot on the table";
    for (const eng::Ref<DirtyItemPiece>& piece : clean->Pieces()) {
        ASSERT_TRUE(piece);
        const auto* image = piece->object().component<eng::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr) << piece->object().name() << " shows no picture";
        EXPECT_TRUE(OnScreen(piece->object().name(), ScreenBox(level, piece->object())));
    }
    if (dynamic_cast<WLCleanGamePlayScene*>(clean) == nullptr) return;

    PlayClean(level, *clean);
    ASSERT_FALSE(HasFatalFailure());
    const eng::SceneObject* glass = level.world().findObject("Glass");
    ASSERT_NE(glass, nullptr) << "the washer has no glass";
    const eng::Rect window = ScreenBox(level, *glass);
    for (const eng::Ref<DirtyItemPiece>& piece : clean->Pieces()) {
        ASSERT_TRUE(piece);
        const eng::Vec2 at = level.scenario().screenPointOf(piece->object());
        EXPECT_TRUE(window.contains(at)) << piece->object().name() << " was washed outside the washer, at " << at.x
                                         << ", " << at.y;
    }
}

// The catalogue deals exactly the pieces that were cut, in the cut's order;
// each Repair fragment is one of them at its own size, its place is the
// piece's centre in the whole picture (origin at the picture's centre, y up),
// and fragments and decoys lie on the screen.
TEST_P(RelicContent, CatalogueAndRepairFragmentsMatchTheCutPieces) {
    LevelWorld level(GetParam().id, ELaunchStage::Repair);
    CulturalRelic* loaded = LoadedRelic(level);
    ASSERT_NE(loaded, nullptr);
    const CulturalRelicData* relic = &loaded->GetData();
    const Json cut = CutPieces(*relic);
    ASSERT_TRUE(!cut.is_discarded() && cut.contains("pieces")) << "no pieces.json in " << ArtFolder(*relic);
    const std::string folder = ArtFolder(*relic);
    std::vector<std::string> cutNames;
    for (const Json& piece : cut["pieces"]) cutNames.push_back(folder + "/" + piece["name"].get<std::string>());
    EXPECT_EQ(DealtPictures(*relic), cutNames) << "the catalogue's pieces are not the cut pieces";

    auto* repair = level.PlayableStage<RepairGamePlayScene>(Stage::Repair, "RepairScene");
    ASSERT_NE(repair, nullptr) << "Repair never became playable";
    EXPECT_FALSE(repair->Decoys().empty()) << "nothing to tell the real pieces from";
    for (const eng::Ref<ImageFragment>& decoy : repair->Decoys()) {
        ASSERT_TRUE(decoy);
        EXPECT_TRUE(OnScreen(decoy->object().name(), ScreenBox(level, decoy->object())));
    }

    const float halfWidth = cut["width"].get<float>() / 2, halfHeight = cut["height"].get<float>() / 2;
    std::set<std::string> fragmentNames;
    for (const eng::Ref<ImageFragment>& fragment : repair->Fragments()) {
        ASSERT_TRUE(fragment);
        EXPECT_TRUE(OnScreen(fragment->object().name(), ScreenBox(level, fragment->object())));
        const auto* image = fragment->object().component<eng::Image>();
        ASSERT_TRUE(image && image->sprite) << fragment->object().name() << " shows no picture";
        const std::string sprite = image->sprite->name();
        SCOPED_TRACE(sprite);
        fragmentNames.insert(sprite);
        const auto at = std::find(cutNames.begin(), cutNames.end(), sprite);
        ASSERT_NE(at, cutNames.end()) << "not among the cut pieces";
        const Json& box = cut["pieces"][static_cast<std::size_t>(at - cutNames.begin())];
        const float x = box["x"].get<float>(), y = box["y"].get<float>();
        const float w = box["width"].get<float>(), h = box["height"].get<float>();
        const eng::Vec2 shown = fragment->transform().rect().size, picture = image->sprite->pixelRect().size;
        EXPECT_TRUE(shown.x == w && shown.y == h)
            << "the fragment is " << shown.x << " x " << shown.y << ", its piece " << w << " x " << h;
        EXPECT_TRUE(picture.x == w && picture.y == h)
            << "the picture is " << picture.x << " x " << picture.y << ", the cut piece " << w << " x " << h;
        ASSERT_NE(fragment->Target(), nullptr) << "the fragment has no place";
        const eng::Vec3 place = fragment->Target()->transform().localPosition();
        EXPECT_NEAR(place.x, x + w / 2 - halfWidth, 1.0f) << "the place is not where the piece was cut";
        EXPECT_NEAR(place.y, halfHeight - (y + h / 2), 1.0f) << "the place is not where the piece was cut";
    }
    EXPECT_EQ(fragmentNames, std::set<std::string>(cutNames.begin(), cutNames.end()))
        << "every cut piece needs exactly one fragment";
    EXPECT_EQ(repair->Fragments().size(), cutNames.size()) << "every cut piece needs exactly one fragment";
}

// The whole level by touches, every relic from the first barrier to the
// museum, is played by the scripted player (every_relic_test.cpp).

INSTANTIATE_TEST_SUITE_P(Catalogue, RelicContent, ::testing::ValuesIn(AuthoredCatalogue()), TestName);

}  // namespace
}  // namespace rv::test
