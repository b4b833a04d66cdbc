// Plays the Clean stage of each category in the real game under Xvfb,
// opened with --level N --stage clean, by scripted touches only: every piece
// rubbed all over with every tool, the tweezers tapped, the potion poured
// into the washer and its green button pressed, into the Repair stage. The
// log tells the stages; the screenshots show a half-rubbed and a clean piece.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

std::string At(Point p) { return rv::test::ScriptAt(p); }
std::string Rub(Point centre, Point half, float brush, bool stopHalfway = false) {
    return rv::test::ScriptRub(centre, half, brush, stopHalfway);
}

std::string Tap(Point p) { return "tap " + At(p) + "\nwait 3\n"; }

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The mean colour around a canvas point.
Mean MeanAround(const eng::Texture& picture, Point p, float half) {
    Mean mean;
    int count = 0;
    const float sx = picture.width() / 1920.0f, sy = picture.height() / 1080.0f;
    for (int y = static_cast<int>((540 + p.y - half) * sy); y < static_cast<int>((540 + p.y + half) * sy); ++y)
        for (int x = static_cast<int>((960 + p.x - half) * sx); x < static_cast<int>((960 + p.x + half) * sx); ++x) {
            const eng::Color32 c = picture.pixel(x, y);
            mean.r += c.r, mean.g += c.g, mean.b += c.b;
            ++count;
        }
    if (count > 0) mean.r /= count, mean.g /= count, mean.b /= count;
    return mean;
}

// Pixels in a box around a canvas point that `keep` accepts, as a share of the box.
template <class Keep>
double ShareAround(const eng::Texture& picture, Point p, Point half, Keep keep) {
    int count = 0, kept = 0;
    const float sx = picture.width() / 1920.0f, sy = picture.height() / 1080.0f;
    for (int y = static_cast<int>((540 + p.y - half.y) * sy); y < static_cast<int>((540 + p.y + half.y) * sy); ++y)
        for (int x = static_cast<int>((960 + p.x - half.x) * sx); x < static_cast<int>((960 + p.x + half.x) * sx); ++x) {
            ++count;
            if (keep(x, y)) ++kept;
        }
    return count > 0 ? static_cast<double>(kept) / count : 0;
}

// The share of a box whose pixels changed visibly between two screenshots.
double ChangedShare(const eng::Texture& a, const eng::Texture& b, Point p, Point half) {
    return ShareAround(a, p, half, [&](int x, int y) {
        const eng::Color32 c = a.pixel(x, y), d = b.pixel(x, y);
        return std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b) > 60;
    });
}

class CleanBinary : public rv::test::GameRunTest<> {
protected:
    CleanBinary() : GameRunTest("clean") {}
    std::string Run(const std::string& script, int level) {
        return game.Run(script, rv::test::GameRunOptions::WithArguments("--level " + std::to_string(level) + " --stage clean"));
    }
    void ExpectStages(const std::string& log, int level) {
        EXPECT_NE(log.find("level " + std::to_string(level) + ": Clean"), std::string::npos) << log;
        EXPECT_NE(log.find("level " + std::to_string(level) + ": Repair"), std::string::npos) << log;
        EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    }
};

// Waits are frames, and the window runs on real time at whatever rate it
// draws: these are long enough for the fastest rate seen (about 200 frames
// a second). The transition uncovers the screen and the hand brings the
// first tool; later, the tool flies off and the hand brings the next.
constexpr const char* kUntilPlayable = "wait 700\n";
constexpr const char* kUntilNextTool = "wait 400\n";

TEST_F(CleanBinary, BronzeCauldronBrushAwlAndAirGun) {
    const Point slots[] = {{-630, 40}, {-210, 40}, {210, 40}, {630, 40}};
    const Point half{150, 150};
    const float brush = 50 * 0.9f;
    std::string script = kUntilPlayable + Screenshot("start.png");
    for (int tool = 0; tool < 3; ++tool) {
        if (tool > 0) script += kUntilNextTool;
        for (Point s : slots) {
            if (tool == 1 && s.x == slots[0].x)
                script += Screenshot("before.png") + Rub(s, half, brush, true) + "wait 2\n" + Screenshot("half.png") +
                          "up 0\nwait 2\n";
            script += Rub(s, half, brush);
        }
    }
    // Shot at once: the stage waits 3 s on the clean pieces before it moves on.
    script += "wait 30\n" + Screenshot("clean.png");
    script += "wait 1500\nquit\n";
    const std::string log = Run(script, 0);
    ExpectStages(log, 0);
    auto start = Shot("start.png"), before = Shot("before.png"), half50 = Shot("half.png"), clean = Shot("clean.png");
    ASSERT_TRUE(start && before && half50 && clean);
    // The rubbed rows (the lower half) have lost their layer; the top keeps
    // it. Compared with the frame just before that stroke, since how much
    // the earlier tools took off depends on how fast the window ran.
    const Point lower{slots[0].x, slots[0].y - 80}, upper{slots[0].x, slots[0].y + 100};
    const double rubbed = ChangedShare(*half50, *before, lower, {130, 60});
    EXPECT_GT(rubbed, 0.08);
    EXPECT_LT(ChangedShare(*half50, *before, upper, {130, 30}), rubbed / 3);
    // The clean bronze is green; none of the dirt was.
    for (Point s : slots) {
        const auto green = [](const eng::Texture& p) {
            return [&p](int x, int y) { const eng::Color32 c = p.pixel(x, y); return c.g > c.r + 25 && c.g > c.b; };
        };
        EXPECT_GT(ShareAround(*clean, s, {140, 140}, green(*clean)), 0.1) << "piece at " << s.x;
        EXPECT_LT(ShareAround(*start, s, {140, 140}, green(*start)), 0.01) << "piece at " << s.x;
    }
}

TEST_F(CleanBinary, LacquerBoxCupBrushWasherAndPotion) {
    const Point slots[] = {{260, 130}, {680, 130}, {250, -230}};
    const Point half{170, 110};
    const float brush = 50 * 0.55f;
    const Point water{-520, -209}, greenButton{-313, 106};
    std::string script = kUntilPlayable + Screenshot("start.png");
    for (int tool = 0; tool < 2; ++tool) {
        if (tool > 0) script += kUntilNextTool;
        for (Point s : slots) {
            if (tool == 0 && s.x == slots[0].x)
                script += Rub(s, half, brush, true) + "wait 2\n" + Screenshot("half.png") + "up 0\nwait 2\n";
            script += Rub(s, half, brush);
        }
    }
    // The pieces fly into the washer and the water rises (over 7 s); then the
    // potion comes to the finger already held over the water, and pours.
    script += "wait 500\ndown 0 " + At(water) + "\nwait 2200\nup 0\nwait 20\n" + Screenshot("clean.png");
    script += "wait 60\n" + Tap(greenButton) + Tap(greenButton) + "wait 1500\nquit\n";
    const std::string log = Run(script, 1);
    ExpectStages(log, 1);
    auto start = Shot("start.png"), half50 = Shot("half.png"), clean = Shot("clean.png");
    ASSERT_TRUE(start && half50 && clean);
    EXPECT_GT(ChangedShare(*half50, *start, {slots[0].x, slots[0].y - 60}, {150, 40}), 0.05) << "the rubbed half";
    const Mean drumBefore = MeanAround(*start, {water.x + 150, water.y - 100}, 30);
    const Mean drumAfter = MeanAround(*clean, {water.x + 150, water.y - 100}, 30);
    EXPECT_GT(drumBefore.b, drumBefore.r) << "an empty drum is pale blue";
    EXPECT_GT(drumAfter.r, drumAfter.g + 40) << "the potion turned the water pink";
}

TEST_F(CleanBinary, LandscapeScrollCupThenTweezers) {
    const Point slots[] = {{-580, 40}, {0, 40}, {580, 40}};
    const Point half{240, 150};
    const float brush = 50 * 0.8f;
    std::string script = kUntilPlayable + Screenshot("start.png");
    for (Point s : slots) {
        if (s.x == slots[0].x) script += Rub(s, half, brush, true) + "wait 2\n" + Screenshot("half.png") + "up 0\nwait 2\n";
        script += Rub(s, half, brush);
    }
    script += kUntilNextTool;
    for (Point s : slots) script += Tap(s) + Tap(s) + Tap(s);
    script += "wait 40\n" + Screenshot("clean.png") + "wait 1500\nquit\n";
    const std::string log = Run(script, 2);
    ExpectStages(log, 2);
    auto start = Shot("start.png"), half50 = Shot("half.png"), clean = Shot("clean.png");
    ASSERT_TRUE(start && half50 && clean);
    EXPECT_GT(ChangedShare(*half50, *start, {slots[0].x, slots[0].y - 80}, {180, 50}), 0.1) << "the rubbed half";
    for (Point s : slots) EXPECT_GT(ChangedShare(*clean, *start, s, {180, 100}), 0.3) << "piece at " << s.x;
}

}  // namespace
