/*
 * Loads the real main scene into a headless world and checks it in two states: as loaded, before
 * any frame has run, and again after two frames, when the entry component has started the game.
 * The first part looks at the camera, the screens and the back buttons, the second at the flow
 * state and at what the UI manager shows. The order matters, because screens that must be active
 * after loading must be hidden once the game has started.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/device_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/camera.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/image.h"
#include "game/app/game_types.h"
#include "game/restoration/clean_materials.h"
#include "game/app/main_game_state_machine.h"
#include "game/app/shell/back_button.h"
#include "game/app/shell/ui_manager.h"
#include "game/framework/loaded_world.h"
#include "tests/support/scenario.h"

namespace rv {
namespace {

// The game's own scene: every screen in place, started the way the entry
// point starts it.
TEST(MainScene, StartsTheGameOnTheStartScreen) {
    eng::test::Scenario s;
    LoadedWorld::Scope scope(s.world());
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    eng::installEngineSystems(s.world(), setup);
    // A fixed language keeps the outcome independent of the machine the test runs on.
    s.world().addSystem<eng::FixedDeviceServices>().language = "English";
    const eng::SceneTypes types = MakeSceneTypes();
    eng::AssetLibrary assets(RV_BINARY_DIR "/content/art");
    AddCleanMaterials(assets);
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR "/content");
    // Capturing starts just before the load, so errors that are only logged fail the test even
    // when the loader reports success.
    eng::LogCapture capture;
    const auto loaded = loader.load(s.world(), "scenes/main.json");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 0u);

    eng::SceneObject* canvas = loaded.root->find("UI");
    ASSERT_NE(canvas, nullptr);
    // Compares the pointers: the canvas has to refer to the very camera component on MainCamera,
    // not just to some camera.
    EXPECT_EQ(canvas->component<eng::Canvas>()->camera.get(), loaded.root->find("MainCamera")->component<eng::Camera>());
    for (const char* name : {"StartScreen", "LevelScreen", "SettingScreen", "ParentLock", "CrossPromotionScreen",
                             "DiscoveryScene", "DigScene", "CleanScene", "RepairScene", "BexoScene",
                             "MuseumGamePlayScene", "MuseumShowDetailGamePlayScene", "ColorGamePlayScene",
                             "TransitionScene"}) {
        // Only presence is asked of these screens; which of them are active is checked separately
        // below.
        eng::SceneObject* screen = canvas->findChild(name);
        ASSERT_NE(screen, nullptr) << name;
    }
    // The built screens start active (registration hides what is not shown);
    // shells of screens still to be built stay hidden.
    for (const char* name : {"StartScreen", "SettingScreen", "ParentLock"})
        EXPECT_TRUE(canvas->findChild(name)->activeInHierarchy()) << name;
    for (const char* path : {"SettingScreen/BackButton", "CrossPromotionScreen/BackButton"}) {
        eng::SceneObject* back = canvas->find(path);
        ASSERT_NE(back, nullptr) << path;
        EXPECT_EQ(back->component<eng::Image>()->sprite->name(), "ui/back_button") << path;
        EXPECT_NE(back->component<BackButton>(), nullptr) << path;
    }

    // Everything above describes the scene as loaded and has to stay ahead of these frames, which
    // start the game and change which screens are active.
    s.runFrames(2);
    auto* entry = s.world().findComponent<MainGameStateMachine>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Flow().GetCurStateName(), "startscreen");
    UIManager* ui = UIManager::Instance();
    EXPECT_TRUE(ui->IsActive("StartScreen"));
    for (const char* hidden : {"SettingScreen", "ParentLock"}) {
        // A registered controller is required as well, since a screen that is merely unknown to
        // the manager could also count as not active.
        EXPECT_NE(ui->Controller<UIController>(hidden), nullptr) << hidden;
        EXPECT_FALSE(ui->IsActive(hidden)) << hidden;
    }
    EXPECT_EQ(ui->ReferenceSize(), (eng::Vec2{1920, 1080}));
    // The start screen draws over the map behind it.
    EXPECT_GT(canvas->findChild("StartScreen")->siblingIndex(), canvas->findChild("LevelScreen")->siblingIndex());
}

}  // namespace
}  // namespace rv
