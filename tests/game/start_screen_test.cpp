#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/ui_manager.h"
#include "tests/game/screens_world.h"

namespace rv {
namespace {

constexpr float kFrame = 1.0f / 60;

class StartScreenTest : public ::testing::Test {
protected:
    // A service is named but never asked: the screens world has no web client.
    explicit StartScreenTest(bool online = false) : screens({.online = online, .promotionBase = "http://127.0.0.1:9/"}) {}

    void SetUp() override {
        ASSERT_TRUE(screens.loaded()) << screens.error();
        screens.scenario().runFrames(1);  // the game starts; the entrance is set up in this frame
    }

    std::string FlowState() { return screens.world().findComponent<MainGameStateMachine>()->Flow().GetCurStateName(); }
    float ButtonScale() { return screens.ui("StartScreen/StartButton").transform().localScale().x; }
    float LocalY(const std::string& path) { return screens.ui(path).transform().localPosition().y; }
    void Run(float seconds) { screens.scenario().runSeconds(seconds); }

    test::ScreensWorld screens;
};

TEST_F(StartScreenTest, StartButtonGrowsInAfterHalfASecondThenPulses) {
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_TRUE(UIManager::Instance()->IsActive("StartScreen"));
    EXPECT_FLOAT_EQ(ButtonScale(), 0);
    Run(0.5f - kFrame);
    EXPECT_NEAR(ButtonScale(), 0, 0.02f);
    Run(0.15f);  // half-way through the growth: out-quad gives 0.75
    EXPECT_NEAR(ButtonScale(), 0.75f, 0.06f);
    Run(0.15f + kFrame);
    EXPECT_NEAR(ButtonScale(), 1, 0.02f);
    float largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        screens.scenario().runFrames(1);
        largest = std::max(largest, ButtonScale());
    }
    EXPECT_GT(largest, 1.03f) << "the idle pulse runs";
    EXPECT_LT(largest, 1.1f);
}

TEST_F(StartScreenTest, StartTapJumpsShrinksSlidesAndHandsOverToTheMap) {
    Run(1.0f);
    screens.tapOn("StartScreen/StartButton");
    auto* button = screens.ui("StartScreen/StartButton").component<eng::Button>();
    EXPECT_FALSE(button->isActiveAndEnabled()) << "no second start while leaving";

    Run(0.1f);
    EXPECT_NEAR(ButtonScale(), 1.3f, 0.05f);
    Run(0.2f);
    EXPECT_NEAR(ButtonScale(), 0, 0.05f);
    EXPECT_NEAR(LocalY("Backdrop"), -1080, 30);

    Run(1.5f);  // half-way through the 3 s slide
    EXPECT_GT(LocalY("StartScreen"), 100);
    EXPECT_LT(LocalY("StartScreen"), 1080);
    EXPECT_GT(LocalY("Backdrop"), -1080);
    EXPECT_LT(LocalY("Backdrop"), -100);
    EXPECT_EQ(FlowState(), "startscreen");

    Run(1.4f);
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_NEAR(LocalY("StartScreen"), 1080, 5);
    // The backdrop slid into the place the screen left; it does not travel with it.
    EXPECT_NEAR(LocalY("Backdrop"), 0, 5);
    EXPECT_EQ(screens.ui("Backdrop").parent(), screens.ui("StartScreen").parent());
    Run(0.2f);
    EXPECT_EQ(FlowState(), "levelscreen");
    EXPECT_FALSE(UIManager::Instance()->IsActive("StartScreen"));
    // Put back for the next visit.
    EXPECT_FLOAT_EQ(LocalY("StartScreen"), 0);
    EXPECT_FLOAT_EQ(LocalY("Backdrop"), 0);
    EXPECT_FLOAT_EQ(ButtonScale(), 1);
    EXPECT_TRUE(button->enabled());
}

TEST_F(StartScreenTest, OfflineThereIsNoCrossPromotionButton) {
    Run(0.5f);
    EXPECT_FALSE(screens.ui("StartScreen/CrossPromotionButton").activeSelf());
}

class OnlineStartScreenTest : public StartScreenTest {
protected:
    OnlineStartScreenTest() : StartScreenTest(true) {}
};

TEST_F(OnlineStartScreenTest, CrossPromotionButtonWaitsBelowAndGoesWhenTheConnectionDoes) {
    EXPECT_TRUE(screens.ui("StartScreen/CrossPromotionButton").activeSelf());
    EXPECT_FLOAT_EQ(LocalY("CrossPromotionScreen"), -1080) << "the panel waits just below the screen";
    screens.device().reachable = false;
    screens.scenario().runFrames(1);
    EXPECT_FALSE(screens.ui("StartScreen/CrossPromotionButton").activeSelf());
}

TEST_F(OnlineStartScreenTest, BackDuringTheSlideInSlidesStraightOutOnceAndReturnsToTheStart) {
    Run(1.0f);
    screens.tapOn("StartScreen/CrossPromotionButton");
    EXPECT_EQ(FlowState(), "crosspromotionscreen");
    EXPECT_FALSE(UIManager::Instance()->IsActive("StartScreen"));
    Run(1.0f);
    const float partWay = LocalY("CrossPromotionScreen");
    EXPECT_GT(partWay, -1080);
    EXPECT_LT(partWay, 0);

    UIManager::Instance()->OnBack();
    UIManager::Instance()->OnBack();  // a second quick press starts no second slide
    EXPECT_FLOAT_EQ(LocalY("CrossPromotionScreen"), 0) << "the slide-in jumps to its end first";
    Run(2.9f);
    EXPECT_EQ(FlowState(), "crosspromotionscreen");
    EXPECT_LT(LocalY("CrossPromotionScreen"), -900);
    Run(0.2f);
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_NEAR(LocalY("CrossPromotionScreen"), -1080, 1);
    EXPECT_TRUE(UIManager::Instance()->IsActive("StartScreen"));
}

TEST_F(OnlineStartScreenTest, BackAfterThePanelSettledSlidesOutAfterThreeSeconds) {
    screens.tapOn("StartScreen/CrossPromotionButton");
    Run(3.5f);
    EXPECT_FLOAT_EQ(LocalY("CrossPromotionScreen"), 0);
    UIManager::Instance()->OnBack();
    eng::SceneObject& back = screens.ui("CrossPromotionScreen/BackButton");
    EXPECT_FLOAT_EQ(back.transform().localScale().x, 1);
    Run(0.2f);
    EXPECT_NEAR(back.transform().localScale().x, 1.3f, 0.05f);
    Run(0.3f);  // the back button bows out (0.2 s + 0.3 s) before the panel moves
    EXPECT_NEAR(back.transform().localScale().x, 0, 0.05f);
    EXPECT_NEAR(LocalY("CrossPromotionScreen"), 0, 60);
    Run(2.9f);
    EXPECT_EQ(FlowState(), "crosspromotionscreen");
    Run(0.2f);
    EXPECT_EQ(FlowState(), "startscreen");
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

// The screen's tweens outlive it only as long as it lives: the panel's slide
// is the screen's, so destroying the screen mid-slide kills it, and the
// completion that would pop in the back button never runs on freed memory.
TEST_F(OnlineStartScreenTest, DestroyingTheScreenMidTweenSkipsItsPendingCompletions) {
    Run(1.0f);
    screens.tapOn("StartScreen/CrossPromotionButton");
    Run(1.0f);
    eng::SceneObject& back = screens.ui("CrossPromotionScreen/BackButton");
    const float partWay = LocalY("CrossPromotionScreen");
    ASSERT_GT(partWay, -1080);
    ASSERT_LT(partWay, 0);

    screens.world().destroyImmediate(screens.ui("StartScreen"));
    Run(3.0f);  // past the end of the slide and of the pop-in it would start
    EXPECT_FLOAT_EQ(LocalY("CrossPromotionScreen"), partWay) << "the destroyed screen's slide was killed";
    EXPECT_FLOAT_EQ(back.transform().localScale().x, 0) << "its completion never ran";
}

TEST_F(StartScreenTest, DestroyingTheScreenWhileItSlidesAwayStopsTheBackdropAndTheHandOver) {
    Run(1.0f);
    screens.tapOn("StartScreen/StartButton");
    Run(1.0f);  // the button has bowed out; screen and backdrop slide
    const float backdrop = LocalY("Backdrop");
    ASSERT_GT(backdrop, -1080);

    screens.world().destroyImmediate(screens.ui("StartScreen"));
    Run(3.0f);
    EXPECT_FLOAT_EQ(LocalY("Backdrop"), backdrop) << "the backdrop's slide belonged to the screen";
    EXPECT_EQ(FlowState(), "startscreen") << "the hand-over to the map never came";
}

// The reachability check answers some frames after the start screen is up.
TEST_F(StartScreenTest, CrossPromotionButtonComesAsSoonAsTheCheckAnswers) {
    Run(0.5f);
    EXPECT_FALSE(screens.ui("StartScreen/CrossPromotionButton").activeSelf());
    screens.device().reachable = true;
    screens.scenario().runFrames(1);
    EXPECT_TRUE(screens.ui("StartScreen/CrossPromotionButton").activeSelf()) << "in the frame the check answered";
    EXPECT_TRUE(UIManager::Instance()->IsActive("CrossPromotionScreen"));
    EXPECT_FLOAT_EQ(LocalY("CrossPromotionScreen"), -1080);
}

TEST(StartScreenWithoutService, OnlineButNoServiceAddressOffersNoCrossPromotion) {
    test::ScreensWorld screens({.online = true});
    ASSERT_TRUE(screens.loaded());
    screens.scenario().runFrames(1);
    screens.scenario().runSeconds(0.5f);
    EXPECT_FALSE(screens.ui("StartScreen/CrossPromotionButton").activeSelf());
    EXPECT_FALSE(UIManager::Instance()->IsActive("CrossPromotionScreen"));
}

TEST_F(OnlineStartScreenTest, TheBackKeyAlwaysLeavesThePanel) {
    screens.tapOn("StartScreen/CrossPromotionButton");
    Run(3.5f);
    ASSERT_EQ(FlowState(), "crosspromotionscreen");
    EXPECT_TRUE(UIManager::Instance()->IsActive("CrossPromotionScreen")) << "the panel is shown, not a dead end";
    // The device back key taps the panel's back button, which wants two taps.
    screens.scenario().pressBack();
    screens.scenario().runFrames(5);
    screens.scenario().pressBack();
    Run(4);
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_TRUE(UIManager::Instance()->IsActive("StartScreen"));
    EXPECT_FALSE(screens.device().quitRequested());
}

}  // namespace
}  // namespace rv
