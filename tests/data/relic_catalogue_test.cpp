/*
 * Checks how relics get their ids, how the catalogue finds them again, and how a relic turns its
 * stored scene paths into fresh scene objects. The fixture gives each test its own world, and
 * addRelic puts a relic with named data into it. The catalogue takes an ordered list of relics and
 * hands out ids only when Init runs, so the tests build the list first, call Init, then look
 * relics up by number. The last tests follow a relic's data through template lookup and through
 * copying of the whole object.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/framework/loaded_world.h"

namespace {

using rv::CulturalRelic;
using rv::CulturalRelicCenter;

TEST(CulturalRelicData, StartsUnknownWithDefaultTextsAndLooksTextsUp) {
    const rv::CulturalRelicData data;
    EXPECT_EQ(data._location, rv::ELocation::Unknown);
    EXPECT_EQ(data._gameMode, rv::EGameMode::Unknown);
    EXPECT_EQ(static_cast<int>(rv::EGameMode::Unknown), 0x0FFFFFFF);
    EXPECT_EQ(data._digSceneEmptyPiece, -1);
    // The lookup echoes its key, so "text of Default" shows both that the key was "Default" and
    // that the result came through the lookup.
    const auto lookup = [](std::string_view key) { return "text of " + std::string(key); };
    EXPECT_EQ(data.Name(lookup), "text of Default");
    EXPECT_EQ(data.Introduce(lookup), "text of Default");
}

class RelicCatalogue : public ::testing::Test {
protected:
    // The data goes in as a whole through SetData. Fields other than _name keep their defaults, so
    // tests that need more read the data back, change it and set it again.
    CulturalRelic& addRelic(const std::string& name) {
        auto& relic = world_.createObject(name).addComponent<CulturalRelic>();
        rv::CulturalRelicData data;
        data._name = name;
        relic.SetData(data);
        return relic;
    }
    eng::World world_;
};

TEST_F(RelicCatalogue, IdsFollowTheAuthoredListNotTheScene) {
    CulturalRelic& a = addRelic("A");
    CulturalRelic& b = addRelic("B");
    CulturalRelic& c = addRelic("C");
    auto& center = world_.createObject("CulturalRelicCenter").addComponent<CulturalRelicCenter>();
    // The list order c, a, b differs from the creation order a, b, c; numbering by scene order
    // would give a the id 0 and fail below.
    center.SetCulturalRelics({c, a, b});
    EXPECT_EQ(a.GetID(), -1);  // until the catalogue numbers them

    center.Init();
    EXPECT_EQ(c.GetID(), 0);
    EXPECT_EQ(a.GetID(), 1);
    EXPECT_EQ(b.GetID(), 2);
    EXPECT_EQ(center.GetCulturalRelicsCount(), 3);
    EXPECT_EQ(center.GetCulturalRelic(0), &c);
    EXPECT_EQ(center.GetCulturalRelic(2), &b);
    // Valid ids run from 0 to count - 1, here 0 to 2; both neighbours of that range give null.
    EXPECT_EQ(center.GetCulturalRelic(3), nullptr);
    EXPECT_EQ(center.GetCulturalRelic(-1), nullptr);

    // The destroyed relic leaves its entry in place: slot 1 reads as null while the count stays 3.
    world_.destroyImmediate(a.object());
    EXPECT_EQ(center.GetCulturalRelic(1), nullptr);
    EXPECT_EQ(center.GetCulturalRelicsCount(), 3);
    eng::LogCapture log;
    center.Init();  // a hole in the list keeps the later ids
    EXPECT_EQ(b.GetID(), 2);
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "entry 1"));
}

TEST_F(RelicCatalogue, TheCatalogueIsTheScenesSingleton) {
    rv::LoadedWorld::Scope loaded(world_);
    eng::LogCapture log;
    EXPECT_EQ(CulturalRelicCenter::Instance(), nullptr);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "An instance of CulturalRelicCenter is needed in the scene, but there is none."));
    auto& center = world_.createObject("CulturalRelicCenter").addComponent<CulturalRelicCenter>();
    EXPECT_EQ(CulturalRelicCenter::Instance(), &center);
}

TEST_F(RelicCatalogue, EveryStageCallMakesANewSeparateCopyOfItsTemplate) {
    eng::SceneObject& templates = world_.createObject("Templates");
    // The path lookup has to reach templates below an inactive parent.
    templates.setActive(false);
    world_.createObject("BronzeClean", &templates);
    world_.createObject("BronzeClean", &templates);  // a look-alike that must not be taken
    CulturalRelic& relic = addRelic("Bronze");
    rv::CulturalRelicData data = relic.GetData();
    data._cleanScene = "Templates/BronzeClean";
    relic.SetData(data);

    const eng::Ref<eng::SceneObject> first = relic.GetCleanScene();
    const eng::Ref<eng::SceneObject> second = relic.GetCleanScene();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), world_.find("Templates/BronzeClean"));
    EXPECT_EQ(first->name(), "BronzeClean");
    // Destroying one copy must touch neither the other copy nor the template.
    world_.destroyImmediate(*first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(world_.find("Templates/BronzeClean"));
}

TEST_F(RelicCatalogue, AMissingTemplateGivesNoneAndSaysWhich) {
    CulturalRelic& relic = addRelic("Mural");
    eng::LogCapture log;
    EXPECT_FALSE(relic.GetDiscoveryScene());
    rv::CulturalRelicData data = relic.GetData();
    data._repairScene = "Templates/Nowhere";
    relic.SetData(data);
    EXPECT_FALSE(relic.GetRepairScene());
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "Templates/Nowhere"));
}

TEST_F(RelicCatalogue, ACopiedRelicKeepsItsAuthoredData) {
    CulturalRelic& relic = addRelic("Vase");
    rv::CulturalRelicData data = relic.GetData();
    data._gameMode = rv::EGameMode::BronzeAndCeramic;
    data._location = rv::ELocation::Snowfield;
    data._itemPiece = {"relics/vase/piece0.png", "relics/vase/piece1.png"};
    relic.SetData(data);
    // An id other than -1 on the original makes the check on the copy meaningful.
    relic.Init(4);
    eng::SceneObject& copy = world_.instantiate(relic.object());
    const CulturalRelic* copied = copy.component<CulturalRelic>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetData(), data);
    EXPECT_EQ(copied->GetID(), -1);  // ids are handed out by the catalogue, not authored
}

}  // namespace
