// The catalogue as the game's content authors it: the relics' order (the key
// of every child's saved progress), their texts in every language the game
// ships, and the road map's one level per relic along the car's road.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/app/shell/language.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/translation_records.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/roadmap/level.h"
#include "game/roadmap/level_screen.h"
#include "game/roadmap/roadmap_car.h"
#include "tests/game/road_map_helpers.h"

namespace rv::test {
namespace {

// Saved progress (repaired relics, museum places, the car's stops) is keyed
// by these ids. Never renumber: add new relics at the end.
const char* const kCatalogue[] = {
    "BronzeCauldron", "LacquerBox",  "LandscapeScroll", "MusiciansMural",     "PotteryHorse", "WoodenDancer",
    "CalligraphyScroll", "HuntingMural", "PorcelainVase", "WoodenBoat", "BirdFlowerPainting", "CamelMural",
};
constexpr int kRelics = static_cast<int>(std::size(kCatalogue));

const ELanguage kShippedLanguages[] = {
    ELanguage::Chinese, ELanguage::ChineseSimplified, ELanguage::ChineseTraditional,
    ELanguage::Dutch,   ELanguage::English,           ELanguage::French,
    ELanguage::German,  ELanguage::Italian,           ELanguage::Spanish,
};

class CatalogueContent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded()) << game.error();
        game.scenario().runFrames(2);
        ASSERT_NE(CulturalRelicCenter::Instance(), nullptr);
    }
    CulturalRelicCenter& Catalogue() { return *CulturalRelicCenter::Instance(); }

    LevelWorld game{-1};
};

TEST_F(CatalogueContent, RelicIdsStayAsSavedProgressKnowsThem) {
    const char* const why = "saved progress is keyed by relic ids: reordering or removing a relic in the content "
                            "hands a child's repaired relics and museum places to other relics";
    ASSERT_EQ(Catalogue().GetCulturalRelicsCount(), kRelics) << why;
    for (int id = 0; id < kRelics; ++id) {
        const std::string name = kCatalogue[id];
        SCOPED_TRACE("relic " + std::to_string(id) + " " + name);
        const CulturalRelic* relic = Catalogue().GetCulturalRelic(id);
        ASSERT_NE(relic, nullptr) << why;
        EXPECT_EQ(relic->GetID(), id) << why;
        EXPECT_EQ(relic->object().name(), name) << why;
        EXPECT_EQ(relic->GetData()._name, "Relic_" + name + "_Name") << why;
        EXPECT_EQ(relic->GetData()._introduce, "Relic_" + name + "_Introduce") << why;
    }
}

// Every text is the language's own: a missing key would show the missing-key
// text, and a key missing from one language only would quietly read English.
TEST_F(CatalogueContent, EveryRelicHasItsNameAndIntroductionInEveryShippedLanguage) {
    // The game reads every bundle of the content's translation folder at start.
    LocalizationTables& tables = Localization::Of(game.world());
    ASSERT_GT(LoadTranslationFolder(std::filesystem::path(RV_SOURCE_DIR) / "content" / "localization", tables), 0);
    const auto lookup = [&tables](std::string_view key) { return tables.GetText(key); };
    for (ELanguage language : kShippedLanguages) {
        SCOPED_TRACE(std::string(ToString(language)));
        tables.SetLocale(language);
        ASSERT_EQ(tables.locales.count(language), 1u) << "no table for this language";
        const auto& own = tables.locales.at(language);
        for (int id = 0; id < Catalogue().GetCulturalRelicsCount(); ++id) {
            const CulturalRelicData& data = Catalogue().GetCulturalRelic(id)->GetData();
            for (const std::string* key : {&data._name, &data._introduce}) {
                const std::string text = key == &data._name ? data.Name(lookup) : data.Introduce(lookup);
                EXPECT_NE(text, "UNLOCALIZED (" + *key + ")") << *key;
                EXPECT_FALSE(text.empty()) << *key;
                EXPECT_EQ(own.count(Localization::ToUpperKey(*key)), 1u) << *key << " falls back to another language";
            }
        }
    }
}

// The map: one level per relic, numbered 1, 2, … in catalogue order from
// left to right, each on the car's road and tagged with its own number.
TEST_F(CatalogueContent, TheMapShowsEveryRelicOnceInPlayingOrderAlongTheRoad) {
    LevelScreen& map = MapOf(game);
    const std::vector<eng::Ref<Level>>& levels = map.Levels();
    ASSERT_EQ(static_cast<int>(levels.size()), Catalogue().GetCulturalRelicsCount());
    // The road's ends: the car at the start of its path and past its end.
    RoadmapCar& car = *map.Car();
    car.SetPosition(0);
    const float roadStart = car.transform().localPosition().x;
    car.SetPosition(1e4f);
    const float roadEnd = car.transform().localPosition().x;
    float previousX = -1e9f;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = *levels[i];
        const int number = static_cast<int>(i) + 1;
        SCOPED_TRACE(level.object().name());
        EXPECT_EQ(level.LevelID(), number);
        ASSERT_NE(level.GetCulturalRelic(), nullptr);
        EXPECT_EQ(level.GetCulturalRelic(), Catalogue().GetCulturalRelic(number - 1));
        EXPECT_EQ(level._culturalRelicID, level.GetCulturalRelic()->GetID());
        // Left to right in playing order, within the road's ends.
        const float x = level.LocalPosition().x;
        EXPECT_GT(x, previousX);
        previousX = x;
        EXPECT_GE(x, roadStart);
        EXPECT_LE(x, roadEnd);
        // The tag's digits spell the level's number.
        const eng::SceneObject* tag = level.object().findChild("Number");
        ASSERT_NE(tag, nullptr);
        std::string shown;
        for (const eng::Image* digit : tag->componentsInChildren<eng::Image>()) {
            if (&digit->object() == tag || !digit->sprite) continue;
            const std::string sprite = digit->sprite->name();
            shown += sprite.substr(sprite.size() - 1);
        }
        EXPECT_EQ(shown, std::to_string(number));
    }
    // No relic twice (every level names a different relic).
    for (int id = 0; id < Catalogue().GetCulturalRelicsCount(); ++id)
        EXPECT_EQ(std::count_if(levels.begin(), levels.end(),
                                [&](const eng::Ref<Level>& l) { return l->GetCulturalRelic() == Catalogue().GetCulturalRelic(id); }),
                  1)
            << "relic " << id;
}

}  // namespace
}  // namespace rv::test
