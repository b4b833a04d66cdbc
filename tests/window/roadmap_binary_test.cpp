// The real game under Xvfb, by scripted taps only: from the start screen to
// the road map, level 1 played to its repaired relic (Discovery and Dig by
// taps, the Clean stage rubbed piece by piece, the Repair stage by drags, the sponge and
// its button), the museum, back to the start screen and quit; then the game starts again and the map
// shows level 1 in colour, level 2 next and the car at level 1.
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
#include "tests/window/touch_script.h"

namespace fs = std::filesystem;

namespace {

using Point = rv::test::LayoutPoint;

// Where the authored content puts things (content/scenes/...).
const Point kStartButton{0, -190};
const Point kLevel1{-110, 40};         // the badge of level 1 while the map shows its left end
const Point kLevel1Picture{-110, 61};  // the relic's picture on it
// Relic 0's Clean stage: four pieces on the table, each rubbed with the
// brush, the awl and the air gun in turn (as in clean_binary_test.cpp).
const std::vector<Point> kCleanSlots{{-630, 40}, {-210, 40}, {210, 40}, {630, 40}};
constexpr Point kCleanHalf{150, 150};
constexpr float kCleanBrush = 50 * 0.9f;
// Relic 0's Discovery and Dig layouts (as in level_binary_test.cpp).
const std::vector<Point> kEntrances{{-420, 160}, {120, -80}, {620, 150}};
const std::vector<Point> kDiscoveryExtras{{-160, -320}, {420, -330}};
const std::vector<Point> kSlots{{-300, 180}, {120, 220}, {560, 160}, {-120, -190}, {300, -170}, {680, -260}};
const std::vector<Point> kDigExtras{{-560, 40}, {360, 30}};

std::string At(Point p) { return rv::test::ScriptAt(p); }

std::string RubTheCleanStage() {
    std::string out = "wait 700\n";  // the transition uncovers the table, the hand brings the brush
    for (int tool = 0; tool < 3; ++tool) {
        if (tool > 0) out += "wait 400\n";  // the tool flies off, the hand brings the next
        for (Point s : kCleanSlots) out += rv::test::ScriptRub(s, kCleanHalf, kCleanBrush);
    }
    return out;
}

std::string TapTimes(Point p, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += "tap " + At(p) + "\nwait 2\n";
    return out;
}

double Brightness(const eng::Texture& picture, Point centre, float half) {
    const auto px = [&](float cx) { return static_cast<int>((960 + cx) / 1920 * picture.width()); };
    const auto py = [&](float cy) { return static_cast<int>((540 + cy) / 1080 * picture.height()); };
    double sum = 0;
    int count = 0;
    for (int y = py(centre.y - half); y < py(centre.y + half); ++y)
        for (int x = px(centre.x - half); x < px(centre.x + half); ++x) {
            const eng::Color32 c = picture.pixel(x, y);
            sum += c.r + c.g + c.b;
            ++count;
        }
    return count ? sum / (3.0 * count) : 0;
}

class RoadmapBinary : public rv::test::GameRunTest<> {
protected:
    RoadmapBinary() : GameRunTest("roadmap") {}
};

TEST_F(RoadmapBinary, ALevelRepairedOnTheMapStaysRepairedAfterARestart) {
    // The start button grows in; the start screen slides up to the map.
    std::string script = "wait 90\n" + TapTimes(kStartButton, 1) + "wait 300\n" + Screenshot("map_before.png");
    // Level 1: the car drives there, the transition covers the screen and
    // the guide takes its tool.
    script += TapTimes(kLevel1, 1) + "wait 720\n";
    for (Point e : kEntrances)
        for (Point offset : {Point{-70, 40}, Point{75, -35}}) script += TapTimes({e.x + offset.x, e.y + offset.y}, 6);
    for (Point e : kDiscoveryExtras) script += TapTimes(e, 6);
    for (Point e : kEntrances) script += TapTimes(e, 1);
    script += "wait 560\n";
    for (Point s : kSlots) script += TapTimes({s.x + 10, s.y - 5}, 6);
    for (Point s : kDigExtras) script += TapTimes(s, 6);
    for (Point s : kSlots) script += TapTimes(s, 6) + "wait 20\n";
    script += RubTheCleanStage() + "wait 720\n" +
              rv::test::ScriptBronzeCauldronRepair([](const char*) { return std::string(); });
    // The museum opens under the transition; the back key leaves it.
    script += "wait 720\n" + Screenshot("museum.png") + "back\nwait 10\nback\nwait 120\n" +
              Screenshot("start_again.png") + "quit\n";
    const std::string first = Run(script);
    EXPECT_NE(first.find("level 0: Repair"), std::string::npos) << first;
    EXPECT_NE(first.find("next level 1"), std::string::npos) << first;
    EXPECT_NE(first.find("next level 2"), std::string::npos) << first;
    EXPECT_TRUE(fs::exists(dir / "data" / "relic_vale_save.dat"));

    // Started again: the map behind the start screen, then the map itself.
    const std::string second =
        Run("wait 90\n" + TapTimes(kStartButton, 1) + "wait 300\n" + Screenshot("map_after.png") + "quit\n");
    EXPECT_NE(second.find("highest repaired level 1, next level 2"), std::string::npos) << second;
    EXPECT_EQ(second.find("highest repaired level 0"), std::string::npos) << second;
    // The car where it stood at the repair: within reach of level 1 (x 850 on the map).
    const std::size_t car = second.find("the car stands at x ");
    ASSERT_NE(car, std::string::npos) << second;
    EXPECT_NEAR(std::stoi(second.substr(car + 20)), 850, 10);

    auto before = Shot("map_before.png");
    auto after = Shot("map_after.png");
    ASSERT_TRUE(before && after);
    Keep("map_before.png");
    Keep("map_after.png");
    Keep("museum.png");
    // A black silhouette before, the relic's colours after.
    EXPECT_LT(Brightness(*before, kLevel1Picture, 40), 40);
    EXPECT_GT(Brightness(*after, kLevel1Picture, 40), 80);
}

}  // namespace
