// Plays both authored relics in the real game under Xvfb, opened with
// --level, by scripted taps only: every barrier of the Discovery stage six
// times, every entrance, then every barrier and every dig slot of the Dig
// stage, into the Clean stage. The log tells the stages; the screenshots are
// judged by the colours of a corner that each stage fills with its backdrop.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"
#include "tests/window/game_run.h"

namespace fs = std::filesystem;

namespace {


struct Point {
    float x, y;  // canvas units from the centre of the 1920x1080 layout
};

// Where the authored templates put things (content/scenes/relics/*).
struct RelicLayout {
    int id;
    std::vector<Point> entrances, discoveryExtras, slots, digExtras;
    int landscapeBlue;  // the landscape corner: sand (low blue) or snow (high blue)
};

const RelicLayout kRelics[] = {
    {0, {{-420, 160}, {120, -80}, {620, 150}}, {{-160, -320}, {420, -330}},
     {{-300, 180}, {120, 220}, {560, 160}, {-120, -190}, {300, -170}, {680, -260}}, {{-560, 40}, {360, 30}}, 0},
    {1, {{-380, 40}, {180, 180}, {640, -120}}, {{-40, -300}, {330, -260}},
     {{-260, 150}, {220, 230}, {620, 120}, {-60, -220}, {420, -220}}, {{-520, -20}, {120, 10}}, 1},
};

std::string At(Point p) {
    std::ostringstream out;
    out << (960 + p.x) / 1920 * 100 << "% " << (540 + p.y) / 1080 * 100 << "%";
    return out.str();
}

std::string TapTimes(Point p, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += "tap " + At(p) + "\nwait 2\n";
    return out;
}

using Mean = rv::test::MeanColour;
using rv::test::MeanOf;

// The lower right corner: no guide, no button, only the stage's backdrop.
Mean Corner(const eng::Texture& p) { return MeanOf(p, 0.90, 0.02, 0.98, 0.08); }

class LevelBinary : public rv::test::GameRunTest<::testing::TestWithParam<RelicLayout>> {
protected:
    LevelBinary() : GameRunTest("level") {}
    std::string Run(const std::string& script, int level) {
        return game.Run(script, rv::test::GameRunOptions::WithArguments("--level " + std::to_string(level)));
    }
};

TEST_P(LevelBinary, PlaysDiscoveryAndDigIntoTheCleanStage) {
    const RelicLayout& relic = GetParam();
    // The car transition (20 frames in, 5 s, 20 frames out) and the guide taking its tool.
    std::string script = "wait 520\n" + Screenshot("discovery.png");
    for (Point e : relic.entrances)
        for (Point offset : {Point{-70, 40}, Point{75, -35}}) script += TapTimes({e.x + offset.x, e.y + offset.y}, 6);
    for (Point e : relic.entrances) script += TapTimes(e, 1);
    script += "wait 560\n" + Screenshot("dig.png");
    for (Point s : relic.slots) script += TapTimes({s.x + 10, s.y - 5}, 6);
    for (Point s : relic.digExtras) script += TapTimes(s, 6);
    for (Point s : relic.slots) script += TapTimes(s, 6) + "wait 20\n";
    script += "wait 720\n" + Screenshot("clean.png") + "quit\n";

    const std::string log = Run(script, relic.id);
    EXPECT_NE(log.find("level " + std::to_string(relic.id) + ": Discovery"), std::string::npos) << log;
    EXPECT_NE(log.find("level " + std::to_string(relic.id) + ": Dig"), std::string::npos) << log;
    EXPECT_NE(log.find("level " + std::to_string(relic.id) + ": Clean"), std::string::npos) << log;

    auto discovery = Shot("discovery.png");
    auto dig = Shot("dig.png");
    auto clean = Shot("clean.png");
    ASSERT_TRUE(discovery && dig && clean);
    // Sand has far less blue than red; snow and ice are blue.
    const Mean landscape = Corner(*discovery);
    if (relic.landscapeBlue) EXPECT_GE(landscape.b, landscape.r) << "snow field";
    else EXPECT_LT(landscape.b + 40, landscape.r) << "desert";
    // The dig ground is darker than the landscape above it.
    EXPECT_LT(Corner(*dig).r + Corner(*dig).g, landscape.r + landscape.g);
    // The Clean stage's work table: warm wood, far more red than blue.
    const Mean backdrop = Corner(*clean);
    EXPECT_GT(backdrop.r, backdrop.b + 60);
}

INSTANTIATE_TEST_SUITE_P(TwoRelics, LevelBinary, ::testing::ValuesIn(kRelics),
                         [](const auto& info) { return "Relic" + std::to_string(info.param.id); });

TEST(LevelOption, AnUnknownLevelSaysTheValidRange) {
    const std::string command = rv::test::GameBinary().string() + " --headless --level 12 > /tmp/rv-level-option.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    std::ifstream in("/tmp/rv-level-option.txt");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("the levels are 0 to 11"), std::string::npos) << text;
    std::remove("/tmp/rv-level-option.txt");
}

}  // namespace
