/*
 * Builds the world the screen tests run in and tears it down again. The constructor installs the
 * engine systems, the device answers and any requested services, then loads a scene whose JSON
 * text is assembled from the options. A load failure is kept rather than thrown, so a test checks
 * loaded() before it looks up objects through ui(). One data folder is shared by the device
 * services and the scene's save manager, and the destructor removes it.
 */
#include "tests/game/screens_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/engine_setup.h"
#include "engine/core/scene_object.h"
#include "engine/io/scene_loader.h"
#include "engine/io/scene_types.h"
#include "game/app/game_types.h"
#include "game/services/http_client.h"
#include "game/services/service_settings.h"

namespace rv::test {

namespace {

// The UI part of the main scene: the map behind the start screen, the three
// authored screens and an empty cross-promotion panel.
std::string SceneText(const std::filesystem::path& dataFolder, bool withEntry, bool withServices) {
    // Each optional piece brings its own comma, trailing here and leading for the entry, so the
    // JSON stays valid when either is empty.
    std::string sdk = withServices ? R"({ "name": "SDKManager", "components": [{ "type": "SDKManager" }] },)" : "";
    // Last, as in the game's scene: its updates run after the screens' own.
    std::string entry = withEntry ? R"(, { "name": "Entry", "components": [{ "type": "MainGameStateMachine" }] })" : "";
    // The object name "UI" is part of the contract with ui(), which puts it in front of every
    // path.
    return R"({ "format": 1, "root": { "name": "Main", "children": [
      { "name": "MainCamera", "id": "camera", "transform": { "position": [0, 0, -10] },
        "components": [{ "type": "Camera", "fields": { "orthographicSize": 5 } }] },
      { "name": "Managers", "children": [)" + sdk + R"(
        { "name": "SoundManager", "components": [{ "type": "SoundManager" }] },
        { "name": "ParticleManager", "components": [{ "type": "ParticleManager" }] },
        { "name": "CulturalRelicCenter", "components": [{ "type": "CulturalRelicCenter" }] },
        { "name": "SaveData", "id": "userData", "components": [
          { "type": "UserData" },
          { "type": "GameDataManager", "fields": { "dataFolder": ")" + dataFolder.string() + R"(", "gameData": { "ref": "userData" } } }] } ] },
      { "name": "UI", "components": [
          { "type": "Canvas", "fields": { "camera": { "ref": "camera" }, "planeDistance": 100 } },
          { "type": "CanvasScaler", "fields": { "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
                                                "matchMode": "Expand" } },
          { "type": "PointerRaycaster" },
          { "type": "UIManager" } ],
        "children": [
          { "name": "LevelScreen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
          { "prefab": "scenes/screens/start_screen.json" },
          { "prefab": "scenes/screens/setting_screen.json" },
          { "prefab": "scenes/screens/cross_promotion.json" },
          { "prefab": "scenes/screens/parent_lock.json" } ] })" + entry + R"( ] } })";
}

}  // namespace

ScreensWorld::ScreensWorld(ScreensOptions options)
    : _assets(RV_BINARY_DIR "/content/art"), _scope(_scenario.world()) {
    eng::EngineSetup setup;
    setup.contentFolder = RV_SOURCE_DIR "/content";
    eng::installEngineSystems(world(), setup);
    _device = &world().addSystem<eng::FixedDeviceServices>();
    _device->language = options.language;
    _device->reachable = options.online;
    // The name is taken from the running test, so a world can only be built while one is running,
    // fixture construction included.
    _dataFolder = std::filesystem::temp_directory_path() /
                  ("rv-screens-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only the default folder is wiped. A caller's folder replaces it afterwards and keeps its
    // contents, such as a lock taken beforehand.
    std::filesystem::remove_all(_dataFolder);
    if (!options.dataFolder.empty()) _dataFolder = options.dataFolder;
    _device->dataFolder = _dataFolder;

    // With neither option set, the world has no ServiceSettings at all; with services but no
    // address, it has settings whose address is empty.
    if (!options.promotionBase.empty() || options.withServices) {
        ServiceSettings settings;
        settings.promotionBaseAddress = options.promotionBase;
        world().addSystem<ServiceSettings>(settings);
    }
    if (options.withServices) world().addSystem<HttpClient>();

    const eng::SceneTypes types = MakeSceneTypes();
    const eng::SceneLoader loader(types, _assets, RV_SOURCE_DIR "/content");
    const eng::SceneLoadResult result =
        loader.loadText(world(), SceneText(_dataFolder, options.withEntry, options.withServices), "screens-world");
    // On failure the root stays empty, which is what loaded() reports, and error() gives the
    // reason.
    _root = result.root;
    _error = result.error;
}

ScreensWorld::~ScreensWorld() {
    std::error_code ignored;
    // The error code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test run.
    std::filesystem::remove_all(_dataFolder, ignored);
}

eng::SceneObject& ScreensWorld::ui(const std::string& path) {
    eng::SceneObject* found = _root ? _root->find("UI/" + path) : nullptr;
    if (found == nullptr) {
        // Records a failure without stopping the test. The root is returned only because a
        // reference is needed, so later checks in that test may look at the wrong object.
        ADD_FAILURE() << "no object UI/" << path;
        return *_root;
    }
    return *found;
}

}  // namespace rv::test
