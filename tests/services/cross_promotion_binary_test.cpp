// The cross-promotion panel in the real game under Xvfb, against the local
// test server: the start screen shows the downloaded button picture, the
// panel slides up with the entries and their icons, an entry opens the gate,
// a wrong answer opens nothing, the right one hands the link to the system's
// opener (a stand-in that records it), back leaves the panel, and back on the
// start screen quits at once. Screenshots are judged by region colours.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/texture.h"
#include "engine/io/scene_assets.h"
#include "tests/services/test_server.h"

namespace fs = std::filesystem;

namespace rv::test {
namespace {

const fs::path kBinary = RV_BINARY_DIR "/game/relicvale";
const fs::path kArt = RV_BINARY_DIR "/content/art";

// Shares of the 1920x1080 layout, origin bottom-left.
constexpr const char* kCrossPromotionButton = "91.7% 14.8%";
constexpr const char* kFirstEntryButton = "17.2% 27.8%";
std::string DigitButton(int digit) {
    std::ostringstream out;
    out << (360.0 + (digit - 1) * 150.0) / 1920.0 * 100.0 << "% 32.4%";
    return out.str();
}

struct Mean {
    double r = 0, g = 0, b = 0;
    double distance(const Mean& o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
    double brightness() const { return (r + g + b) / 3; }
};

// Mean colour of a region in shares of the picture; transparent texels count as `under`.
Mean MeanOf(const eng::Texture& p, double x0, double y0, double x1, double y1, Mean under = {}) {
    Mean mean;
    int count = 0;
    for (int y = int(y0 * p.height()); y < int(y1 * p.height()); ++y)
        for (int x = int(x0 * p.width()); x < int(x1 * p.width()); ++x) {
            const eng::Color32 c = p.pixel(x, y);
            const double a = c.a / 255.0;
            mean.r += c.r * a + under.r * (1 - a), mean.g += c.g * a + under.g * (1 - a), mean.b += c.b * a + under.b * (1 - a);
            ++count;
        }
    if (count) mean.r /= count, mean.g /= count, mean.b /= count;
    return mean;
}

// A patch near the top that each screen fills with its own backdrop (sky, or the panel's cream).
Mean TopPatch(const eng::Texture& p) { return MeanOf(p, 0.60, 0.88, 0.70, 0.95); }
// The middle of the cross-promotion button (200 units square at 1760, 160).
Mean ButtonMiddle(const eng::Texture& p) { return MeanOf(p, 0.90, 0.11, 0.935, 0.185); }
// The middle of the first entry's icon (222 units square at 330, 650).
Mean FirstIconMiddle(const eng::Texture& p) { return MeanOf(p, 0.160, 0.565, 0.184, 0.640); }
Mean GatePanelPatch(const eng::Texture& p) { return MeanOf(p, 0.14, 0.45, 0.20, 0.58); }

class CrossPromotionBinary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kBinary)) << "relicvale is not built";
        ASSERT_EQ(std::system("command -v xvfb-run > /dev/null 2>&1"), 0) << "xvfb-run is missing: run tools/install-deps.sh";
        dir = fs::temp_directory_path() / ("relicvale-promotion-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        // The stand-in for the system's link opener: it only writes the link down.
        std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\necho \"$1\" >> " << (dir / "opened.txt").string() << "\n";
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);

        server.Serve("/api/v1/promotion/en/hicloud",
                     {200, "application/json",
                      R"json([{"icon": "icons/a.png", "title": "Dino Dig", "subtitle": "Find the bones", "url": "https://store.example/dino", "button": "Get"},
                          {"icon": "icons/b.png", "title": "Star Sail", "subtitle": "Sail to the stars", "url": "https://store.example/star", "button": "Get"},
                          {"icon": "icons/c.png", "title": "Bee Garden", "subtitle": "Grow flowers", "url": "javascript:alert(1)", "button": "Get"}])json"});
        server.Serve("/images/CrossPromotionButton_EN.png", {200, "image/png", ReadFileBytes((kArt / "ui/placeholder.png").string())});
        server.Serve("/icons/a.png", {200, "image/png", ReadFileBytes((kArt / "screens/start_button.png").string())});
        server.Serve("/icons/b.png", {200, "image/png", ReadFileBytes((kArt / "screens/settings_button.png").string())});
        server.Serve("/icons/c.png", {200, "image/png", ReadFileBytes((kArt / "ui/back_button.png").string())});
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string Run(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const std::string command =
            "env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY -u ALL_PROXY -u all_proxy PATH=" +
            (dir / "bin").string() + ":$PATH xvfb-run -a -s \"-screen 0 1920x1080x24\" env MESA_SHADER_CACHE_DIR=" +
            (dir / "mesa").string() + " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" RV_SOURCE_DIR "/tools/lsan.supp " +
            kBinary.string() + " --window 960x540 --language English --seed 7 --verbose --promotion-base " + server.Base() +
            " --data-dir " + (dir / "data").string() + " --script " + (dir / "script.txt").string() + " > " +
            (dir / "log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return ReadFileBytes((dir / "log").string());
    }

    static std::vector<int> Answers(const std::string& log) {
        static const std::regex question(R"(question: (\d) ([+-]) (\d) = (\d))");
        std::vector<int> answers;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), question); it != std::sregex_iterator(); ++it)
            answers.push_back(std::stoi((*it)[4]));
        return answers;
    }
    std::shared_ptr<eng::Texture> Shot(const char* name) { return eng::decodePngFile(dir / name); }
    std::string Screenshot(const char* name) { return "screenshot " + (dir / name).string() + "\n"; }

    TestServer server;
    fs::path dir;
};

TEST_F(CrossPromotionBinary, PanelEntriesGateLinkBackAndQuit) {
    // Time for the reachability check and the downloads, then into the panel.
    const std::string intoPanel = std::string("wait 90\n") + "tap " + kCrossPromotionButton + "\nwait 240\n";
    const std::string tapEntry = std::string("tap ") + kFirstEntryButton + "\nwait 10\n";
    // The same --seed asks the same questions: learn them first, then answer them.
    const std::vector<int> first = Answers(Run(intoPanel + tapEntry + "quit\n"));
    ASSERT_EQ(first.size(), 1u);
    const int wrong = first[0] == 9 ? 1 : first[0] + 1;
    const std::vector<int> both =
        Answers(Run(intoPanel + tapEntry + "tap " + DigitButton(wrong) + "\nwait 30\n" + tapEntry + "quit\n"));
    ASSERT_EQ(both.size(), 2u);
    fs::remove(dir / "opened.txt");

    const std::string log = Run(
        "wait 90\n" + Screenshot("start.png") + "tap " + kCrossPromotionButton + "\nwait 240\n" + Screenshot("panel.png") +
        tapEntry + Screenshot("gate.png") + "tap " + DigitButton(wrong) + "\nwait 30\n" + Screenshot("wrong.png") +
        tapEntry + "tap " + DigitButton(both[1]) + "\nwait 30\n" + Screenshot("right.png") +
        "back\nwait 5\nback\nwait 260\n" + Screenshot("back.png") + "back\nwait 120\n" + Screenshot("after-quit.png") +
        "quit\n");
    ASSERT_EQ(Answers(log), both) << log;

    auto start = Shot("start.png"), panel = Shot("panel.png"), gate = Shot("gate.png"), wrongShot = Shot("wrong.png");
    auto right = Shot("right.png"), back = Shot("back.png");
    ASSERT_TRUE(start && panel && gate && wrongShot && right && back) << log;

    // The start screen shows the downloaded button picture.
    auto served = eng::decodePngFile(kArt / "ui/placeholder.png");
    ASSERT_NE(served, nullptr);
    EXPECT_LT(ButtonMiddle(*start).distance(MeanOf(*served, 0.25, 0.25, 0.75, 0.75)), 30);
    // The panel is up with its backdrop and the first entry's downloaded icon.
    EXPECT_GT(TopPatch(*panel).distance(TopPatch(*start)), 20);
    const Mean card{255, 250, 240};
    auto icon = eng::decodePngFile(kArt / "screens/start_button.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(FirstIconMiddle(*panel).distance(MeanOf(*icon, 0.3, 0.3, 0.7, 0.7, card)), 35);
    // The entry opened the gate; the wrong answer closed it and opened nothing.
    EXPECT_GT(GatePanelPatch(*gate).brightness(), 225);
    EXPECT_LT(TopPatch(*wrongShot).distance(TopPatch(*panel)), 8);
    // The right answer handed the link over, once, and the panel stays.
    EXPECT_EQ(ReadFileBytes((dir / "opened.txt").string()), "https://store.example/dino\n");
    EXPECT_LT(TopPatch(*right).distance(TopPatch(*panel)), 8);
    // Back left the panel for the start screen, and back there quit at once.
    EXPECT_LT(TopPatch(*back).distance(TopPatch(*start)), 8);
    EXPECT_FALSE(fs::exists(dir / "after-quit.png")) << "the run went on after back on the start screen";
    EXPECT_NE(log.find("quit requested"), std::string::npos);
}

}  // namespace
}  // namespace rv::test
