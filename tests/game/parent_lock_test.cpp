#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/parent_lock.h"
#include "game/app/setting_screen.h"
#include "game/app/shell/ui_manager.h"
#include "tests/game/screens_world.h"

namespace rv {
namespace {

using Stage = ParentLock::EStage;

TEST(ParentLockQuestion, FiveHundredQuestionsStayWithinSingleDigits) {
    eng::World world;
    world.random().setSeed(7);
    int additions = 0, subtractions = 0;
    for (int i = 0; i < 500; ++i) {
        const ParentLock::Question q = ParentLock::Generate(world);
        ASSERT_GE(q.result, 1);
        ASSERT_LE(q.result, 9);
        if (q.arithmetic == ParentLock::EArithmetic::Subtraction) {
            ++subtractions;
            EXPECT_TRUE(q.a >= 2 && q.a <= 9 && q.b >= 1 && q.b < q.a) << q.a << " - " << q.b;
            EXPECT_EQ(q.result, q.a - q.b);
        } else {
            ASSERT_EQ(q.arithmetic, ParentLock::EArithmetic::Addition);
            ++additions;
            EXPECT_TRUE(q.a >= 1 && q.a <= 8 && q.b >= 1 && q.a + q.b <= 9) << q.a << " + " << q.b;
            EXPECT_EQ(q.result, q.a + q.b);
        }
    }
    EXPECT_GT(additions, 150);
    EXPECT_GT(subtractions, 150);
}

// The gate on its own: opened by the test, not by the settings button.
class ParentLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screens.loaded()) << screens.error();
        screens.scenario().runFrames(1);  // the entry component starts the game
        lock = UIManager::Instance()->Controller<ParentLock>("ParentLock");
        ASSERT_NE(lock, nullptr);
        lock->SetAnswerCorrectlyCallback(Function<>::Of([this] { ++correct; }));
        lock->SetWrongAnswerCallback(Function<>::Of([this] { ++wrong; }));
    }

    bool Shown() const { return UIManager::Instance()->IsActive("ParentLock"); }

    void Open() {
        lock->Ready();
        screens.scenario().runFrames(1);
        ASSERT_EQ(lock->Stage(), Stage::Wait);
        ASSERT_TRUE(Shown());
    }

    void TapDigit(int digit) { screens.tapOn("ParentLock/Digits/Digit" + std::to_string(digit)); }
    int WrongDigit() const { return lock->Result() == 9 ? 1 : lock->Result() + 1; }

    test::ScreensWorld screens;
    ParentLock* lock = nullptr;
    int correct = 0;
    int wrong = 0;
};

TEST_F(ParentLockTest, ShowsTheQuestionAsPictures) {
    Open();
    auto spriteOf = [&](const char* path) { return screens.ui(path).component<eng::Image>()->sprite->name(); };
    const std::string left = spriteOf("ParentLock/Question/LParam");
    const std::string sign = spriteOf("ParentLock/Question/Operation");
    const std::string right = spriteOf("ParentLock/Question/RParam");
    const int a = left.back() - '0', b = right.back() - '0';
    ASSERT_TRUE(sign == "screens/sign_plus" || sign == "screens/sign_minus") << sign;
    EXPECT_EQ(sign == "screens/sign_plus" ? a + b : a - b, lock->Result());
    EXPECT_EQ(spriteOf("ParentLock/Digits/Digit4/Text"), "screens/digit_4");
}

TEST_F(ParentLockTest, RightDigitCallsBackOnceClosesAndTheNextOpeningAsksAgain) {
    EXPECT_FALSE(Shown());
    lock->Confirm(3);  // no question yet: ignored
    Open();
    TapDigit(lock->Result());
    EXPECT_EQ(correct, 1);
    EXPECT_EQ(wrong, 0);
    screens.scenario().runFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(lock->Stage(), Stage::Unknown);
    EXPECT_EQ(lock->Result(), -1);

    Open();  // a new question; the used callback is gone
    EXPECT_NE(lock->Result(), -1);
    TapDigit(lock->Result());
    EXPECT_EQ(correct, 1);
}

TEST_F(ParentLockTest, WrongDigitShakesClosesAndDropsBothCallbacks) {
    Open();
    eng::SceneObject& gate = screens.ui("ParentLock");
    const eng::Vec3 rest = gate.transform().localPosition();
    TapDigit(WrongDigit());
    EXPECT_EQ(wrong, 1);
    // Taps are dispatched before the screens' update, so the tap's own frame
    // already takes the gate from Wrong to Exit; it closes in the next one.
    EXPECT_EQ(lock->Stage(), Stage::Exit);
    EXPECT_TRUE(Shown());
    screens.scenario().runFrames(1);
    EXPECT_FALSE(Shown());

    // The shake moved the gate by a few canvas units and put it back.
    screens.scenario().runSeconds(0.6f);
    EXPECT_NEAR(gate.transform().localPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(gate.transform().localPosition().y, rest.y, 1e-3f);

    Open();
    TapDigit(lock->Result());
    EXPECT_EQ(correct, 0) << "a wrong answer drops the correct-answer callback too";
}

TEST_F(ParentLockTest, ShakeStaysSmallWhileItRuns) {
    Open();
    eng::SceneObject& gate = screens.ui("ParentLock");
    const eng::Vec3 rest = gate.transform().localPosition();
    TapDigit(WrongDigit());
    float furthest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        screens.scenario().runFrames(1);
        const eng::Vec3 p = gate.transform().localPosition();
        furthest = std::max({furthest, std::abs(p.x - rest.x), std::abs(p.y - rest.y)});
    }
    EXPECT_GT(furthest, 0.5f);
    EXPECT_LE(furthest, ParentLock::SHAKE_STRENGTH + 1e-3f);
}

TEST_F(ParentLockTest, ExitButtonClosesWithoutCallbacksAndReadyWhileOpenChangesNothing) {
    Open();
    const int asked = lock->Result();
    lock->Ready();
    screens.scenario().runFrames(1);
    EXPECT_EQ(lock->Stage(), Stage::Wait);
    EXPECT_EQ(lock->Result(), asked);

    screens.tapOn("ParentLock/ExitButton");
    screens.scenario().runFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(correct + wrong, 0);
    lock->Confirm(asked);  // after closing: ignored
    EXPECT_EQ(correct, 0);
}

// Texts and pictures that follow the device language.
struct LanguageCase {
    const char* language;
    const char* title;  // the start screen's title picture
    const char* gateTitle;
    const char* privacy;
    const char* support;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

class ScreensByLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ScreensByLanguage, TitleGateAndSettingLabels) {
    const LanguageCase& c = GetParam();
    test::ScreensWorld screens({.language = c.language});
    ASSERT_TRUE(screens.loaded()) << screens.error();
    screens.scenario().runFrames(1);
    EXPECT_EQ(screens.ui("StartScreen/Title").component<eng::Image>()->sprite->name(), c.title);
    EXPECT_EQ(screens.ui("ParentLock/Title").component<eng::Text>()->text, c.gateTitle);
    EXPECT_EQ(screens.ui("SettingScreen/Privacy Policy/Label").component<eng::Text>()->text, c.privacy);
    EXPECT_EQ(screens.ui("SettingScreen/Support/Label").component<eng::Text>()->text, c.support);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScreensByLanguage,
    ::testing::Values(LanguageCase{"German", "screens/title_german", "PARENTAL CONTROL", "Privacy Policy", "Support"},
                      LanguageCase{"Spanish", "screens/title_span", "PARENTAL CONTROL", "Privacy Policy", "Support"},
                      LanguageCase{"Japanese", "screens/title_en", "PARENTAL CONTROL", "Privacy Policy", "Support"},
                      LanguageCase{"ChineseSimplified", "screens/title_cn", "家长控制", "隐私策略", "支持"},
                      LanguageCase{"ChineseTraditional", "screens/title_cnt", "家長控制", "隐私策略", "支持"},
                      LanguageCase{"zh_TW", "screens/title_cnt", "家長控制", "隐私策略", "支持"}),
    [](const auto& info) {
        std::string name = info.param.language;
        std::erase(name, '_');
        return name;
    });

}  // namespace
}  // namespace rv
