/*
 * Loads relic stage templates on demand and hands back the cached object on later requests.
 * Templates hang under one inactive shelf object, created on the first load that finds an asset
 * system.
 */
#include "game/data/stage_templates.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_loader.h"

namespace rv {

bool StageTemplates::IsSceneFile(std::string_view path) { return path.ends_with(".json"); }

eng::SceneObject* StageTemplates::Find(const std::string& path, std::string* error) {
    // A known path whose object is gone falls through and is loaded again.
    if (const auto known = _loaded.find(path); known != _loaded.end())
        if (eng::SceneObject* loaded = known->second.get()) return loaded;
    auto* assets = world().system<eng::AssetSystem>();
    if (assets == nullptr) {
        if (error) *error = path + ": the world has no asset library";
        return nullptr;
    }
    if (!_shelf) {
        eng::SceneObject& shelf = world().createObject("StageTemplates");
        shelf.setActive(false);
        _shelf = &shelf;
    }
    const eng::SceneLoader loader(_types, assets->library(), _contentFolder);
    const eng::SceneLoadResult result = loader.load(world(), path, _shelf.get());
    if (!result) {
        eng::log::error("relics", result.error);
        if (error) *error = result.error;
        return nullptr;
    }
    // Stored only after a successful load, so a failed path is tried again next time.
    _loaded[path] = result.root;
    return result.root.get();
}

}  // namespace rv
