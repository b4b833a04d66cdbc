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
        {"--script /", "is a folder"},
        {"--data-dir ''", "not an empty one"},
        {"--language ''", "not an empty one"},
        {"--seed minus-one", "--seed expects"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), 2) << c.arguments;
        EXPECT_NE(log().find(c.message), std::string::npos) << c.arguments << ": " << log();
    }
    // An unknown language lists the names there are; any spelling of a real one is fine.
    EXPECT_EQ(run("--language Klingon"), 2);
    EXPECT_NE(log().find("English, Finnish, French"), std::string::npos) << log();
    EXPECT_EQ(run("--headless --frames 1 --offline --language chinesetraditional"), 0) << log();
    // A screenshot goes into a folder that exists; none is made for it.
    EXPECT_EQ(run("--frames 1 --screenshot " + (dir / "no-such-folder" / "x.png").string()), 2);
    EXPECT_NE(log().find("does not exist"), std::string::npos) << log();
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
    // Binary garbage is reported by its line and not printed.
    std::ofstream(dir / "garbage.txt", std::ios::binary) << "wait 1\n\x7f" "ELF\x02\x01\x01\x1b[2J\n";
    EXPECT_EQ(run("--headless --script " + (dir / "garbage.txt").string()), 2);
    EXPECT_NE(log().find("line 2: not text"), std::string::npos) << log();
    EXPECT_EQ(log().find("ELF"), std::string::npos) << log();
}

TEST_F(RelicvaleBinary, StartUpMessagesAreToldOnce) {
    // A data folder that cannot be made: the save is read twice at start-up, the problem is told once,
    // and nothing claims an earlier save is kept.
    std::ofstream(dir / "blocked") << "a file, not a folder";
    EXPECT_EQ(run("--headless --frames 2 --offline --data-dir " + (dir / "blocked" / "data").string()), 0) << log();
    const std::string text = log();
    const auto first = text.find("could not save progress");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("could not save progress", first + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("previous save is kept"), std::string::npos) << text;
}

// Every launch asks the gate other questions; --seed repeats a run, and the
// question itself is only in the debug lines (--verbose).
TEST_F(RelicvaleBinary, TheRandomSourceIsSeededPerLaunchOrByTheCommandLine) {
    std::ofstream(dir / "gate.txt") << "wait 40\ntap 92.7% 87.0%\nwait 10\nquit\n";
    const std::string gate = "--headless --offline --script " + (dir / "gate.txt").string();
    auto seedOf = [&](const std::string& arguments) {
        EXPECT_EQ(run(arguments), 0) << log();
        const std::string text = log();
        const auto at = text.find("random seed ");
        return at == std::string::npos ? std::string("none") : text.substr(at, text.find('\n', at) - at);
    };
    auto questionOf = [&](const std::string& arguments) {
        EXPECT_EQ(run(arguments), 0) << log();
        const std::string text = log();
        const auto at = text.find("question: ");
        return at == std::string::npos ? std::string("none") : text.substr(at, text.find('\n', at) - at);
    };
    const std::string first = seedOf(gate + " --verbose");
    EXPECT_NE(first, "none");
    EXPECT_NE(seedOf(gate + " --verbose"), first);
    EXPECT_EQ(seedOf(gate + " --verbose --seed 42"), "random seed 42");

    const std::string asked = questionOf(gate + " --verbose --seed 42");
    EXPECT_NE(asked, "none");
    EXPECT_EQ(questionOf(gate + " --verbose --seed 42"), asked);
    EXPECT_EQ(questionOf(gate + " --seed 42"), "none") << "not in the log at the usual level";
}

TEST_F(RelicvaleBinary, HeadlessRunsStopCleanlyOnInterruptAndTerminate) {
    for (const char* signal : {"INT", "TERM"}) {
        const fs::path out = dir / (std::string("run-") + signal + ".log");
        // Start a long run, wait until it runs its frames, then send the signal.
        const std::string script =
            "env MESA_SHADER_CACHE_DIR=" + (dir / "mesa").string() + " LSAN_OPTIONS=suppressions=" RV_SOURCE_DIR
            "/tools/lsan.supp " + kBinary.string() + " --headless --offline --verbose --frames 100000000 --data-dir " +
            (dir / "data").string() + " > " + out.string() + " 2>&1 & pid=$!; for i in $(seq 1 600); do grep -q 'stops the run' " +
            out.string() + " && break; sleep 0.1; done; kill -" + signal + " $pid; wait $pid";
        const int status = std::system(script.c_str());
        std::ifstream in(out);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal << ": " << text;
        EXPECT_NE(text.find("(stopped by a signal)"), std::string::npos) << signal << ": " << text;
    }
}

TEST_F(RelicvaleBinary, HeadlessRunsTheMainSceneWithoutADisplay) {
    EXPECT_EQ(run("--headless --frames 10 --offline"), 0) << log();
    EXPECT_NE(log().find("ran 10 frames"), std::string::npos) << log();
    // Without any display the window build says what to do instead of crashing.
    EXPECT_EQ(run("--frames 1 --offline", "SDL_VIDEODRIVER=no-such-driver"), 1);
    EXPECT_NE(log().find("use --headless"), std::string::npos) << log();
    // No display at all: SDL would fall back to an unseen window; the game says so and stops.
    EXPECT_EQ(run("--frames 1 --offline", "env -u DISPLAY -u WAYLAND_DISPLAY"), 1);
    EXPECT_NE(log().find("no display"), std::string::npos) << log();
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
