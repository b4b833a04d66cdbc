// The museum in the real game under Xvfb, by scripted touches only, in one
// run: relic 0's level opened at its Repair stage and repaired, the guide
// delivering the cauldron into the room, the exhibit dragged from its shelf
// onto the floor, tapped for its detail view, back to the room, dropped on
// the easel, where the colouring game opens and a red stroke is painted,
// back to the room and to the map. The save file read back through the save
// tool holds the place below the easel; after a restart the museum, opened
// from the map, shows the cauldron there, and on the easel again the same
// painting. Screenshots of the delivery, the room, the detail view and the
// colouring game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/texture.h"
#include "tests/window/game_run.h"
#include "tests/window/touch_script.h"

namespace fs = std::filesystem;

namespace {

using Point = rv::test::LayoutPoint;
using rv::test::CauldronBronze;
using rv::test::ScriptAt;
using rv::test::ShareAround;

// Where the authored content puts things (content/scenes/screens/museum_room.json,
// colour_game.json, level_screen.json, start_screen.json), in the 1920x1080
// layout. After a delivery the room stands scrolled to its left end (the
// cauldron's shelf and the easel); opened from the map it stands at its centre.
const Point kStartButton{0, -190};
const Point kMapMuseumButton{820, 400};
const Point kRoomToMapButton{820, 400};
constexpr float kScrolled = 960;  // the room's scroll at its left end
constexpr float kCauldronX = -1135, kShelfTop = 120, kFloorTop = -400, kHalf = 120;
constexpr float kDropX = kCauldronX + 500;  // dragged right, off the shelf's end
constexpr float kEaselX = -1550;            // the colour area, standing on the floor
const Point kCauldronOnShelf{kCauldronX + kScrolled, kShelfTop + kHalf};
const Point kCauldronOnFloor{kDropX + kScrolled, kFloorTop + kHalf};
const Point kEasel{kEaselX + kScrolled, -140};
const Point kCauldronBelowTheEasel{kEaselX + kScrolled, kFloorTop + kHalf};  // where it falls from the easel
// The colouring game: the red swatch, the line picture, and the middle of
// the painted patch as shares of the screenshot.
const Point kRedSwatch{600, 300};
const Point kPicture{-60, -20};
constexpr double kPatch[] = {0.45, 0.47, 0.49, 0.53};

std::string Tap(Point p) { return "tap " + ScriptAt(p) + "\nwait 2\n"; }

// Escape steps back one screen; the room's back button asks twice.
const std::string kBack = "back\nwait 10\nback\nwait 30\n";

// From the start screen through the map into the museum; a finger on the
// bare wall then drags the room to its left end.
std::string IntoTheMuseumAtItsLeftEnd() {
    std::string out = "wait 90\n" + Tap(kStartButton) + "wait 300\n" + Tap(kMapMuseumButton) + "wait 300\n";
    out += "down 0 " + ScriptAt({-800, 460}) + "\nwait 1\n";
    for (int i = 1; i <= 24; ++i) out += "move 0 " + ScriptAt({-800 + 50.0f * i, 460}) + "\nwait 1\n";
    return out + "up 0\nwait 60\n";
}

rv::test::MeanColour Patch(const eng::Texture& shot) { return rv::test::MeanOf(shot, kPatch[0], kPatch[1], kPatch[2], kPatch[3]); }
bool Red(const rv::test::MeanColour& c) { return c.r > c.g + 60 && c.r > c.b + 60; }

class MuseumBinary : public rv::test::GameRunTest<> {
protected:
    MuseumBinary() : GameRunTest("museum") {}
};

TEST_F(MuseumBinary, TheDeliveredCauldronIsMovedLookedAtColouredAndKeptAfterARestart) {
    std::string script = "wait 700\n" + rv::test::ScriptBronzeCauldronRepair([](const char*) { return std::string(); });
    // The transition covers the stage and uncovers the room; the guide's
    // cart picture glides to the cauldron's place on the shelf.
    script += "wait 340\n" + Screenshot("museum_delivery.png");
    script += "wait 300\n" + Screenshot("museum_room.png");
    script += rv::test::ScriptDrag(kCauldronOnShelf, {kDropX + kScrolled, kShelfTop + kHalf + 100}) + "wait 60\n" +
              Screenshot("museum_dropped.png");
    script += Tap(kCauldronOnFloor) + "wait 30\n" + Screenshot("museum_detail.png");
    script += kBack + Screenshot("museum_back.png");
    script += rv::test::ScriptDrag(kCauldronOnFloor, kEasel) + "wait 80\n" + Screenshot("colour_blank.png");
    script += Tap(kRedSwatch) + "wait 10\n" + rv::test::ScriptRub(kPicture, {100, 100}, 20) + "wait 10\n" +
              Screenshot("colour_painted.png");
    script += kBack + Screenshot("museum_after_colouring.png");
    script += Tap(kRoomToMapButton) + "wait 120\n" + Screenshot("museum_map.png") + "quit\n";
    const std::string log = Run(script, rv::test::GameRunOptions::WithArguments("--level 0 --stage repair"));
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    for (const char* name : {"museum_delivery.png", "museum_room.png", "museum_dropped.png", "museum_detail.png",
                             "museum_back.png", "colour_blank.png", "colour_painted.png", "museum_after_colouring.png",
                             "museum_map.png"})
        Keep(name);
    const auto delivery = Shot("museum_delivery.png"), roomShot = Shot("museum_room.png");
    const auto dropped = Shot("museum_dropped.png"), detail = Shot("museum_detail.png"), back = Shot("museum_back.png");
    const auto blank = Shot("colour_blank.png"), painted = Shot("colour_painted.png");
    const auto afterColouring = Shot("museum_after_colouring.png");
    ASSERT_TRUE(delivery && roomShot && dropped && detail && back && blank && painted && afterColouring);
    // On its way from the cart the picture has not reached the shelf; then
    // the cauldron stands on its shelf; dropped, on the floor.
    EXPECT_LT(ShareAround(*delivery, kCauldronOnShelf, 60, CauldronBronze), 0.05);
    EXPECT_GT(ShareAround(*delivery, {-300, -150}, 250, CauldronBronze), 0.02);
    EXPECT_GT(ShareAround(*roomShot, kCauldronOnShelf, 60, CauldronBronze), 0.3);
    EXPECT_LT(ShareAround(*dropped, kCauldronOnShelf, 60, CauldronBronze), 0.05);
    EXPECT_GT(ShareAround(*dropped, kCauldronOnFloor, 60, CauldronBronze), 0.3);
    // The detail view: the cauldron large on the left of its panel; back in
    // the room it stands on the floor where it was dropped.
    EXPECT_GT(ShareAround(*detail, {-380, 0}, 150, CauldronBronze), 0.3);
    EXPECT_LT(ShareAround(*back, {-380, 0}, 150, CauldronBronze), 0.1);
    EXPECT_GT(ShareAround(*back, kCauldronOnFloor, 60, CauldronBronze), 0.3);
    // Dropped on the easel: the white paper of the line picture, painted red
    // by the stroke and kept beside the save. Back in the room the cauldron
    // has fallen to the floor below the easel.
    EXPECT_GT(Patch(*blank).brightness(), 200);
    EXPECT_TRUE(Red(Patch(*painted))) << Patch(*painted).r << " " << Patch(*painted).g << " " << Patch(*painted).b;
    EXPECT_TRUE(fs::exists(dir / "data" / "colouring_0.png"));
    EXPECT_GT(ShareAround(*afterColouring, kCauldronBelowTheEasel, 60, CauldronBronze), 0.3);
    EXPECT_LT(ShareAround(*afterColouring, kCauldronOnFloor, 60, CauldronBronze), 0.05);

    // The save, read back through the save tool, holds the last drop's place.
    const std::string dump = DumpSave();
    EXPECT_NE(dump.find("user 0 record 0 id 0"), std::string::npos) << dump;
    EXPECT_NEAR(rv::test::DumpedValue(dump, "user 0 record 0 position.x"), kEaselX, 3) << dump;
    EXPECT_NEAR(rv::test::DumpedValue(dump, "user 0 record 0 position.y"), kFloorTop, 1) << dump;

    // Started again: start, the map, the museum button, the room dragged to
    // its left end; the cauldron below the easel, and on the easel again the
    // same painting.
    Run(IntoTheMuseumAtItsLeftEnd() + Screenshot("museum_restart.png") + rv::test::ScriptDrag(kCauldronBelowTheEasel, kEasel) +
        "wait 80\n" + Screenshot("colour_kept.png") + "quit\n");
    Keep("museum_restart.png");
    Keep("colour_kept.png");
    const auto restart = Shot("museum_restart.png"), kept = Shot("colour_kept.png");
    ASSERT_TRUE(restart && kept);
    EXPECT_GT(ShareAround(*restart, kCauldronBelowTheEasel, 60, CauldronBronze), 0.3);
    EXPECT_LT(ShareAround(*restart, kCauldronOnShelf, 60, CauldronBronze), 0.05);
    EXPECT_TRUE(Red(Patch(*kept)));
    EXPECT_LT(Patch(*kept).distance(Patch(*painted)), 12);
}

}  // namespace
