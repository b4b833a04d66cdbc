/*
 * Drives the start screen, the parental gate and the settings with taps, back-key presses and
 * simulated frames, then checks the flow's state, the active screens and what the device was asked
 * to do. The fixture builds a new world for each test and runs it past the start button's entrance
 * before the test body begins. Tests that need the settings call OpenGate first and then pass
 * Answer a digit taken from the open gate's Result. The flow and the device belong to that world,
 * while screens and save data are reached through singletons.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/parent_lock.h"
#include "game/app/setting_screen.h"
#include "game/app/shell/game_play_statics.h"
#include "game/app/shell/localization.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/game_data_manager.h"
#include "game/data/user.h"
#include "game/data/user_serialized_data.h"
#include "tests/game/screens_world.h"

namespace rv {
namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // loaded scene.
        ASSERT_TRUE(screens.loaded()) << screens.error();
        screens.scenario().runFrames(1);
        screens.scenario().runSeconds(1.0f);  // the start button has grown in
    }

    std::string FlowState() { return screens.world().findComponent<MainGameStateMachine>()->Flow().GetCurStateName(); }
    bool Shown(const char* screen) { return UIManager::Instance()->IsActive(screen); }
    ParentLock& Gate() { return *UIManager::Instance()->Controller<ParentLock>("ParentLock"); }

    // Settings button, then one frame for the question.
    void OpenGate() {
        screens.tapOn("StartScreen/SettingButton");
        screens.scenario().runFrames(1);
        ASSERT_TRUE(Shown("ParentLock"));
        ASSERT_NE(Gate().Result(), -1);
    }
    // The digit becomes part of the button's object name, so 4 taps Digit4. The two frames run
    // before returning, so callers can check the gate and the flow state at once.
    void Answer(int digit) {
        screens.tapOn("ParentLock/Digits/Digit" + std::to_string(digit));
        screens.scenario().runFrames(2);
    }

    // Built with the fixture, before SetUp runs. The language given here is the one the start-up
    // test expects to find stored.
    test::ScreensWorld screens{{.language = "French"}};
};

TEST_F(GameFlowTest, StartUpStoresTheLanguageAndMakesTheFirstPlayer) {
    EXPECT_EQ(GamePlayStatics::_language, ELanguage::French);
    EXPECT_EQ(Localization::CurrentLocale(), ELanguage::French);
    auto* users = GameDataManager::Instance()->Data<UserSerializedData>();
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->GetUserCount(), 1);
    // Compares pointers: the flow must hand out the stored record itself, not an equal copy.
    EXPECT_EQ(screens.world().findComponent<MainGameStateMachine>()->Flow().CurrentUser(), users->GetUser(0));
    EXPECT_EQ(FlowState(), "startscreen");
}

// A load replaces the save content: the flow holds which record is the
// player's, not where it was, so it answers the loaded record.
TEST_F(GameFlowTest, AfterALoadMidRunThePlayerRecordInUseIsTheLoadedOne) {
    GameDataManager& data = *GameDataManager::Instance();
    const GameFlow& flow = screens.world().findComponent<MainGameStateMachine>()->Flow();
    User* before = flow.CurrentUser();
    ASSERT_NE(before, nullptr);
    before->CulturalRelicUnlocked(2);
    ASSERT_TRUE(data.Save());
    before->CulturalRelicUnlocked(3);  // in memory only; the load drops it

    // The pointer taken before the load is not used after this call; the flow is asked again for
    // the current record.
    data.Load();
    const User* after = flow.CurrentUser();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, data.Data<UserSerializedData>()->GetUser(0));
    EXPECT_TRUE(after->IsCulturalRelicUnlocked(2));
    EXPECT_FALSE(after->IsCulturalRelicUnlocked(3));
}

TEST_F(GameFlowTest, SettingsThroughTheGateAndBack) {
    OpenGate();
    const int right = Gate().Result();
    // Picks a wrong digit that still has a button: 4 gives 5, and 9 wraps round to 1.
    Answer(right == 9 ? 1 : right + 1);
    EXPECT_FALSE(Shown("ParentLock"));
    EXPECT_EQ(FlowState(), "startscreen") << "a wrong answer leaves the flow where it was";

    OpenGate();
    // Result is read again after reopening, so the test does not depend on the earlier question
    // coming back.
    Answer(Gate().Result());
    EXPECT_EQ(FlowState(), "settingscreen");
    EXPECT_TRUE(Shown("SettingScreen"));
    EXPECT_FALSE(Shown("StartScreen"));
    EXPECT_FALSE(Shown("ParentLock"));

    // The back button wants two taps within a second.
    screens.tapOn("SettingScreen/BackButton");
    EXPECT_EQ(FlowState(), "settingscreen");
    screens.scenario().runFrames(5);
    screens.tapOn("SettingScreen/BackButton");
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_TRUE(Shown("StartScreen"));
    EXPECT_FALSE(Shown("SettingScreen"));
    EXPECT_FALSE(screens.device().quitRequested());
    screens.scenario().runSeconds(0.4f);
    EXPECT_LT(screens.ui("StartScreen/StartButton").transform().localScale().x, 0.01f)
        << "the start button waits for its entrance again";
}

TEST_F(GameFlowTest, BackKeyLeavesTheSettingsWithoutQuitting) {
    OpenGate();
    Answer(Gate().Result());
    ASSERT_EQ(FlowState(), "settingscreen");
    screens.scenario().pressBack().runFrames(3).pressBack();  // the back button wants two
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_FALSE(screens.device().quitRequested()) << "the release that left the settings does not also quit";
    // A fresh press on the start screen does quit, which shows that the check above did not pass
    // merely because quitting was impossible.
    screens.scenario().runFrames(2).pressBack();
    EXPECT_TRUE(screens.device().quitRequested());
}

TEST_F(GameFlowTest, GateExitButtonKeepsTheStartScreen) {
    OpenGate();
    screens.tapOn("ParentLock/ExitButton");
    screens.scenario().runFrames(1);
    EXPECT_FALSE(Shown("ParentLock"));
    EXPECT_EQ(FlowState(), "startscreen");
    EXPECT_TRUE(Shown("StartScreen"));
}

TEST_F(GameFlowTest, SettingLinksOpenTheSupportSitePages) {
    OpenGate();
    Answer(Gate().Result());
    screens.tapOn("SettingScreen/Privacy Policy");
    screens.tapOn("SettingScreen/Support");
    // Comparing the whole vector checks the order of the taps too, and that each opened exactly
    // one link.
    EXPECT_EQ(screens.device().openedLinks,
              (std::vector<std::string>{"https://support.relicvale.example/privacypolicy.htm",
                                        "https://support.relicvale.example/support.htm"}));
}

TEST_F(GameFlowTest, BackKeyOnTheStartScreenQuits) {
    // One press is enough here, unlike in the settings.
    screens.scenario().pressBack();
    EXPECT_TRUE(screens.device().quitRequested());
}

}  // namespace
}  // namespace rv
