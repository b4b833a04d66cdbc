#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_scene_types.h"
#include "game/app/shell/back_button.h"
#include "game/app/shell/shell_scene_types.h"
#include "game/app/shell/ui_manager.h"
#include "game/framework/loaded_world.h"

namespace rv {
namespace {

// The shell's own types; a component from a module above the shell in the
// main scene needs its table added here (or this test moved up with it).
eng::SceneTypes gameTypes() {
    eng::SceneTypes types;
    eng::addCoreSceneTypes(types);
    eng::addUiSceneTypes(types);
    AddShellSceneTypes(types);
    AddScreenSceneTypes(types);
    return types;
}

TEST(MainScene, LoadsWithTheCanvasRegistryAndEveryScreenShell) {
    const eng::SceneTypes types = gameTypes();
    eng::AssetLibrary assets(RV_BINARY_DIR "/content/art");
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR "/content");
    eng::World world;
    LoadedWorld::Scope scope(world);

    eng::LogCapture capture;
    const auto loaded = loader.load(world, "scenes/main.json");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 0u);

    eng::SceneObject* ui = loaded.root->find("UI");
    ASSERT_NE(ui, nullptr);
    auto* canvas = ui->component<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->camera.get(), loaded.root->find("MainCamera")->component<eng::Camera>());
    UIManager* manager = UIManager::Instance();
    ASSERT_EQ(manager, ui->component<UIManager>());
    EXPECT_EQ(manager->ReferenceSize(), (eng::Vec2{1920, 1080}));

    for (const char* name : {"StartScreen", "LevelScreen", "SettingScreen", "ParentLock", "CrossPromotionScreen",
                             "DiscoveryScene", "DigScene", "CleanScene", "RepairScene", "BexoScene",
                             "MuseumGamePlayScene", "MuseumShowDetailGamePlayScene", "ColorGamePlayScene",
                             "TransitionScene"}) {
        eng::SceneObject* screen = ui->findChild(name);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_TRUE(screen->activeInHierarchy()) << name;  // every screen starts active
    }
    // The back buttons are prefab copies with their art.
    eng::SceneObject* back = ui->find("SettingScreen/BackButton");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->component<eng::Image>()->sprite, nullptr);
    EXPECT_EQ(back->component<eng::Image>()->sprite->name(), "ui/back_button");
    EXPECT_NE(back->component<eng::Button>(), nullptr);
    EXPECT_NE(back->component<BackButton>(), nullptr);

    world.runFrame(1.0f / 60);
    manager->Init();  // no screen carries a controller yet: nothing registers, nothing breaks
    manager->OnUpdate();
}

// The example in the format document stays loadable.
TEST(MainScene, TheDocumentedExampleLoads) {
    std::ifstream in(RV_SOURCE_DIR "/docs/content-format.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::size_t section = doc.find("## Example");
    ASSERT_NE(section, std::string::npos);
    const std::size_t begin = doc.find("```json\n", section) + 8;
    const std::size_t end = doc.find("```", begin);
    ASSERT_NE(end, std::string::npos);

    const eng::SceneTypes types = gameTypes();
    eng::AssetLibrary assets;
    const eng::SceneLoader loader(types, assets, RV_SOURCE_DIR "/content");
    eng::World world;
    const auto loaded = loader.loadText(world, doc.substr(begin, end - begin), "content-format.md");
    EXPECT_TRUE(loaded) << loaded.error;
}

}  // namespace
}  // namespace rv
