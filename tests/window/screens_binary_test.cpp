// Clicks through the first screens of the real game under Xvfb: the settings
// button opens the parental gate, a wrong digit closes it, the right one opens
// the settings screen, and back returns to the start screen. The screenshots
// are judged by the colours of a few regions, not by exact pixels.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"
#include "tests/window/game_run.h"

namespace fs = std::filesystem;

namespace {

// Where the controls sit, as shares of the screen (origin bottom-left), for
// the 1920x1080 layout of the authored screens.
constexpr const char* kSettingButton = "92.7% 87.0%";
constexpr const char* kSettingBackButton = "6.8% 88.0%";
using rv::test::GateDigitButton;

using Mean = rv::test::MeanColour;
using rv::test::MeanOf;

// A corner of the screen that every screen fills with its own backdrop, and a
// patch of the gate's panel left of its question.
Mean Corner(const eng::Texture& p) { return MeanOf(p, 0.02, 0.02, 0.08, 0.08); }
Mean PanelPatch(const eng::Texture& p) { return MeanOf(p, 0.14, 0.45, 0.20, 0.58); }

class ScreensBinary : public rv::test::GameRunTest<> {
protected:
    ScreensBinary() : GameRunTest("screens") {}
    // Runs the game in a window with the script; returns its log.
    std::string RunScript(const std::string& script, const std::string& window = "960x540") {
        auto options = rv::test::GameRunOptions::WithArguments("--seed 7 --verbose");
        options.window = window;
        return game.Run(script, options);
    }
    static std::vector<int> Answers(const std::string& log) { return rv::test::GateAnswers(log); }
};

TEST_F(ScreensBinary, StartGateWrongGateRightSettingsAndBack) {
    const std::string openGate = std::string("wait 40\ntap ") + kSettingButton + "\nwait 10\n";
    // The same --seed asks the same questions: learn them first, then answer them.
    const std::vector<int> first = Answers(RunScript(openGate + "quit\n"));
    ASSERT_EQ(first.size(), 1u);
    const int wrong = first[0] == 9 ? 1 : first[0] + 1;
    const std::string wrongAnswer = "tap " + GateDigitButton(wrong) + "\nwait 30\n";
    const std::vector<int> both = Answers(RunScript(openGate + wrongAnswer + openGate + "quit\n"));
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(both[0], first[0]);

    const std::string tapSetting = std::string("tap ") + kSettingButton + "\nwait 10\n";
    const std::string log =
        RunScript("wait 40\n" + Screenshot("start.png") + tapSetting + Screenshot("gate.png") + wrongAnswer +
                  Screenshot("closed.png") + tapSetting + "tap " + GateDigitButton(both[1]) + "\nwait 20\n" +
                  Screenshot("settings.png") + "tap " + kSettingBackButton + "\nwait 5\ntap " + kSettingBackButton +
                  "\nwait 20\n" + Screenshot("back.png") + "quit\n");
    EXPECT_EQ(Answers(log), both) << log;

    auto start = Shot("start.png");
    auto gate = Shot("gate.png");
    auto closed = Shot("closed.png");
    auto settings = Shot("settings.png");
    auto back = Shot("back.png");
    ASSERT_TRUE(start && gate && closed && settings && back);

    // The gate: its light panel over a dimmed start screen.
    EXPECT_GT(PanelPatch(*gate).brightness(), 225);
    EXPECT_GT(PanelPatch(*gate).distance(PanelPatch(*start)), 25);
    EXPECT_LT(Corner(*gate).brightness(), Corner(*start).brightness() - 40);
    // The settings screen: its own backdrop fills the corner.
    EXPECT_GT(Corner(*settings).distance(Corner(*start)), 20);
    EXPECT_GT(Corner(*settings).distance(Corner(*gate)), 20);
    // The wrong answer closed the gate; back from the settings reaches the start screen.
    EXPECT_LT(Corner(*closed).distance(Corner(*start)), 8);
    EXPECT_LT(PanelPatch(*closed).distance(PanelPatch(*start)), 15);
    EXPECT_LT(Corner(*back).distance(Corner(*start)), 8);
    EXPECT_LT(PanelPatch(*back).distance(PanelPatch(*start)), 15);
}

// How strongly each pixel of the gate's title differs from the panel behind
// it, for a screen whose canvas scale is `scale` (the title's rectangle is
// 1100 x 120 canvas units, 330 above the centre).
std::vector<std::vector<double>> TitleInk(const eng::Texture& p, double scale) {
    const double cx = p.width() / 2.0, cy = p.height() / 2.0 + 330 * scale;
    const int x0 = int(cx - 550 * scale), x1 = int(cx + 550 * scale), y0 = int(cy - 60 * scale), y1 = int(cy + 60 * scale);
    const eng::Color32 panel = p.pixel(x0, y0);
    std::vector<std::vector<double>> ink;
    for (int y = y0; y < y1; ++y) {
        auto& row = ink.emplace_back();
        for (int x = x0; x < x1; ++x) {
            const eng::Color32 c = p.pixel(x, y);
            row.push_back((std::abs(c.r - panel.r) + std::abs(c.g - panel.g) + std::abs(c.b - panel.b)) / 3.0);
        }
    }
    return ink;
}

// Averages every `factor` x `factor` square (fractional factors weigh the partly covered pixels).
std::vector<std::vector<double>> Shrunk(const std::vector<std::vector<double>>& image, double factor) {
    const int h = int(image.size() / factor), w = int(image[0].size() / factor);
    std::vector<std::vector<double>> out(h, std::vector<double>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0, area = 0;
            for (int sy = int(y * factor); sy < std::min<int>(image.size(), int((y + 1) * factor) + 1); ++sy)
                for (int sx = int(x * factor); sx < std::min<int>(image[0].size(), int((x + 1) * factor) + 1); ++sx) {
                    const double wy = std::min((y + 1) * factor, sy + 1.0) - std::max(y * factor, double(sy));
                    const double wx = std::min((x + 1) * factor, sx + 1.0) - std::max(x * factor, double(sx));
                    if (wy > 0 && wx > 0) sum += image[sy][sx] * wx * wy, area += wx * wy;
                }
            out[y][x] = area > 0 ? sum / area : 0;
        }
    return out;
}

// The mean difference of two ink pictures at their best alignment (within two pixels).
double InkDifference(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    double best = 1e9;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            double sum = 0;
            int count = 0;
            for (int y = 4; y + 4 < int(b.size()); ++y)
                for (int x = 4; x + 4 < int(b[0].size()); ++x)
                    if (y + dy >= 0 && y + dy < int(a.size()) && x + dx >= 0 && x + dx < int(a[0].size()))
                        sum += std::abs(a[y + dy][x + dx] - b[y][x]), ++count;
            if (count > 0) best = std::min(best, sum / count);
        }
    return best;
}

}  // namespace

// The gate's title at the default window size is the full-size title, only
// smaller: no broken strokes or doubled rows. (Text drawn at half-pixel
// offsets with nearest sampling measured 4.0 here; whole-pixel text 2.9.)
TEST_F(ScreensBinary, GateTitleAt1280x720LooksLikeTheFullSizeOneScaledDown) {
    const std::string openGate = std::string("wait 40\ntap ") + kSettingButton + "\nwait 20\n";
    RunScript(openGate + Screenshot("small.png") + "quit\n", "1280x720");
    RunScript(openGate + Screenshot("full.png") + "quit\n", "1920x1080");
    auto small = Shot("small.png");
    auto full = Shot("full.png");
    ASSERT_TRUE(small && full);
    const auto smallInk = TitleInk(*small, 1280.0 / 1920.0);
    const auto fullInk = TitleInk(*full, 1.0);
    double inked = 0;
    for (const auto& row : smallInk) for (double v : row) inked += v > 60;
    EXPECT_GT(inked, 2000) << "the title is there";
    EXPECT_LT(InkDifference(smallInk, Shrunk(fullInk, 1.5)), 3.5);
}
