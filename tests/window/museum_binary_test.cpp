// The museum in the real game under Xvfb, by scripted touches only: relic
// 0's level opened at its Repair stage and repaired, the guide delivering
// the cauldron into the room, the exhibit dragged from its shelf onto the
// floor, tapped for its detail view, back to the room and to the map. The
// save file read back through the save tool holds the new place; after a
// restart the museum, opened from the map, shows the cauldron where it was
// dropped. Screenshots of the delivery, the room and the detail view.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"
#include "tests/window/touch_script.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = RV_BINARY_DIR "/game/relicvale";
const fs::path kSaveTool = RV_BINARY_DIR "/tools/relicvale-save";

using Point = rv::test::LayoutPoint;

// Where the authored content puts things (content/scenes/screens/museum_room.json,
// level_screen.json, start_screen.json), in the 1920x1080 layout. The room
// opens scrolled to its left end (the cauldron's shelf); the cauldron's
// picture stands on that shelf and, once dropped, on the floor.
const Point kStartButton{0, -190};
const Point kMapMuseumButton{820, 400};
const Point kRoomToMapButton{820, 400};
constexpr float kScrolled = 960;  // the room's scroll at its left end
constexpr float kCauldronX = -1135, kShelfTop = 120, kFloorTop = -400, kHalf = 120;
constexpr float kDropX = kCauldronX + 500;  // dragged right, off the shelf's end
const Point kCauldronOnShelf{kCauldronX + kScrolled, kShelfTop + kHalf};
const Point kCauldronOnFloor{kDropX + kScrolled, kFloorTop + kHalf};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Tap(Point p) { return "tap " + rv::test::ScriptAt(p) + "\nwait 2\n"; }

// The share of pixels in a box around a layout point that `keep` accepts.
template <class Keep>
double ShareAround(const eng::Texture& picture, Point p, float half, Keep keep) {
    int count = 0, kept = 0;
    const float sx = picture.width() / 1920.0f, sy = picture.height() / 1080.0f;
    for (int y = static_cast<int>((540 + p.y - half) * sy); y < static_cast<int>((540 + p.y + half) * sy); ++y)
        for (int x = static_cast<int>((960 + p.x - half) * sx); x < static_cast<int>((960 + p.x + half) * sx); ++x) {
            kept += keep(picture.pixel(x, y)) ? 1 : 0;
            ++count;
        }
    return count ? static_cast<double>(kept) / count : 0;
}

// The cauldron's green bronze.
bool Bronze(eng::Color32 c) { return c.g > c.r + 20 && c.g > c.b; }

class MuseumBinary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kBinary)) << "relicvale is not built";
        ASSERT_EQ(std::system("command -v xvfb-run > /dev/null 2>&1"), 0) << "xvfb-run is missing: run tools/install-deps.sh";
        dir = fs::temp_directory_path() / ("relicvale-museum-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }
    std::string Run(const std::string& script, const std::string& options) {
        std::ofstream(dir / "script.txt") << script;
        const std::string command = "xvfb-run -a -s \"-screen 0 1920x1080x24\" env MESA_SHADER_CACHE_DIR=" +
                                    (dir / "mesa").string() + " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RV_SOURCE_DIR
                                    "/tools/lsan.supp " + kBinary.string() + " --window 960x540 --offline --language English" +
                                    " --data-dir " + (dir / "data").string() + options + " --script " +
                                    (dir / "script.txt").string() + " > " + (dir / "log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return ReadFile(dir / "log");
    }
    std::string Screenshot(const char* name) const { return "screenshot " + (dir / name).string() + "\n"; }
    std::shared_ptr<eng::Texture> Shot(const char* name) {
        Keep(name);
        auto picture = eng::decodePngFile(dir / name);
        EXPECT_NE(picture, nullptr) << name;
        return picture;
    }
    void Keep(const char* name) {
        if (const char* keep = std::getenv("RV_KEEP_SCREENSHOTS")) {
            std::error_code ignored;
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing, ignored);
        }
    }
    // The save tool's value of a dump line ("user 0 record 0 position.x -635 (0x...)").
    float Dumped(const std::string& dump, const std::string& key) {
        const std::size_t at = dump.find(key + " ");
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << key << " in\n" << dump;
            return 0;
        }
        return std::stof(dump.substr(at + key.size() + 1));
    }

    fs::path dir;
};

TEST_F(MuseumBinary, TheDeliveredCauldronIsMovedLookedAtAndStaysAfterARestart) {
    std::string script = "wait 700\n" + rv::test::ScriptBronzeCauldronRepair([](const char*) { return std::string(); });
    // The transition covers the stage and uncovers the room; the guide's
    // cart picture glides to the cauldron's place on the shelf.
    script += "wait 340\n" + Screenshot("museum_delivery.png");
    script += "wait 300\n" + Screenshot("museum_room.png");
    script += rv::test::ScriptDrag(kCauldronOnShelf, {kDropX + kScrolled, kShelfTop + kHalf + 100}) + "wait 60\n" +
              Screenshot("museum_dropped.png");
    script += Tap(kCauldronOnFloor) + "wait 30\n" + Screenshot("museum_detail.png");
    script += "back\nwait 10\nback\nwait 30\n" + Screenshot("museum_back.png");  // the back button asks twice
    script += Tap(kRoomToMapButton) + "wait 120\n" + Screenshot("museum_map.png") + "quit\n";
    const std::string log = Run(script, " --level 0 --stage repair");
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    const auto delivery = Shot("museum_delivery.png");
    const auto roomShot = Shot("museum_room.png");
    const auto dropped = Shot("museum_dropped.png");
    const auto detail = Shot("museum_detail.png");
    const auto back = Shot("museum_back.png");
    Keep("museum_map.png");
    ASSERT_TRUE(delivery && roomShot && dropped && detail && back);
    // On its way from the cart the picture has not reached the shelf; then
    // the cauldron stands on its shelf; dropped, on the floor.
    EXPECT_LT(ShareAround(*delivery, kCauldronOnShelf, 60, Bronze), 0.05);
    EXPECT_GT(ShareAround(*delivery, {-300, -150}, 250, Bronze), 0.02);
    EXPECT_GT(ShareAround(*roomShot, kCauldronOnShelf, 60, Bronze), 0.3);
    EXPECT_LT(ShareAround(*dropped, kCauldronOnShelf, 60, Bronze), 0.05);
    EXPECT_GT(ShareAround(*dropped, kCauldronOnFloor, 60, Bronze), 0.3);
    // The detail view: the cauldron large on the left of its panel.
    EXPECT_GT(ShareAround(*detail, {-380, 0}, 150, Bronze), 0.3);
    EXPECT_LT(ShareAround(*back, {-380, 0}, 150, Bronze), 0.1);
    EXPECT_GT(ShareAround(*back, kCauldronOnFloor, 60, Bronze), 0.3);

    // The save, read back through the save tool, holds the floor place.
    const fs::path save = dir / "data" / "relic_vale_save.dat";
    ASSERT_TRUE(fs::exists(save)) << log;
    const std::string dumpFile = (dir / "dump.txt").string();
    ASSERT_EQ(std::system((kSaveTool.string() + " dump " + save.string() + " > " + dumpFile + " 2>&1").c_str()), 0);
    const std::string dump = ReadFile(dumpFile);
    EXPECT_NE(dump.find("user 0 record 0 id 0"), std::string::npos) << dump;
    EXPECT_NEAR(Dumped(dump, "user 0 record 0 position.x"), kDropX, 3) << dump;
    EXPECT_NEAR(Dumped(dump, "user 0 record 0 position.y"), kFloorTop, 1) << dump;

    // Started again: start, the map, the museum button; the cauldron on the floor.
    Run("wait 90\n" + Tap(kStartButton) + "wait 300\n" + Tap(kMapMuseumButton) + "wait 400\n" +
            Screenshot("museum_restart.png") + "quit\n",
        "");
    const auto restart = Shot("museum_restart.png");
    ASSERT_TRUE(restart);
    // Opened from the map the room stands at its centre: the floor place is 960 further left.
    const Point onFloorCentred{kDropX, kFloorTop + kHalf};
    EXPECT_GT(ShareAround(*restart, onFloorCentred, 60, Bronze), 0.3);
}

}  // namespace
