/*
 * Builds a canvas with a UIManager in a loaded world and checks how the manager registers screens
 * by name, shows, hides and ticks them, passes on the back action and maps screen points to canvas
 * units. Screens write their hooks into one shared journal, so a test can compare the exact order
 * of calls. Screens must be created before the manager's Init, which is when they are found and
 * registered.
 */
#include "game/app/shell/ui_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/world.h"
#include "game/framework/loaded_world.h"

namespace rv {
namespace {

using Journal = std::vector<std::string>;

// Journals the hooks the manager calls as "name:hook". Init, OnActive and OnDeactive run the base
// class first, so an entry means that the base work is already done.
class TestScreen : public UIController {
public:
    static constexpr std::string_view typeName = "TestScreen";
    Journal* journal = nullptr;
    // Lets a test change the set of shown screens from inside a tick. It runs after "update" is
    // noted, so entries it causes come later in the journal.
    std::function<void()> duringUpdate;

    void Init() override {
        UIController::Init();
        note("init");
    }
    void OnUpdate() override {
        note("update");
        if (duringUpdate) duringUpdate();
    }
    void OnActive() override {
        UIController::OnActive();
        note("active");
    }
    void OnDeactive() override {
        UIController::OnDeactive();
        note("deactive");
    }
    // Decides which hook Init triggers: with true the screen stays shown and notes "active", with
    // false it is hidden and notes "deactive".
    void setAutoActive(bool on) { _autoActive = on; }

private:
    void note(const char* what) {
        if (journal) journal->push_back(Name() + ":" + what);
    }
};

// Exists only to ask for a registered name with the wrong controller type.
class OtherScreen : public UIController {
public:
    void OnUpdate() override {}
};

class ScreenRegistry : public ::testing::Test {
protected:
    ScreenRegistry() : scope(world) {
        root = &world.createObject("UI");
        root->addComponent<eng::Canvas>();
        root->addComponent<eng::CanvasScaler>();
        manager = &root->addComponent<UIManager>();
    }

    // The journal and the flag are set here, before the manager's Init runs, or the registration
    // entries would be lost. Without a parent the screen goes directly under the canvas root.
    TestScreen& screen(const std::string& name, bool autoActive = false, eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = world.createObject(name, parent ? parent : root);
        auto& s = o.addComponent<TestScreen>();
        s.journal = &journal;
        s.setAutoActive(autoActive);
        return s;
    }
    // Hands over the entries and leaves the journal empty, so each comparison covers only what
    // happened since the last take.
    Journal take() { return std::exchange(journal, {}); }

    // Declared first because the scope is built from the world, and the raw pointers below refer
    // to objects the world holds.
    eng::World world;
    LoadedWorld::Scope scope;
    eng::SceneObject* root = nullptr;
    UIManager* manager = nullptr;
    Journal journal;
};

// Registration goes depth first and calls the show or hide hook before Init for each screen.
// LevelScreen is hidden before its child Nested is reached, yet Nested is registered. Sleeping
// sits under a shelf that was inactive beforehand, so it is skipped even though it asks to be
// shown.
TEST_F(ScreenRegistry, InitRegistersActiveScreensInHierarchyOrder) {
    TestScreen& start = screen("StartScreen", true);
    TestScreen& level = screen("LevelScreen");
    eng::SceneObject& shelf = world.createObject("Shelf", root);
    screen("Nested", false, &level.object());  // below a screen hidden at registration: still found
    screen("Sleeping", true, &shelf);
    shelf.setActive(false);

    manager->Init();
    EXPECT_EQ(take(), (Journal{"StartScreen:active", "StartScreen:init", "LevelScreen:deactive", "LevelScreen:init",
                               "Nested:deactive", "Nested:init"}));
    EXPECT_TRUE(start.object().activeSelf());
    EXPECT_FALSE(level.object().activeSelf());
    EXPECT_EQ(manager->Controller<TestScreen>("LevelScreen"), &level);
    EXPECT_EQ(manager->Controller<OtherScreen>("LevelScreen"), nullptr);  // wrong type: none
    EXPECT_EQ(manager->Controller<TestScreen>("Sleeping"), nullptr);      // inactive at start: never registered
    EXPECT_EQ(manager->Controller<TestScreen>("Nope"), nullptr);
}

// A name leads to one controller only, so showing "Dup" reaches the second screen and leaves the
// first one hidden.
TEST_F(ScreenRegistry, LaterRegistrationUnderTheSameNameWins) {
    TestScreen& first = screen("Dup");
    TestScreen& second = screen("Dup");
    manager->Init();
    EXPECT_EQ(manager->Controller<TestScreen>("Dup"), &second);
    manager->ActiveController("Dup");
    EXPECT_TRUE(second.object().activeSelf());
    EXPECT_FALSE(first.object().activeSelf());
}

// Repeated or pointless requests must not run hooks again, and unknown names are ignored. After
// both screens are hidden, an update ticks nothing.
TEST_F(ScreenRegistry, ShowingTwiceAndHidingUnshownScreensChangeNothing) {
    screen("A");
    screen("B");
    manager->Init();
    take();
    manager->ActiveController("A");
    manager->ActiveController("A");
    manager->DeactiveController("B");
    manager->ActiveController("Unregistered");
    manager->DeactiveController("Unregistered");
    EXPECT_EQ(take(), (Journal{"A:active"}));
    EXPECT_TRUE(manager->IsActive("A"));

    manager->ActiveController("B");
    manager->DeactiveAllController();
    EXPECT_EQ(take(), (Journal{"B:active", "A:deactive", "B:deactive"}));
    manager->OnUpdate();
    EXPECT_TRUE(take().empty());
}

TEST_F(ScreenRegistry, ListWalkWhileScreensHideAndShowDuringTheUpdate) {
    TestScreen& a = screen("A");
    screen("B");
    screen("C");
    screen("D");
    manager->Init();
    for (const char* name : {"A", "B", "C"}) manager->ActiveController(name);
    take();

    // A hides itself: B moves into its place and misses this pass; D, shown
    // during the pass, is ticked in it.
    a.duringUpdate = [&] {
        manager->DeactiveController("A");
        manager->ActiveController("D");
    };
    // The walk goes by position. A at 0 turns the list A, B, C into B, C, D; position 1 is then C
    // and position 2 is D. The next pass starts at B again.
    manager->OnUpdate();
    EXPECT_EQ(take(), (Journal{"A:update", "A:deactive", "D:active", "C:update", "D:update"}));
    manager->OnUpdate();
    EXPECT_EQ(take(), (Journal{"B:update", "C:update", "D:update"}));
}

// One callback is held at a time, and installing another replaces it. Removal compares receiver
// and method, so an equal Function made on the spot removes it while one for another method does
// not.
TEST_F(ScreenRegistry, TheSingleBackCallback) {
    struct Receiver {
        int flow = 0, mode = 0;
        void OnFlowBack() { ++flow; }
        void OnModeBack() { ++mode; }
    } r;
    manager->OnBack();  // nothing installed: nothing happens

    manager->SetOnBackCallback(Function<>(&r, &Receiver::OnFlowBack));
    manager->SetOnBackCallback(Function<>());  // empty: ignored
    manager->OnBack();
    EXPECT_EQ(r.flow, 1);

    manager->SetOnBackCallback(Function<>(&r, &Receiver::OnModeBack));
    manager->UnsetOnBackCallback(Function<>(&r, &Receiver::OnFlowBack));  // not the installed one
    manager->OnBack();
    EXPECT_EQ(r.mode, 1);
    manager->UnsetOnBackCallback(Function<>(&r, &Receiver::OnModeBack));  // made again: equal
    manager->OnBack();
    // The sum stays at 2 because the last OnBack found no callback.
    EXPECT_EQ(r.flow + r.mode, 2);
}

// The size follows the screen, while the reference size is the scaler's design size and does not
// change with it.
TEST_F(ScreenRegistry, SizesAndScreenToCanvasMapping) {
    world.setScreenSize({1280, 720});
    manager->Init();
    EXPECT_EQ(manager->Size(), (eng::Vec2{1280, 720}));
    EXPECT_EQ(manager->Width(), 1280);
    EXPECT_EQ(manager->ReferenceSize(), (eng::Vec2{1920, 1080}));
}

TEST_F(ScreenRegistry, ScreenPointsBecomeCanvasUnitsAtEveryScreenSize) {
    // Matching the width: the canvas is 1920 wide at any screen width, and the
    // screen's far corner lands on the canvas's far corner.
    auto& scaler = *root->component<eng::CanvasScaler>();
    scaler.matchMode = eng::CanvasScaler::MatchMode::MatchWidthOrHeight;
    // Zero means that only the width counts. At 1280 wide one pixel is 1920 / 1280 = 1.5 units, so
    // (640, 180) becomes (960, 270). At 3840 wide it is 0.5, and a height of 1080 gives 540 units.
    scaler.matchWidthOrHeight = 0;
    struct Case {
        eng::ScreenSize screen;
        eng::Vec2 point, expected;
    };
    const Case cases[] = {
        {{1280, 720}, {640, 180}, {960, 270}},
        {{1280, 720}, {1280, 720}, {1920, 1080}},
        {{3840, 1080}, {1920, 540}, {960, 270}},
        {{3840, 1080}, {3840, 1080}, {1920, 540}},
    };
    for (const Case& c : cases) {
        // No frame runs between setting the size and mapping the point, so the mapping must use
        // the current size, not one remembered from an earlier case.
        world.setScreenSize(c.screen);
        const eng::Vec2 got = manager->TransformScreenToUI(c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.screen.width << "x" << c.screen.height;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.screen.width << "x" << c.screen.height;
    }

    // Expanding (the game's canvas): the design area fits, the canvas grows
    // along the other side.
    scaler.matchMode = eng::CanvasScaler::MatchMode::Expand;
    // The smaller ratio wins: 1280 / 1920 = 0.667 against 1440 / 1080 = 1.333. The width stays
    // 1920 units and the height grows to 1440 / 0.667 = 2160.
    world.setScreenSize({1280, 1440});
    const eng::Vec2 corner = manager->TransformScreenToUI({1280, 1440});
    EXPECT_NEAR(corner.x, 1920, 1e-3);
    EXPECT_NEAR(corner.y, 2160, 1e-3);
}

}  // namespace
}  // namespace rv
