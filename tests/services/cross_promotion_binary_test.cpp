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
#include "tests/window/game_run.h"

namespace fs = std::filesystem;

namespace rv::test {
namespace {

const fs::path kArt = RV_BINARY_DIR "/content/art";

// Shares of the 1920x1080 layout, origin bottom-left.
constexpr const char* kCrossPromotionButton = "91.7% 14.8%";
constexpr const char* kFirstEntryButton = "17.2% 27.8%";

using Mean = MeanColour;

// A patch near the top that each screen fills with its own backdrop (sky, or the panel's cream).
Mean TopPatch(const eng::Texture& p) { return MeanOf(p, 0.60, 0.88, 0.70, 0.95); }
// The middle of the cross-promotion button (200 units square at 1760, 160).
Mean ButtonMiddle(const eng::Texture& p) { return MeanOf(p, 0.90, 0.11, 0.935, 0.185); }
// The middle of the first entry's icon (222 units square at 330, 650).
Mean FirstIconMiddle(const eng::Texture& p) { return MeanOf(p, 0.160, 0.565, 0.184, 0.640); }
Mean GatePanelPatch(const eng::Texture& p) { return MeanOf(p, 0.14, 0.45, 0.20, 0.58); }

class CrossPromotionBinary : public GameRunTest<> {
protected:
    CrossPromotionBinary() : GameRunTest("promotion") {}
    void SetUp() override {
        GameRunTest::SetUp();
        if (HasFatalFailure()) return;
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

    std::string Run(const std::string& script) {
        auto options = GameRunOptions::WithArguments("--seed 7 --verbose --promotion-base " + server.Base());
        options.offline = false;
        options.environment = "env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY -u ALL_PROXY -u all_proxy PATH=" +
                              (dir / "bin").string() + ":$PATH";
        return game.Run(script, options);
    }
    static std::vector<int> Answers(const std::string& log) { return GateAnswers(log); }

    TestServer server;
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
        Answers(Run(intoPanel + tapEntry + "tap " + GateDigitButton(wrong) + "\nwait 30\n" + tapEntry + "quit\n"));
    ASSERT_EQ(both.size(), 2u);
    fs::remove(dir / "opened.txt");

    const std::string log = Run(
        "wait 90\n" + Screenshot("start.png") + "tap " + kCrossPromotionButton + "\nwait 240\n" + Screenshot("panel.png") +
        tapEntry + Screenshot("gate.png") + "tap " + GateDigitButton(wrong) + "\nwait 30\n" + Screenshot("wrong.png") +
        tapEntry + "tap " + GateDigitButton(both[1]) + "\nwait 30\n" + Screenshot("right.png") +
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
