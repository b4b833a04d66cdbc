/*
 * Drives the Bexo character through its animation requests, tool skins, cart and relic picture,
 * and reads the results from the skeleton and the scene. The fixture builds a world with a room
 * and an initialised character whose skeleton comes from the content folder. Tests then call
 * PlayBexoAnimation and look at the entry on track 0, stepping the scenario's frames where time
 * matters. One test leaves out the fixture to cover a character that has no skeleton.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/io/asset_system.h"
#include "game/data/cultural_relic.h"
#include "engine/skeleton/skeleton_system.h"
#include "engine/skeleton/skin.h"
#include "game/museum/bexo.h"
#include "tests/support/scenario.h"

using rv::Bexo;
using rv::EBexoAnimation;
using rv::EBexoTool;

namespace {

class BexoTest : public ::testing::Test {
protected:
    // The skeleton system and the skeleton component with its file are in place before Init,
    // because the first test expects the standing animation without any further request.
    BexoTest() {
        s.world().addSystem<eng::SkeletonSystem>(std::filesystem::path(RV_SOURCE_DIR) / "content");
        eng::SceneObject& character = s.world().createObject("Bexo", &room);
        auto& graphic = character.addComponent<eng::SkeletonComponent>();
        graphic.file = "characters/bexo.json";
        bexo = &character.addComponent<Bexo>();
        bexo->Init();
    }

    // Nothing is checked for null on the way, so this needs a loaded skeleton and an entry on
    // track 0. Call it again after each request, since a request may replace the entry.
    eng::TrackEntry& current() { return *bexo->object().component<eng::SkeletonComponent>()->animationState()->current(0).get(); }
    eng::Skeleton& skeleton() { return *bexo->object().component<eng::SkeletonComponent>()->skeleton(); }

    eng::test::Scenario s;
    // Must stay declared below s: members are initialised in declaration order, and this one is
    // created by the world inside s.
    eng::SceneObject& room = s.world().createObject("Room");
    Bexo* bexo = nullptr;
};

}  // namespace

TEST_F(BexoTest, StartsStandingInALoop) {
    EXPECT_EQ(current().animationName(), "Bexo_Idle_Stand");
    EXPECT_TRUE(current().loop());
    EXPECT_EQ(bexo->CurrentAnimation(), EBexoAnimation::Bexo_Idle_Stand);
}

// Naming a tool plays 0.55 to 1.65 of the animation. The same request with Unknown then plays the
// rest, from 1.65 to the end, so the two parts join without a gap.
TEST_F(BexoTest, HoldToolFirstReachesThenFinishesFromWhereTheLoopEnds) {
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, false, EBexoTool::Pickaxe);
    EXPECT_FLOAT_EQ(current().animationStart(), 0.55f);
    EXPECT_FLOAT_EQ(current().animationEnd(), 1.65f);
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, false, EBexoTool::Unknown);
    EXPECT_FLOAT_EQ(current().animationStart(), 1.65f);
    EXPECT_FLOAT_EQ(current().animationEnd(), current().animation()->duration);
}

TEST_F(BexoTest, ToolSkins) {
    const eng::SkeletonData& data = skeleton().data();
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, false, EBexoTool::Shovel);
    ASSERT_EQ(skeleton().skin()->name(), "custom");
    // The custom skin puts the default skin's Tool02 attachment into the slot named Tool, so both
    // lookups must give the same attachment.
    EXPECT_EQ(skeleton().skin()->attachment(data.findSlot("Tool"), "Tool"),
              data.defaultSkin->attachment(data.findSlot("Tool02"), "Tool02"));
    // A different animation comes in between, so the next request starts HoldTool afresh with no
    // tool instead of following one that named the shovel.
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Cheers, false, EBexoTool::Unknown);
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, false, EBexoTool::Unknown);
    EXPECT_EQ(skeleton().skin()->name(), "custom") << "no tool: the skin stays";
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_HoldTool, false, EBexoTool::Pickaxe);
    EXPECT_EQ(skeleton().skin()->name(), "default");
}

TEST_F(BexoTest, FinishedEventFiresOnceAtTheFirstPassAndOnlyForTheLatestRequest) {
    int first = 0, second = 0;
    auto dropped = bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Cheers, true, EBexoTool::Unknown);
    dropped->Add(rv::Function<>::Of([&] { ++first; }));
    s.runFrames(2);
    auto latest = bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Laughing, true, EBexoTool::Unknown);
    latest->Add(rv::Function<>::Of([&] { ++second; }));
    // Read after the second request, so this is the length of the laughing animation. Running 3.5
    // passes crosses its end three times, yet the count must stop at one.
    const float pass = current().animation()->duration;
    s.runSeconds(pass * 3.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(BexoTest, UnknownAlwaysLoopsTheStandingAnimation) {
    // The loop argument is false here, and Unknown overrides it.
    bexo->PlayBexoAnimation(EBexoAnimation::Unknown, false, EBexoTool::Unknown);
    EXPECT_EQ(current().animationName(), "Bexo_Idle_Stand");
    EXPECT_TRUE(current().loop());
}

TEST_F(BexoTest, SleepingRepeatsItsMiddleUntilAnotherRequest) {
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Sleeping, true, EBexoTool::Unknown);
    float latest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        s.runFrames(1);
        latest = current().trackTime();
        // Track time would pass 1.0 within the 240 frames if it ran on freely. Staying under 1.0
        // plus two sixtieths of a second shows that it is set back each time it gets there.
        ASSERT_LT(latest, 1.0f + 2.0f / 60) << "frame " << frame;
    }
    // The value from the last frame: the repeat returns to the middle of the animation, not to its
    // start.
    EXPECT_GE(latest, 0.6f);
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Speak, true, EBexoTool::Unknown);
    // Two seconds carry the new animation well past the 1.0 limit, which shows that the sleeping
    // repeat no longer applies.
    s.runSeconds(2);
    EXPECT_GT(current().trackTime(), 1.9f);
}

TEST_F(BexoTest, CartFollowsWhenHeldAndStaysWhenReleased) {
    eng::SceneObject& cart = s.world().createObject("Dray", &room);
    cart.transform().setLocalPosition({500, 0, 0});
    bexo->_dray = cart;
    bexo->transform().setLocalPosition({100, 50, 0});
    bexo->HoldDray();
    EXPECT_EQ(cart.parent(), &bexo->object());
    // Holding places the cart at a fixed offset from the character, wherever it stood before; its
    // old x of 500 leaves no trace.
    EXPECT_EQ(cart.transform().localPosition(), (eng::Vec3{-200, -38, 0}));
    bexo->transform().setLocalPosition({300, 50, 0});
    // Taken after the character has moved with the cart attached. Releasing changes the parent but
    // must keep this world position, so the local position has to be worked out anew.
    const eng::Vec3 placed = cart.transform().position();
    bexo->ReleaseDray();
    EXPECT_EQ(cart.parent(), nullptr) << "the parent of the character's parent (the root)";
    EXPECT_EQ(cart.transform().position(), placed);
}

TEST(BexoWithoutSkeleton, PlaysNothingAndKeepsItsState) {
    eng::test::Scenario s;
    auto& bexo = s.world().createObject("Bexo").addComponent<Bexo>();
    bexo.Init();
    int fired = 0;
    // Even without a skeleton the request returns an event that can be subscribed to, so callers
    // need no null check. The event just never fires.
    bexo.PlayBexoAnimation(EBexoAnimation::Bexo_Cheers, false, EBexoTool::Unknown)->Add(rv::Function<>::Of([&] { ++fired; }));
    s.runSeconds(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(bexo.CurrentAnimation(), EBexoAnimation::Unknown);
}

TEST_F(BexoTest, RelicPictureOnTheCartShowsTheCompletedRelicOrNothing) {
    auto& assets = s.world().addSystem<eng::AssetSystem>();
    auto picture = std::make_shared<eng::Sprite>(std::make_shared<eng::Texture>(4, 4), eng::Rect{{0, 0}, {4, 4}});
    assets.library().addSprite("relics/cup_complete", picture);
    auto& image = s.world().createObject("Picture", &room).addComponent<eng::Image>();
    bexo->_culturalRelicImage = image;
    auto& relic = s.world().createObject("Cup").addComponent<rv::CulturalRelic>();
    rv::CulturalRelicData data;
    data._completePicture = "relics/cup_complete";
    relic.SetData(data);

    // The relic's picture path is looked up among the library's sprites, so the image must hold
    // the very sprite registered above. Passing null takes the sprite away and also makes the
    // colour clear.
    bexo->SetCulturalRelic(&relic);
    EXPECT_EQ(image.sprite, picture);
    EXPECT_EQ(image.color, eng::Color::white());
    bexo->SetCulturalRelic(nullptr);
    EXPECT_EQ(image.sprite, nullptr);
    EXPECT_EQ(image.color, eng::Color::clear());
}
