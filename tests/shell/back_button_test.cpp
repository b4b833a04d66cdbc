/*
 * Taps a real BackButton in a small world and counts what comes out: backs through the manager's
 * callback and sounds through a component beside it. In the default mode a first tap arms the
 * button and turns it, and a second one in time performs back. The fixture has already run one
 * frame when a test begins, so times are counted in further frames of 0.1 s.
 */
#include "game/app/shell/back_button.h"

#include <gtest/gtest.h>

#include "engine/core/canvas.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_raycaster.h"
#include "engine/ui/ui_scene_types.h"
#include "game/app/shell/ui_manager.h"
#include "game/framework/loaded_world.h"
#include "tests/support/scenario.h"

namespace rv {
namespace {

// Takes the button's sound call and only counts it, so a test can tell how often a tap was acted
// on.
class Clicker : public eng::Component, public BackButtonSound {
public:
    int sounds = 0;
    void PlayBackButtonSound(eng::SceneObject&) override { ++sounds; }
};

// A canvas with the registry and one back button, run at 0.1 s per frame.
class BackButtonScene : public ::testing::Test {
protected:
    // The scenario is declared before the scope, so the world exists when the scope makes it the
    // loaded one and is still there when the scope ends.
    BackButtonScene() : scenario({.frameTime = 0.1f}), scope(scenario.world()) {
        eng::World& world = scenario.world();
        world.addSystem<eng::TweenSystem>();
        world.addSystem<eng::EventSystem>();
        eng::SceneObject& ui = world.createObject("UI");
        ui.addComponent<eng::Canvas>();
        ui.addComponent<eng::PointerRaycaster>();
        manager = &ui.addComponent<UIManager>();
        manager->SetOnBackCallback(Function<>::Of([this] { ++backs; }));
        sound = &ui.addComponent<Clicker>();

        button = &world.createObject("Back", &ui);
        button->transform().makeRect();
        button->transform().setSizeDelta({160, 160});
        button->addComponent<eng::Image>();
        button->addComponent<eng::Button>();
        back = &button->addComponent<BackButton>();
        scenario.runFrames(1);  // start: the back button finds its button
    }

    float angle() const { return button->transform().localEulerAngles().z; }
    void tap() { scenario.tapOn(*button); }  // press frame + release frame (the click)

    eng::test::Scenario scenario;
    LoadedWorld::Scope scope;
    UIManager* manager = nullptr;
    Clicker* sound = nullptr;
    eng::SceneObject* button = nullptr;
    BackButton* back = nullptr;
    int backs = 0;
};

TEST_F(BackButtonScene, SecondTapWithinTheArmedTimePerformsBack) {
    tap();  // armed at t = 0 (the release frame)
    EXPECT_TRUE(back->IsActive());
    EXPECT_NEAR(angle(), 270, 1e-3);  // turned 90 degrees clockwise
    EXPECT_EQ(sound->sounds, 1);

    // With the release at t = 0, six frames lead to 0.6 s; the press then falls on 0.7 s and the
    // release on 0.8 s, inside the armed time.
    scenario.runSeconds(0.6f);
    tap();  // the click lands 0.8 s after the first
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(back->IsActive());
    scenario.runSeconds(0.3f);
    // The remainder treats a finished full turn of 360 degrees the same as 0.
    EXPECT_NEAR(std::fmod(angle(), 360.0f), 0, 1e-3);  // turned back
    EXPECT_EQ(sound->sounds, 2);
}

// A late tap counts as a new first tap: it performs no back and leaves the button armed.
TEST_F(BackButtonScene, SecondTapAfterTheArmedTimeArmsAgain) {
    tap();
    scenario.runSeconds(1.0f);
    // Just over 1 s after arming the button turned back by itself.
    EXPECT_FALSE(back->IsActive());
    tap();  // the click lands 1.2 s after the first
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(back->IsActive());
    EXPECT_NEAR(angle(), 270, 1e-3);  // the turn-back was jumped to its end first
}

TEST_F(BackButtonScene, TheBackKeyTapsTheButton) {
    scenario.pressBack();  // a tap by key: arms
    EXPECT_TRUE(back->IsActive());
    scenario.pressBack();
    EXPECT_EQ(backs, 1);
    // No frame runs between Reset and the check, so Reset itself has to bring the angle to rest
    // without waiting for a tween.
    back->Reset();
    EXPECT_NEAR(std::fmod(angle(), 360.0f), 0, 1e-3);
}

TEST_F(BackButtonScene, SingleTapModePerformsBackAtOnce) {
    eng::SceneTypes types;
    eng::addUiSceneTypes(types);
    AddScreenSceneTypes(types);
    eng::AssetLibrary assets;
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR "/content");
    // The fixture's button is switched off so that only the loaded one can take the tap and raise
    // the count.
    button->setActive(false);
    const auto loaded = loader.loadText(scenario.world(), R"({"format": 1, "root": {
        "name": "QuickBack", "rect": {"sizeDelta": [160, 160]},
        "components": [{"type": "Image"}, {"type": "Button"},
                       {"type": "BackButton", "fields": {"_doubleClick": false}}]}})",
                                        "quick.json", &manager->object());
    ASSERT_TRUE(loaded) << loaded.error;
    // The loaded button needs a frame to start, as the fixture's did, before a tap can reach it.
    scenario.runFrames(1);
    scenario.tapOn(*loaded.root);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(loaded.root->component<BackButton>()->IsActive());
    EXPECT_NEAR(std::fmod(loaded.root->transform().localEulerAngles().z, 360.0f), 0, 1e-3);  // never turned
}

// A BackButton on an object with no Button component must stay idle for both a tap and the back
// key, without arming.
TEST_F(BackButtonScene, WithoutAButtonNothingHappens) {
    eng::SceneObject& bare = scenario.world().createObject("Bare", button->parent());
    bare.transform().makeRect();
    bare.addComponent<eng::Image>();
    auto& lonely = bare.addComponent<BackButton>();
    // Otherwise the back key could reach the fixture's working button and hide the result.
    button->setActive(false);
    scenario.runFrames(1);
    scenario.tapOn(bare);
    scenario.pressBack();
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(lonely.IsActive());
}

}  // namespace
}  // namespace rv
