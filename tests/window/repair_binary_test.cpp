// Plays relic 0's Repair stage in the real game under Xvfb, opened with
// --level 0 --stage repair, by scripted touches only: every fragment dragged
// onto its place (the decoy tried first), the sponge over the finished
// picture, the check button. Screenshots of the placing, finishing and check
// phases; the save file read back through the save tool holds the repair.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/texture.h"
#include "tests/window/game_run.h"
#include "tests/window/touch_script.h"

namespace {

using Point = rv::test::LayoutPoint;
using rv::test::ShareAround;
constexpr auto Bronze = rv::test::CauldronBronze;

class RepairBinary : public rv::test::GameRunTest<> {
protected:
    RepairBinary() : GameRunTest("repair") {}
    std::string Run(const std::string& script) { return game.Run(script, rv::test::GameRunOptions::WithArguments("--level 0 --stage repair")); }
};

TEST_F(RepairBinary, BronzeCauldronIsPlacedSpongedAndChecked) {
    std::string script = "wait 700\n" + Screenshot("repair_start.png");  // the transition uncovers the stage
    script += rv::test::ScriptBronzeCauldronRepair([this](const char* name) { return Screenshot(name); });
    script += "wait 300\nquit\n";
    const std::string log = Run(script);
    EXPECT_NE(log.find("level 0: Repair"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[warning] drag"), std::string::npos) << log;

    for (const char* name : {"repair_start.png", "repair_placing.png", "repair_finishing.png", "repair_check.png"}) Keep(name);
    // Before: the places inside the outline are empty; three fragments in
    // before the decoy is tried, the last place still empty.
    const auto start = Shot("repair_start.png");
    const auto placing = Shot("repair_placing.png");
    ASSERT_TRUE(start && placing);
    for (const auto& f : rv::test::kBronzeCauldronFragments) {
        EXPECT_LT(ShareAround(*start, f.to, 40, Bronze), 0.2) << f.to.x << "," << f.to.y;
        EXPECT_GT(ShareAround(*start, f.from, 60, Bronze), 0.1) << f.from.x << "," << f.from.y;
    }
    EXPECT_GT(ShareAround(*placing, rv::test::kBronzeCauldronFragments[0].to, 40, Bronze), 0.3);
    // The check step shows the finished cauldron and the introduction board.
    const auto check = Shot("repair_check.png");
    ASSERT_TRUE(check);
    EXPECT_GT(ShareAround(*check, {0, 0}, 60, Bronze), 0.5);
    // The board, on the right, where a fragment waited.
    EXPECT_GT(ShareAround(*check, {650, 150}, 40, [](eng::Color32 c) { return c.r > 230 && c.g > 220 && c.b > 190; }), 0.5);

    const std::string dump = DumpSave();
    EXPECT_NE(dump.find("user 0 record 0 id 0"), std::string::npos) << dump;
}

}  // namespace
