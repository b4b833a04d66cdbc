// The cross-promotion panel against a local server: what a good answer
// builds, and what every kind of bad answer leaves (no crash, no stalled
// frame, nothing opened, the placeholders kept).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/parent_lock.h"
#include "game/services/game_information.h"
#include "tests/services/services_world.h"

namespace rv::test {
namespace {

constexpr std::uint32_t kRed = 0xd04040ffu;

// The list comes from the caller, but the icon names here must match the ones ThreeEntries uses,
// or an entry's icon request finds nothing. The icons are 222 pixels wide, and the first test
// reads that width to tell a downloaded icon from the placeholder, so both numbers change
// together.
void ServeGoodSite(TestServer& server, const std::string& list) {
    server.Serve(kListPath, {200, "application/json", list});
    server.Serve(kButtonPath, {200, "image/png", SolidPng(300, 300, kRed)});
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        server.Serve(std::string("/icons/") + name + ".png", {200, "image/png", SolidPng(222, 222, 0x40a0d0ffu)});
}

// Joins three entries into one JSON array, in the order the first test expects them on the panel.
std::string ThreeEntries() { return "[" + Entry("Alpha") + "," + Entry("Beta") + "," + Entry("Gamma") + "]"; }

// Gives null both when the path finds no object and when the object found carries no Text.
const eng::Text* TextAt(GameInformation& entry, const char* path) {
    const eng::SceneObject* found = entry.object().find(path);
    return found ? found->component<eng::Text>() : nullptr;
}

TEST(CrossPromotionPanel, BuildsOneEntryPerAppWithItsIconAndTheButtonPicture) {
    TestServer server;
    ServeGoodSite(server, ThreeEntries());
    ServicesWorld world(server);
    ASSERT_TRUE(world.loaded()) << world.screens.error();
    // The list, the icons and the button picture arrive while these frames run, so the panel can
    // be judged only afterwards.
    world.Settle();

    CrossPromotion& panel = world.Panel();
    ASSERT_EQ(panel.Entries().size(), 3u);
    const std::string names[] = {"Alpha", "Beta", "Gamma"};
    for (std::size_t i = 0; i < 3; ++i) {
        GameInformation* entry = panel.Entries()[i].get();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(TextAt(*entry, "Title")->text, names[i]);
        EXPECT_EQ(TextAt(*entry, "Subtitle")->text, "About " + names[i]);
        EXPECT_EQ(TextAt(*entry, "Button/Text")->text, "Get " + names[i]);
        EXPECT_EQ(entry->Url(), "https://store.example/" + names[i]);
        ASSERT_NE(entry->Icon(), nullptr);
        EXPECT_EQ(entry->Icon()->texture()->width(), 222) << "the downloaded icon replaced the placeholder";
        // The entries must be children of the grid, because it is the grid that places them in the
        // check below.
        EXPECT_EQ(entry->object().parent(), &world.screens.ui("CrossPromotionScreen/Entries/Grid"));
    }
    // The grid lays them out in one row, 26 apart.
    world.screens.scenario().runFrames(1);
    const float x0 = panel.Entries()[0]->transform().localPosition().x;
    const float x1 = panel.Entries()[1]->transform().localPosition().x;
    // An entry is 440 wide and the gap is 26, so neighbours stand 466 apart; the half unit allows
    // for float rounding.
    EXPECT_NEAR(x1 - x0, 440 + 26, 0.5f);

    auto* button = world.screens.ui("StartScreen/CrossPromotionButton").component<eng::Image>();
    ASSERT_NE(panel.ButtonSprite(), nullptr);
    EXPECT_EQ(button->sprite, panel.ButtonSprite());
    EXPECT_EQ(button->color.a, 1);
    // Nothing in this test has called for the list or the picture, so one request for each is
    // exactly what the start screen makes by itself.
    EXPECT_EQ(server.RequestCount(kListPath), 1u);
    EXPECT_EQ(server.RequestCount(kButtonPath), 1u);

    // A second button-picture request reuses the picture without asking again.
    panel.LoadIcon(button);
    // Checked before another frame runs: nothing pending right after the call means the kept
    // picture was used, and the unchanged count below confirms it.
    EXPECT_FALSE(panel.ButtonPicturePending());
    world.Settle();
    EXPECT_EQ(server.RequestCount(kButtonPath), 1u);
}

// Only the Chinese list is served, so the single entry can come from nowhere else. The picture has
// no answer registered; the test checks just that its Chinese address was asked for once.
TEST(CrossPromotionPanel, SimplifiedChineseAsksForTheChineseListAndPicture) {
    TestServer server;
    server.Serve("/api/v1/promotion/cn/hicloud", {200, "application/json", "[" + Entry("Alpha") + "]"});
    ServicesWorld world(server, "ChineseSimplified");
    world.Settle();
    EXPECT_EQ(world.Panel().Entries().size(), 1u);
    EXPECT_EQ(server.RequestCount("/images/CrossPromotionButton_CN.png"), 1u);
    EXPECT_EQ(server.RequestCount(kListPath), 0u);
}

TEST(CrossPromotionPanel, ANewerListReplacesAnOlderOneStillInFlight) {
    TestServer server;
    ServeGoodSite(server, ThreeEntries());
    ServicesWorld world(server);
    // With the start screen's own request this makes three lists asked for before Settle. Each
    // would bring three entries, so a panel that kept them all would show nine.
    world.Panel().LoadData();  // the start screen asked already in the first frame
    world.Panel().LoadData();
    world.Settle();
    EXPECT_EQ(world.Panel().Entries().size(), 3u) << "one set of entries, not two or three";
    // This time the earlier list has already been built, so its finished entries have to be
    // replaced, not a request in flight.
    world.Panel().LoadData();
    world.Settle();
    EXPECT_EQ(world.Panel().Entries().size(), 3u);
    std::size_t entryObjects = 0;
    // Counts the objects in the scene and not the panel's own list, since an old entry could leave
    // that list and still stand in the grid. Inactive children are left out.
    for (eng::SceneObject* child : world.screens.ui("CrossPromotionScreen/Entries/Grid").children())
        if (child->activeSelf()) ++entryObjects;
    EXPECT_EQ(entryObjects, 3u);
}

TEST(CrossPromotionPanel, ClosingThePanelStopsItsRequestsAndNoEntryArrivesLater) {
    TestServer server;
    // The trickled answer keeps the list request open long enough for the panel to be closed in
    // the middle of it.
    server.Serve(kListPath, {200, "application/json", ThreeEntries(), Answer::Way::Trickle});
    ServicesWorld world(server);
    world.screens.scenario().runFrames(2);
    ASSERT_TRUE(world.Panel().ListPending());
    // The start screen notices the lost connection only when a frame runs, hence the single frame
    // before the checks.
    world.screens.device().reachable = false;  // the start screen hides the button and the panel
    world.screens.scenario().runFrames(1);
    EXPECT_FALSE(UIManager::Instance()->IsActive(CrossPromotion::SCREEN_NAME));
    EXPECT_FALSE(world.Panel().ListPending());
    EXPECT_EQ(world.Http().InFlight(), 0u);
    // Running on gives a late answer its chance to arrive; a request that was merely forgotten,
    // not cancelled, could still add entries here.
    world.Settle(std::chrono::milliseconds(300));
    EXPECT_TRUE(world.Panel().Entries().empty());
}

// --- the bad-input table: every case leaves an empty (or cut) panel, never a crash ---

struct BadList {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    Answer answer;
    std::size_t entries;  // what the panel shows afterwards
};

// The comma goes before each entry but the first, so 0 gives an empty array and 2 gives the titles
// App 0 and App 1 with one comma between them. The entries carry a title and no other field.
std::string ManyEntries(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + R"({"title": "App )" + std::to_string(i) + R"("})";
    return list + "]";
}

class BadListAnswers : public ::testing::TestWithParam<BadList> {};

// Each case gets its own server and world, so one bad answer cannot colour the next. The start
// screen asks for the list by itself, which is why nothing here calls LoadData.
TEST_P(BadListAnswers, LeaveThePanelSafe) {
    TestServer server;
    server.Serve(kListPath, GetParam().answer);
    ServicesWorld world(server);
    const int frames = world.Settle();
    EXPECT_EQ(world.Panel().Entries().size(), GetParam().entries);
    EXPECT_EQ(world.Http().InFlight(), 0u) << "every request ended";
    // Frames go on while an answer is slow: the network never holds one up.
    if (GetParam().answer.way == Answer::Way::Trickle) {
        // Settle returns how many frames it ran. If a frame waited for the slow answer, few would
        // fit in, so more than 20 shows that they kept going.
        EXPECT_GT(frames, 20);
    }
    EXPECT_TRUE(world.screens.device().openedLinks.empty());
    EXPECT_TRUE(UIManager::Instance()->IsActive("StartScreen"));
}

// The last number is what the panel keeps. Of the six odd elements the number, the string and the
// null are dropped, while the three objects stay even with a wrongly typed or missing title. Ten
// thousand entries are cut to 60. An object around the array counts as no list at all. The large
// body is 50 shifted left by 20 bits, 52,428,800 bytes, given as a size so that the table need not
// hold the text.
INSTANTIATE_TEST_SUITE_P(
    ServerAnswers, BadListAnswers,
    ::testing::Values(
        BadList{"NotJson", {200, "application/json", "<html>oops</html>"}, 0},
        BadList{"AnObject", {200, "application/json", R"({"app_list": [{"title": "x"}]})"}, 0},
        BadList{"EmptyArray", {200, "application/json", "[]"}, 0},
        BadList{"OddEntries",
                {200, "application/json",
                 R"([1, "two", null, {"title": 5, "url": ["x"]}, {"subtitle": "only this"}, )" + Entry("Alpha") + "]"},
                3},
        BadList{"TenThousandEntries", {200, "application/json", ManyEntries(10000)}, 60},
        BadList{"FiftyMegabytes", {200, "application/json", "", Answer::Way::Whole, "", std::size_t{50} << 20}, 0},
        BadList{"EndlessAnswer", {200, "application/json", "", Answer::Way::Endless}, 0},
        BadList{"OneByteASecond", {200, "application/json", ThreeEntries(), Answer::Way::Trickle}, 0},
        BadList{"ClosedMidBody", {200, "application/json", ThreeEntries(), Answer::Way::CloseMidBody}, 0},
        BadList{"NotFound", {404, "text/plain", "[]"}, 0},
        BadList{"RedirectToAFile", {302, "text/plain", "", Answer::Way::Whole, "file:///etc/passwd"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossPromotionPanel, ARefusedConnectionGivesAnEmptyPanel) {
    const std::string base = "http://127.0.0.1:" + std::to_string(TestServer::ClosedPort()) + "/";
    ScreensWorld screens({.online = true, .promotionBase = base, .withServices = true});
    ASSERT_TRUE(screens.loaded());
    screens.scenario().runFrames(1);  // the start screen asks for the list and the picture
    // Without this check the test could pass with no request made, since nothing would be in
    // flight from the start.
    ASSERT_GT(HttpClient::of(screens.world())->Started(), 0u);
    // The sleep gives the requests real time to fail, and the frames let the client notice. The
    // limit of 200 rounds, at least one second of sleep in all, keeps a stuck request from hanging
    // the test.
    for (int i = 0; i < 200 && HttpClient::of(screens.world())->InFlight() > 0; ++i) {
        screens.scenario().runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto* panel = UIManager::Instance()->Controller<CrossPromotion>(CrossPromotion::SCREEN_NAME);
    EXPECT_TRUE(panel->Entries().empty());
    EXPECT_EQ(HttpClient::of(screens.world())->InFlight(), 0u);
    auto* button = screens.ui("StartScreen/CrossPromotionButton").component<eng::Image>();
    EXPECT_EQ(button->color.a, 1) << "the authored button picture shows again";
}

struct BadPicture {
    const char* name;
    Answer answer;
};

class BadPictures : public ::testing::TestWithParam<BadPicture> {};

// The list itself is good, so an entry exists to carry an icon. The same bad answer serves both
// the icon and the button picture, so each case tests both places.
TEST_P(BadPictures, KeepTheAuthoredPictures) {
    TestServer server;
    server.Serve(kListPath, {200, "application/json", "[" + Entry("Alpha") + "]"});
    server.Serve("/icons/Alpha.png", GetParam().answer);
    server.Serve(kButtonPath, GetParam().answer);
    ServicesWorld world(server);
    auto* button = world.screens.ui("StartScreen/CrossPromotionButton").component<eng::Image>();
    // Must be taken before Settle, while the button still has its authored sprite, or there would
    // be nothing to compare with.
    const auto authoredButton = button->sprite;
    world.Settle();

    ASSERT_EQ(world.Panel().Entries().size(), 1u);
    const auto icon = world.Panel().Entries()[0]->Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->texture()->name(), "screens/promotion_icon") << "the placeholder stays";
    EXPECT_EQ(button->sprite, authoredButton);
    EXPECT_EQ(button->color.a, 1);
    // A refused picture must not be kept either, or a later LoadIcon could put it on the button.
    EXPECT_EQ(world.Panel().ButtonSprite(), nullptr);
}

// The truncated case is a valid picture cut after 60 bytes. The claimed size means 10,000,000,000
// pixels, so it has to be refused from the header, before memory is set aside. The 1100 by 8
// picture is well formed and has only 8,800 pixels, fewer than the 300 by 300 button that is
// accepted elsewhere, so its width alone rules it out.
INSTANTIATE_TEST_SUITE_P(
    ServerPictures, BadPictures,
    ::testing::Values(BadPicture{"NotAPicture", {200, "image/png", "GIF89a not a png at all"}},
                      BadPicture{"Truncated", {200, "image/png", SolidPng(64, 64, kRed).substr(0, 60)}},
                      BadPicture{"ClaimsHundredThousandSquared", {200, "image/png", PngHeaderClaiming(100000, 100000)}},
                      BadPicture{"TooLargeToKeep", {200, "image/png", SolidPng(1100, 8, kRed)}},
                      BadPicture{"Empty", {200, "image/png", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the entry's link, behind the gate -------------------------------------------

class EntryLinks : public ::testing::Test {
protected:
    // The link must be served before the world is made, because the start screen asks for the list
    // in the first frames.
    void Open(const std::string& url) {
        server.Serve(kListPath, {200, "application/json", "[" + Entry("Alpha", url) + "]"});
        world = std::make_unique<ServicesWorld>(server);
        ASSERT_TRUE(world->loaded());
        world->Settle();
        ASSERT_EQ(world->Panel().Entries().size(), 1u);
        // Into the panel, as a child would get there.
        world->screens.scenario().runSeconds(1);
        world->screens.tapOn("StartScreen/CrossPromotionButton");
        // Time for the panel to slide up before TapEntry touches anything on it.
        world->screens.scenario().runSeconds(3.5f);
    }
    // Looked up afresh on each call, since Open can put a new world in place between two calls.
    ParentLock& Gate() { return *UIManager::Instance()->Controller<ParentLock>("ParentLock"); }
    void TapEntry() {
        world->screens.scenario().tapOn(*world->Panel().Entries()[0]->object().find("Button"));
        world->screens.scenario().runFrames(1);
    }
    void Reply(int digit) {
        world->screens.tapOn("ParentLock/Digits/Digit" + std::to_string(digit));
        world->screens.scenario().runFrames(2);
    }
    // The list belongs to the current world's device, so the reference must not be kept past
    // world.reset().
    const std::vector<std::string>& Opened() { return world->screens.device().openedLinks; }

    // Declared before the world so that it is destroyed after it, and the world's client never
    // outlives the server it talks to.
    TestServer server;
    std::unique_ptr<ServicesWorld> world;
};

TEST_F(EntryLinks, AWebLinkOpensOnlyAfterTheRightAnswer) {
    Open("https://store.example/alpha");
    TapEntry();
    ASSERT_TRUE(UIManager::Instance()->IsActive("ParentLock")) << "the gate comes first";
    const int right = Gate().Result();
    // One more than the answer, or 1 after 9: 4 gives 5 and 9 gives 1. The reply is thus always
    // wrong, yet still has a digit button.
    Reply(right == 9 ? 1 : right + 1);
    EXPECT_TRUE(Opened().empty()) << "a wrong answer opens nothing";
    EXPECT_FALSE(UIManager::Instance()->IsActive("ParentLock"));

    TapEntry();
    // The answer is read again because the second tap may ask a different question.
    Reply(Gate().Result());
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], "https://store.example/alpha");
}

TEST_F(EntryLinks, OtherSchemesNeverLeaveTheApp) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "intent://scan/#Intent;scheme=zxing;end"}) {
        Open(url);
        TapEntry();
        // The gate opens for these links too; they are turned down only after the right answer, so
        // the test has to go all the way through.
        ASSERT_TRUE(UIManager::Instance()->IsActive("ParentLock"));
        Reply(Gate().Result());
        EXPECT_TRUE(Opened().empty()) << url;
        // Ends the old world before Open builds the next. Without it the new world would be
        // constructed while the old one was still alive, since the pointer lets go of the old one
        // only on assignment.
        world.reset();
    }
}

}  // namespace
}  // namespace rv::test
