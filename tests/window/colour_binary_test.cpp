// The real game under Xvfb, by scripted touches: with three relics
// repaired, the museum opens from the map, the room is dragged to its easel,
// the cauldron is dropped on it and the colouring game opens; a red swatch
// and a rub paint the picture. After a restart the cauldron, dropped on the
// easel again, shows the same painting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/texture.h"
#include "tests/window/game_run.h"
#include "tests/window/touch_script.h"

namespace fs = std::filesystem;

namespace {

using Point = rv::test::LayoutPoint;
using rv::test::ScriptAt;

// Where the authored content puts things (content/scenes/...), in the
// 1920x1080 layout once the room is dragged to its left end.
const Point kStartButton{0, -190};
const Point kMuseumButton{820, 400};
const Point kCauldronOnItsShelf{-40, 230};
const Point kEasel{-590, -140};
const Point kCauldronBelowTheEasel{-590, -280};  // where it lands after the drop
const Point kRedSwatch{600, 300};
const Point kPicture{-60, -20};
// The middle of the painted patch, as shares of the screenshot.
constexpr double kPatch[] = {0.45, 0.47, 0.49, 0.53};

std::string ToTheEasel() {
    std::string out = "wait 90\ntap " + ScriptAt(kStartButton) + "\nwait 400\ntap " + ScriptAt(kMuseumButton) + "\nwait 200\n";
    // A finger on the bare wall drags the room to its left end.
    out += "down 0 " + ScriptAt({-360, 460}) + "\nwait 1\n";
    for (int i = 1; i <= 20; ++i) out += "move 0 " + ScriptAt({-360 + 50.0f * i, 460}) + "\nwait 1\n";
    return out + "up 0\nwait 20\n";
}

class ColourBinary : public rv::test::GameRunTest<> {
protected:
    ColourBinary() : GameRunTest("colour") {}

    // Relics 0 to 2 repaired, none moved yet.
    void WriteSave() {
        fs::create_directories(dir / "data");
        std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><UserSerializedData "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                          "<_users><User><_list>";
        for (int id = 0; id < 3; ++id) {
            const std::string n = std::to_string(id);
            xml += "<Data><_id>" + n + "</_id><_position xsi:nil=\"true\" /><_duration>" + n + "</_duration><Id>" + n +
                   "</Id><Position xsi:nil=\"true\" /><Duration>" + n + "</Duration></Data>";
        }
        xml += "</_list><_roadmapCarLastPosition>0</_roadmapCarLastPosition></User></_users></UserSerializedData>";
        std::ofstream(dir / "plain.xml", std::ios::binary) << xml;
        const std::string command = RV_BINARY_DIR "/tools/relicvale-save encrypt " + (dir / "plain.xml").string() + " " +
                                    (dir / "data" / "relic_vale_save.dat").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

rv::test::MeanColour Patch(const eng::Texture& shot) { return rv::test::MeanOf(shot, kPatch[0], kPatch[1], kPatch[2], kPatch[3]); }

bool Red(const rv::test::MeanColour& c) { return c.r > c.g + 60 && c.r > c.b + 60; }

TEST_F(ColourBinary, ACauldronDroppedOnTheEaselIsColouredAndKeptAcrossARestart) {
    WriteSave();
    if (HasFatalFailure()) return;
    Run(ToTheEasel() + rv::test::ScriptDrag(kCauldronOnItsShelf, kEasel) + "wait 80\n" + Screenshot("blank.png") +
        "tap " + ScriptAt(kRedSwatch) + "\nwait 10\n" + rv::test::ScriptRub(kPicture, {100, 100}, 20) + "wait 10\n" +
        Screenshot("painted.png") + "back\nwait 2\nback\nwait 30\nquit\n");
    auto blank = Shot("blank.png"), painted = Shot("painted.png");
    ASSERT_TRUE(blank && painted);
    Keep("painted.png");
    EXPECT_GT(Patch(*blank).brightness(), 200);  // the white paper of the line picture
    EXPECT_TRUE(Red(Patch(*painted))) << Patch(*painted).r << " " << Patch(*painted).g << " " << Patch(*painted).b;
    EXPECT_TRUE(fs::exists(dir / "data" / "colouring_0.png"));

    Run(ToTheEasel() + rv::test::ScriptDrag(kCauldronBelowTheEasel, kEasel) + "wait 80\n" + Screenshot("kept.png") +
        "quit\n");
    auto kept = Shot("kept.png");
    ASSERT_TRUE(kept);
    Keep("kept.png");
    EXPECT_TRUE(Red(Patch(*kept)));
    EXPECT_LT(Patch(*kept).distance(Patch(*painted)), 12);
}

}  // namespace
