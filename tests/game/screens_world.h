#pragma once
// A headless world with the authored first screens under a 1920x1080 canvas,
// the save manager writing into a temporary folder, and device services that
// answer as a test wants. With the entry component the world starts the game
// in its first frame; without it the test initialises the screens itself.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/device_services.h"
#include "engine/core/ref.h"
#include "engine/io/scene_assets.h"
#include "game/framework/loaded_world.h"
#include "tests/support/scenario.h"

namespace eng {
class SceneObject;
}

namespace rv::test {

struct ScreensOptions {
    std::string language = "English";
    bool online = false;
    bool withEntry = true;
    // The cross-promotion service's address; empty: none is set.
    std::string promotionBase{};
    // Web requests and the store bridge's manager, for the services' tests.
    bool withServices = false;
    // Empty: a fresh temporary folder. Removed with the world either way.
    std::filesystem::path dataFolder{};
};

class ScreensWorld {
public:
    explicit ScreensWorld(ScreensOptions options = {});
    ~ScreensWorld();

    eng::test::Scenario& scenario() { return _scenario; }
    eng::World& world() { return _scenario.world(); }
    eng::FixedDeviceServices& device() { return *_device; }
    // The object at `path` below the canvas ("ParentLock/Digits/Digit3"); fails the test when absent.
    eng::SceneObject& ui(const std::string& path);
    bool loaded() const { return static_cast<bool>(_root); }
    const std::string& error() const { return _error; }

    // Runs one frame with a tap on the object: press, release.
    void tapOn(const std::string& path) { _scenario.tapOn(ui(path)); }

private:
    eng::test::Scenario _scenario;
    eng::AssetLibrary _assets;
    LoadedWorld::Scope _scope;
    eng::FixedDeviceServices* _device = nullptr;
    std::filesystem::path _dataFolder;
    eng::Ref<eng::SceneObject> _root;
    std::string _error;
};

}  // namespace rv::test
