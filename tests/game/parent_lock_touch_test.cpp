// The gate under touches a child really makes: palms, quick double taps,
// the close button and a digit at once. One answer per question.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/app/parent_lock.h"
#include "game/app/shell/ui_manager.h"
#include "tests/game/screens_world.h"

namespace rv {
namespace {

// What a finger lands on, resolved against the question on screen.
enum class Target { Right, Wrong, OtherWrong, Exit };

struct Tap {
    int frame;  // down in this frame, up in the next
    Target target;
};

struct TouchCase {
    const char* name;
    std::vector<Tap> taps;
    bool passes;  // whether the correct-answer callback runs
};

void PrintTo(const TouchCase& c, std::ostream* out) { *out << c.name; }

class GateTouches : public ::testing::TestWithParam<TouchCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(screens.loaded()) << screens.error();
        screens.scenario().runFrames(1);
        lock = UIManager::Instance()->Controller<ParentLock>("ParentLock");
        ASSERT_NE(lock, nullptr);
        lock->SetAnswerCorrectlyCallback(Function<>::Of([this] { ++correct; }));
        lock->SetWrongAnswerCallback(Function<>::Of([this] { ++wrong; }));
        lock->Ready();
        screens.scenario().runFrames(1);
        ASSERT_EQ(lock->Stage(), ParentLock::EStage::Wait);
    }

    std::string PathOf(Target target) const {
        const int right = lock->Result();
        switch (target) {
            case Target::Right: return Digit(right);
            case Target::Wrong: return Digit(right == 9 ? 1 : right + 1);
            case Target::OtherWrong: return Digit(right <= 2 ? 9 : right - 1);
            case Target::Exit: return "ParentLock/ExitButton";
        }
        return {};
    }
    static std::string Digit(int d) { return "ParentLock/Digits/Digit" + std::to_string(d); }

    // Every tap: finger down in its frame, up in the next; fingers in the
    // order listed, which is the touch list's order.
    void Play(const std::vector<Tap>& taps) {
        std::vector<eng::Vec2> points;
        for (const Tap& tap : taps) points.push_back(screens.scenario().screenPointOf(screens.ui(PathOf(tap.target))));
        int last = 0;
        for (const Tap& tap : taps) last = std::max(last, tap.frame + 1);
        for (int frame = 0; frame <= last + 2; ++frame) {
            for (std::size_t i = 0; i < taps.size(); ++i) {
                if (taps[i].frame + 1 == frame) screens.scenario().input().fingerUp(static_cast<int>(i));
                if (taps[i].frame == frame) screens.scenario().input().fingerDown(static_cast<int>(i), points[i]);
            }
            screens.scenario().runFrames(1);
        }
    }

    test::ScreensWorld screens;
    ParentLock* lock = nullptr;
    int correct = 0;
    int wrong = 0;
};

TEST_P(GateTouches, OnlyTheFirstAnswerCounts) {
    const TouchCase& c = GetParam();
    Play(c.taps);
    EXPECT_EQ(correct, c.passes ? 1 : 0);
    EXPECT_LE(wrong, 1) << "the wrong-answer callback runs at most once";
    EXPECT_FALSE(UIManager::Instance()->IsActive("ParentLock")) << "the gate closed";
    EXPECT_EQ(lock->Stage(), ParentLock::EStage::Unknown);
}

// A palm: the right digit among all nine, not first in the touch list.
std::vector<Tap> Palm(bool rightFirst) {
    std::vector<Tap> taps;
    if (rightFirst) taps.push_back({0, Target::Right});
    taps.push_back({0, Target::Wrong});
    taps.push_back({0, Target::OtherWrong});
    if (!rightFirst) taps.push_back({0, Target::Right});
    return taps;
}

INSTANTIATE_TEST_SUITE_P(
    Gate, GateTouches,
    ::testing::Values(TouchCase{"PalmWrongFirst", Palm(false), false}, TouchCase{"PalmRightFirst", Palm(true), true},
                      TouchCase{"WrongThenRightSameFrame", {{0, Target::Wrong}, {0, Target::Right}}, false},
                      TouchCase{"WrongThenRightNextFrame", {{0, Target::Wrong}, {1, Target::Right}}, false},
                      TouchCase{"WrongThenRightTwoFramesLater", {{0, Target::Wrong}, {2, Target::Right}}, false},
                      TouchCase{"CloseAndRightSameFrame", {{0, Target::Exit}, {0, Target::Right}}, false},
                      TouchCase{"CloseThenRightNextFrame", {{0, Target::Exit}, {1, Target::Right}}, false},
                      TouchCase{"RightThenWrongSameFrame", {{0, Target::Right}, {0, Target::Wrong}}, true},
                      TouchCase{"RightTwiceSameFrame", {{0, Target::Right}, {0, Target::Right}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTouches, AllNineDigitsInOneFramePassOnlyWhenTheFirstIsRight) {
    std::vector<eng::Vec2> points;
    for (int d = 1; d <= 9; ++d) points.push_back(screens.scenario().screenPointOf(screens.ui(Digit(d))));
    for (int i = 0; i < 9; ++i) screens.scenario().input().fingerDown(i, points[static_cast<std::size_t>(i)]);
    const bool firstIsRight = lock->Result() == 1;
    screens.scenario().runFrames(1);
    for (int i = 0; i < 9; ++i) screens.scenario().input().fingerUp(i);
    screens.scenario().runFrames(3);
    EXPECT_EQ(correct, firstIsRight ? 1 : 0);
    EXPECT_EQ(wrong, firstIsRight ? 0 : 1);
}

TEST_F(GateTouches, AnsweringDisablesEveryButtonUntilTheNextQuestion) {
    Play({{0, Target::Wrong}});
    for (int d = 1; d <= 9; ++d) EXPECT_FALSE(screens.ui(Digit(d)).component<eng::Button>()->interactable) << d;
    EXPECT_FALSE(screens.ui("ParentLock/ExitButton").component<eng::Button>()->interactable);
    lock->SetAnswerCorrectlyCallback(Function<>::Of([this] { ++correct; }));
    lock->Ready();
    screens.scenario().runFrames(1);
    for (int d = 1; d <= 9; ++d) EXPECT_TRUE(screens.ui(Digit(d)).component<eng::Button>()->interactable) << d;
    Play({{0, Target::Right}});
    EXPECT_EQ(correct, 1) << "the next question can be answered";
}

// Many gate sessions through the real start screen with random fingers on
// the digits and the close button: the settings screen opens exactly when
// the first answer that reached a button was the right digit.
TEST(GateProperty, SettingsOpenOnlyAfterARightFirstAnswer) {
    test::ScreensWorld screens;
    ASSERT_TRUE(screens.loaded()) << screens.error();
    eng::test::Scenario& s = screens.scenario();
    s.runFrames(1);
    s.runSeconds(1.0f);  // the start screen's entrance
    UIManager& ui = *UIManager::Instance();
    ParentLock& lock = *ui.Controller<ParentLock>("ParentLock");

    // Which button a click reached first in this session (-1 none, 0 close).
    int firstClick = -2;
    std::vector<std::string> targets{"ParentLock/ExitButton"};
    for (int d = 1; d <= 9; ++d) targets.push_back("ParentLock/Digits/Digit" + std::to_string(d));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const int id = static_cast<int>(i);
        screens.ui(targets[i]).component<eng::Button>()->addClickAction([&firstClick, id] {
            if (firstClick == -1) firstClick = id;
        });
    }
    std::vector<eng::Vec2> points;
    for (const std::string& t : targets) points.push_back(s.screenPointOf(screens.ui(t)));

    std::mt19937 random(20261224);
    int passed = 0, refused = 0;
    for (int session = 0; session < 150; ++session) {
        s.tapOn(screens.ui("StartScreen/SettingButton"));
        s.runFrames(1);
        ASSERT_TRUE(ui.IsActive("ParentLock")) << "session " << session;
        const int right = lock.Result();
        firstClick = -1;
        bool settingsSeen = false;
        // Up to ten fingers, each down for 0-2 frames, landing over 6 frames.
        struct Finger {
            int down, up;
            std::size_t target;
        };
        std::vector<Finger> fingers;
        const int count = std::uniform_int_distribution<int>(1, 10)(random);
        for (int f = 0; f < count; ++f) {
            const int down = std::uniform_int_distribution<int>(0, 5)(random);
            fingers.push_back({down, down + 1 + std::uniform_int_distribution<int>(0, 2)(random),
                               std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)});
        }
        // Fingers land only while the gate is up: once it closes, the same
        // spots are the start screen's buttons.
        std::vector<bool> landed(fingers.size(), false);
        for (int frame = 0; frame < 12; ++frame) {
            for (std::size_t f = 0; f < fingers.size(); ++f) {
                if (fingers[f].up == frame && landed[f]) s.input().fingerUp(static_cast<int>(f));
                if (fingers[f].down == frame && ui.IsActive("ParentLock")) {
                    s.input().fingerDown(static_cast<int>(f), points[fingers[f].target]);
                    landed[f] = true;
                }
            }
            s.runFrames(1);
            settingsSeen = settingsSeen || ui.IsActive("SettingScreen");
        }
        const bool firstWasRight = firstClick == right;
        ASSERT_EQ(settingsSeen, firstWasRight) << "session " << session << ": first button " << firstClick
                                               << ", answer " << right;
        if (firstClick <= 0) {
            // Nothing decided (or the close button): the gate may still be open.
            if (ui.IsActive("ParentLock")) {
                s.tapOn(screens.ui("ParentLock/ExitButton"));
                s.runFrames(2);
            }
        }
        if (settingsSeen) {
            ++passed;
            s.pressBack().runFrames(3).pressBack();  // the back button wants two
            ASSERT_TRUE(ui.IsActive("StartScreen")) << "session " << session;
        } else if (firstClick > 0) {
            ++refused;
        }
        ASSERT_FALSE(ui.IsActive("ParentLock")) << "session " << session;
        s.runSeconds(1.0f);
    }
    EXPECT_GT(passed, 5) << "the property must see right answers too";
    EXPECT_GT(refused, 50);
}

}  // namespace
}  // namespace rv
