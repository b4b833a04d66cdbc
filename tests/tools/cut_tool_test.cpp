// relicvale-cut on the authored relic pictures and on bad cut descriptions.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"

namespace fs = std::filesystem;

namespace {

// The tests run the built program and read pictures from the build tree, so both must have been
// built first.
const fs::path kTool = RV_BINARY_DIR "/tools/relicvale-cut";
const fs::path kArt = RV_BINARY_DIR "/content/art/relics";

class CutTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kTool)) << "relicvale-cut is not built";
        // The process id and test name keep tests running in parallel out of each other's folders.
        // Process ids get reused, so SetUp() also removes what an earlier run may have left there.
        dir = fs::temp_directory_path() / ("relicvale-cut-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool through the shell and returns its exit code, or -1 if there was no normal
    // exit. Both output streams go to one log file, which each run overwrites.
    int Run(const fs::path& cut, const fs::path& whole, const fs::path& out) {
        const std::string command = kTool.string() + " " + cut.string() + " " + whole.string() + " " + out.string() +
                                    " > " + (dir / "log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        // std::system() returns a wait status, not the exit code, so it has to be unpacked with
        // these macros.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Gives the output of the latest Run() only, so it must be read before the tool runs again.
    std::string Log() {
        std::ifstream in(dir / "log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

// Every piece the build cut: its picture has the size its placement says,
// and the pieces' boxes stay inside the whole picture.
TEST_F(CutTool, TheBuildCutEveryAuthoredRelicIntoItsPieces) {
    for (const char* relic : {"bronze_cauldron", "lacquer_box"}) {
        std::ifstream in(kArt / relic / "pieces.json");
        ASSERT_TRUE(in) << relic;
        const nlohmann::json placements = nlohmann::json::parse(in);
        const int width = placements["width"], height = placements["height"];
        ASSERT_GE(placements["pieces"].size(), 3u) << relic;
        for (const auto& piece : placements["pieces"]) {
            const std::string name = piece["name"];
            // Asserted below because the size checks dereference the picture, and a piece that
            // failed to decode has none.
            auto picture = eng::decodePngFile(kArt / relic / (name + ".png"));
            ASSERT_NE(picture, nullptr) << relic << "/" << name;
            EXPECT_EQ(picture->width(), piece["width"].get<int>()) << name;
            EXPECT_EQ(picture->height(), piece["height"].get<int>()) << name;
            EXPECT_LE(piece["x"].get<int>() + piece["width"].get<int>(), width);
            // The vertical position is stored from both edges, and the parts must add up exactly.
            // In a picture 100 high, a piece at y 20 with height 30 needs yFromBottom 50.
            EXPECT_EQ(piece["y"].get<int>() + piece["height"].get<int>() + piece["yFromBottom"].get<int>(), height);
        }
        auto outline = eng::decodePngFile(kArt / relic / "outline.png");
        ASSERT_NE(outline, nullptr) << relic;
        EXPECT_EQ(outline->width(), width);
    }
}

// The line picture to colour in: the whole picture's size, transparent
// where the drawing is, white paper with lines in the outline colour inside.
TEST_F(CutTool, EveryRelicGetsALinePictureOfItsDrawing) {
    const eng::Color32 paper{255, 255, 255, 255};
    for (const auto& folder : fs::directory_iterator(kArt)) {
        const std::string relic = folder.path().filename().string();
        // Read from the source tree, since the outline colour is part of the authored description,
        // while kArt holds what the build made from it.
        std::ifstream cut(fs::path(RV_SOURCE_DIR "/content/art/relics") / relic / "cut.json");
        const auto color = nlohmann::json::parse(cut)["outline"]["color"];
        const eng::Color32 line{color[0].get<std::uint8_t>(), color[1].get<std::uint8_t>(), color[2].get<std::uint8_t>(), 255};
        auto whole = eng::decodePngFile(folder.path() / "whole.png");
        auto lines = eng::decodePngFile(folder.path() / "line.png");
        ASSERT_NE(whole, nullptr) << relic;
        ASSERT_NE(lines, nullptr) << relic;
        ASSERT_EQ(lines->width(), whole->width()) << relic;
        ASSERT_EQ(lines->height(), whole->height()) << relic;
        int paperTexels = 0, lineTexels = 0, inside = 0;
        for (int y = 0; y < whole->height(); ++y)
            for (int x = 0; x < whole->width(); ++x) {
                const eng::Color32 drawn = whole->pixel(x, y), t = lines->pixel(x, y);
                // Where the drawing is fully transparent the line picture must be too; such texels
                // are not counted.
                if (drawn.a == 0) {
                    ASSERT_EQ(t.a, 0) << relic << " at " << x << "," << y;
                    continue;
                }
                // Faint edge texels, with alpha from 1 to 127, may take either form and are left
                // out of the totals.
                if (drawn.a < 128) continue;
                ++inside;
                paperTexels += t == paper ? 1 : 0;
                lineTexels += t == line ? 1 : 0;
            }
        // Both counts use exact colour matches, so this sum holds only if each counted texel is
        // pure paper or pure line colour. A blended shade in between would make it fall short.
        EXPECT_EQ(paperTexels + lineTexels, inside) << relic;
        // Mostly paper to colour in, with real lines: a picture, not a blot.
        EXPECT_GT(paperTexels, inside / 2) << relic;
        // With 1000 counted texels, more than 500 must be paper and more than 50 must be line.
        EXPECT_GT(lineTexels, inside / 20) << relic;
    }
}

TEST_F(CutTool, RefusesBadDescriptionsAndNamesThePiece) {
    // A real picture, so that a refusal in the loop comes from the description and not from the
    // image.
    const fs::path whole = kArt / "bronze_cauldron" / "whole.png";
    struct Case {
        const char* text;
        const char* says;
    };
    // The bad names differ in kind: "../escape" would leave the output folder, and "line" would
    // claim the line.png that holds the line picture. The polygons have too few points or a point
    // that is not a pair.
    for (const Case c : {Case{"not json", "not JSON"}, Case{R"({"pieces": []})", "\"pieces\""},
                         Case{R"({"pieces": [{"name": "../escape", "polygon": [[0,0],[1,0],[1,1]]}]})", "pieces[0].name"},
                         Case{R"({"pieces": [{"name": "line", "polygon": [[0,0],[1,0],[1,1]]}]})", "pieces[0].name"},
                         Case{R"({"pieces": [{"name": "a", "polygon": [[0,0],[1,0]]}]})", "pieces[0].polygon"},
                         Case{R"({"pieces": [{"name": "a", "polygon": [[0,0],[1,0],"x"]}]})", "pieces[0].polygon"}}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the tool starts.
        std::ofstream(dir / "cut.json") << c.text;
        EXPECT_NE(Run(dir / "cut.json", whole, dir / "out"), 0) << c.text;
        EXPECT_NE(Log().find(c.says), std::string::npos) << Log();
        // This is where "../escape" would land when resolved from the out folder.
        EXPECT_FALSE(fs::exists(dir / "escape.png"));
    }
    // A well-formed triangle this time, so the missing picture is the only thing left to complain
    // about.
    std::ofstream(dir / "cut.json") << R"({"pieces": [{"name": "a", "polygon": [[0,0],[10,0],[10,10]]}]})";
    EXPECT_NE(Run(dir / "cut.json", dir / "missing.png", dir / "out"), 0);
    EXPECT_NE(Log().find("cannot decode"), std::string::npos) << Log();
}

}  // namespace
