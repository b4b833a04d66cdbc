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

// The main scene itself needs every game type; tests/game/main_scene_test.cpp loads it.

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
