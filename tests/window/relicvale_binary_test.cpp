// Starts the real game binary: the command line, the headless build, and a
// window under Xvfb that shows the main scene and writes screenshots.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/scene_assets.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = RV_BINARY_DIR "/game/relicvale";

class RelicvaleBinary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kBinary)) << "relicvale is not built";
        dir = fs::temp_directory_path() / ("relicvale-binary-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Exit status of the binary with these arguments; its output goes to dir/log.
    int run(const std::string& arguments, const std::string& wrapper = "") const {
        // XDG_DATA_HOME too: whatever the game keeps stays in the test's folder.
        // Other tests of this binary choose the offscreen video driver; the game
        // picks its own (X11 under Xvfb).
        const std::string command = "env -u SDL_VIDEODRIVER MESA_SHADER_CACHE_DIR=" + (dir / "mesa").string() +
                                    " XDG_DATA_HOME=" + dir.string() +
                                    " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RV_SOURCE_DIR "/tools/lsan.supp " +
                                    wrapper + " " + kBinary.string() + " --data-dir " + (dir / "data").string() + " " +
                                    arguments + " > " + (dir / "log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream in(dir / "log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

    // A picture that shows something: not one flat colour.
    static void expectPicture(const fs::path& file, int width, int height) {
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto picture = eng::decodePngFile(file);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), width);
        EXPECT_EQ(picture->height(), height);
        const eng::Color32 first = picture->texels()[0];
        std::size_t differing = 0;
        for (const eng::Color32& t : picture->texels()) differing += !(t == first);
        EXPECT_GT(differing, picture->texels().size() / 200) << file << " is blank";
    }

    fs::path dir;
};

}  // namespace

TEST_F(RelicvaleBinary, CommandLineAnswersHelpAndRefusesWhatItCannotUse) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(log().find("--screenshot FILE"), std::string::npos);
    struct Case { const char* arguments; const char* message; };
    const Case cases[] = {
        {"--frames ten", "--frames expects"},
        {"--language Klingon", "--language expects"},
        {"--script /no/such/file", "cannot read"},
        {"--headless --screenshot x.png", "needs a window"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), 2) << c.arguments;
        EXPECT_NE(log().find(c.message), std::string::npos) << c.arguments << ": " << log();
    }
}

TEST_F(RelicvaleBinary, HeadlessRunsTheMainSceneWithoutADisplay) {
    EXPECT_EQ(run("--headless --frames 10 --offline"), 0) << log();
    EXPECT_NE(log().find("ran 10 frames"), std::string::npos) << log();
    // Without any display the window build says what to do instead of crashing.
    EXPECT_EQ(run("--frames 1 --offline", "SDL_VIDEODRIVER=no-such-driver"), 1);
    EXPECT_NE(log().find("use --headless"), std::string::npos) << log();
}

TEST_F(RelicvaleBinary, WindowUnderXvfbShowsTheMainSceneAndWritesScreenshots) {
    ASSERT_TRUE(haveXvfb()) << "xvfb-run is missing: run tools/install-deps.sh";
    std::ofstream(dir / "script.txt") << "wait 5\nscreenshot " << (dir / "early.png").string() << "\nwait 5\nquit\n";
    const std::string xvfb = "xvfb-run -a -s \"-screen 0 1920x1080x24\"";
    EXPECT_EQ(run("--window 960x540 --offline --script " + (dir / "script.txt").string() + " --screenshot " +
                      (dir / "last.png").string(),
                  xvfb),
              0)
        << log();
    expectPicture(dir / "early.png", 960, 540);
    expectPicture(dir / "last.png", 960, 540);
    EXPECT_NE(log().find("stopped after 10 frames"), std::string::npos) << log();
    EXPECT_NE(log().find("x11 video driver"), std::string::npos) << log();

    EXPECT_EQ(run("--window 640x360 --frames 3 --offline --screenshot " + (dir / "frames.png").string(), xvfb), 0) << log();
    expectPicture(dir / "frames.png", 640, 360);
}
