/*
 * Checks the small text language that plays touches and the back key into a headless run. Text is
 * parsed into a flat list of steps, with short commands such as tap expanded at that point;
 * runHeadless then applies the steps frame by frame until the script, a frame count or the game
 * ends the run. Two components act as witnesses in the world: one writes down the input it sees
 * each frame, the other quits at a chosen frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/device_services.h"
#include "engine/app/headless_run.h"
#include "engine/app/input_script.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace {

using Kind = eng::ScriptStep::Kind;

// Writes down, per frame, what the touch list and back key said.
class TouchLog : public eng::Component {
public:
    // One entry per update, empty when there is no input, so an entry's position tells the frame
    // it belongs to.
    std::vector<std::string> frames;

protected:
    void update() override {
        std::string line;
        for (const eng::Touch& t : world().input().touches()) {
            // Indexed by the numeric value of the phase, so the order here must match the order of
            // the enum.
            static const char* phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
            // Positions are cut to whole pixels. The space after each touch is part of the entry,
            // and the expected strings include it.
            line += std::to_string(t.fingerId) + ":" + phases[static_cast<int>(t.phase)] + "@" +
                    std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) + " ";
        }
        if (world().input().backKeyDown()) line += "back";
        frames.push_back(line);
    }
};

class QuitAtFrame : public eng::Component {
public:
    int frame = 0;

protected:
    // Needs a device services system in the world, since quit() is called on the one found there.
    void update() override {
        if (world().time().frameCount() == frame) eng::DeviceServices::of(world())->quit();
    }
};

}  // namespace

TEST(InputScript, ReadsEveryCommandAndExpandsTapsAndBack) {
    const auto script = eng::parseInputScript(
        "# a comment\n"
        "wait 3\n"
        "down 1 100 50%   # half the screen height\n"
        "move 1 120.5 60\n"
        "up 1\n"
        "cancel 2\n"
        "\n"
        "tap 10 20\n"
        "back\n"
        "screenshot out/a.png\n"
        "quit\n");
    ASSERT_TRUE(script.ok()) << script.error;
    std::vector<Kind> kinds;
    for (const auto& s : script.steps) kinds.push_back(s.kind);
    // tap becomes down, wait, up, wait, and back expands in the same way, so a frame passes
    // between press and release. The nine commands thus give 15 steps, with the screenshot at
    // index 13.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Down, Kind::Move, Kind::Up, Kind::Cancel, Kind::Down, Kind::Wait,
                                        Kind::Up, Kind::Wait, Kind::BackDown, Kind::Wait, Kind::BackUp, Kind::Wait,
                                        Kind::Screenshot, Kind::Quit}));
    EXPECT_EQ(script.steps[0].frames, 3);
    EXPECT_EQ(script.steps[1].finger, 1);
    // A percentage is kept until the screen size is known: 50% of 1080 is 540. A plain number is
    // in pixels and does not depend on the size.
    EXPECT_FLOAT_EQ(script.steps[1].y.resolve(1080), 540);
    EXPECT_FLOAT_EQ(script.steps[2].x.resolve(1920), 120.5f);
    EXPECT_EQ(script.steps[13].file, "out/a.png");
    EXPECT_EQ(script.steps[2].line, 4);
}

TEST(InputScript, ABadLineRejectsTheWholeScriptAndNamesTheLine) {
    struct Case { const char* text; const char* fragment; };
    // 1e999 overflows a double and nan is not a usable position, though common number readers
    // accept the spelling of both; they must be refused. In the binary row the literal is split
    // after the 7f escape, because the E that follows is a hex digit and would join it. The last
    // two rows are picked out again by position below, so new cases belong above them.
    const Case cases[] = {
        {"wait\n", "line 1: wait"},
        {"wait -1\n", "wait"},
        {"wait 2 3\n", "wait"},
        {"down 0 10\n", "down expects"},
        {"down x 10 10\n", "down expects"},
        {"move 0 10 ten\n", "move expects"},
        {"tap 1e999 4\n", "tap expects"},
        {"down 0 nan 4\n", "down expects"},
        {"up\n", "up expects"},
        {"up -1\n", "up expects"},
        {"screenshot\n", "screenshot"},
        {"wait 1\nfly 3\n", "line 2: unknown command 'fly'"},
        {"wait 1\n\x7f" "ELF\x02\x01\x01\n", "line 2: not text"},
        {"wait 1\n\n\xff\xfe\xfd 1\n", "line 3: unknown command"},
    };
    for (const Case& c : cases) {
        const auto script = eng::parseInputScript(c.text);
        EXPECT_FALSE(script.ok()) << c.text;
        EXPECT_TRUE(script.steps.empty()) << c.text;
        EXPECT_NE(script.error.find(c.fragment), std::string::npos) << c.text << " -> " << script.error;
    }
    // Garbage is named by its line, never copied into the message.
    for (const Case& c : {cases[std::size(cases) - 2], cases[std::size(cases) - 1]}) {
        // 0x20 to 0x7e is printable ASCII, so neither the control bytes nor the high bytes of
        // these two scripts may turn up in the message.
        const std::string error = eng::parseInputScript(c.text).error;
        EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](unsigned char ch) { return ch >= 0x20 && ch < 0x7f; }))
            << error;
    }
    EXPECT_NE(eng::loadInputScript("/no/such/script.txt").error.find("cannot read"), std::string::npos);
    EXPECT_NE(eng::loadInputScript(::testing::TempDir()).error.find("is a folder"), std::string::npos);
}

TEST(InputScript, PlaysTouchesOnTheFramesItNames) {
    // On this 1000 by 500 screen, 10% and 50% resolve to the pixel (100, 250).
    eng::HeadlessApp app({.frameTime = 1.0f / 60, .screen = {1000, 500}, .randomSeed = 1});
    auto& log = app.world().createObject("Log").addComponent<TouchLog>();
    const auto script = eng::parseInputScript("wait 1\ndown 0 10% 50%\nwait 2\nmove 0 200 100\nwait 1\nup 0\nwait 1\nback\n");
    ASSERT_TRUE(script.ok());
    // A count of -1 sets no limit, so the script alone decides how long the run lasts.
    const auto result = eng::runHeadless(app, &script, -1);
    EXPECT_EQ(result.frames, 7);  // runs while the script has steps left
    // wait n puts the next step n frames later: down shows in frame 2, wait 2 leaves frame 3
    // stationary, and the move arrives in frame 4. The release in frame 5 keeps the last position.
    // back presses in frame 6 and releases in frame 7, which is why the last entry is empty.
    EXPECT_EQ(log.frames, (std::vector<std::string>{"", "0:began@100,250 ", "0:stationary@100,250 ", "0:moved@200,100 ",
                                                    "0:ended@200,100 ", "back", ""}));
}

TEST(InputScript, RunStopsAtQuitAtTheFrameCountOrWhenTheGameQuits) {
    {
        eng::HeadlessApp app;
        const auto script = eng::parseInputScript("wait 4\nquit\nwait 100\n");
        // quit ends the run after the first four frames, ahead of both the limit of 50 and the
        // long wait written after it.
        EXPECT_EQ(eng::runHeadless(app, &script, 50).frames, 4);
    }
    {
        eng::HeadlessApp app;
        const auto script = eng::parseInputScript("wait 2\n");
        EXPECT_EQ(eng::runHeadless(app, &script, 10).frames, 10);  // a count outlasts the script
    }
    {
        eng::HeadlessApp app;
        app.world().addSystem<eng::FixedDeviceServices>();
        app.world().createObject("Quitter").addComponent<QuitAtFrame>().frame = 3;
        // Without a script the run can end by the count of 100 or by the game, and quitByGame
        // tells the two apart.
        const auto result = eng::runHeadless(app, nullptr, 100);
        EXPECT_EQ(result.frames, 3);
        EXPECT_TRUE(result.quitByGame);
    }
}
