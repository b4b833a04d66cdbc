#pragma once
// The stage templates of the relics, loaded from their scene files the first
// time a level needs them and kept, inactive, for the copies that later
// levels make. Nothing of a relic's stages is read at start-up. A world
// without this service finds templates as objects of its own scene.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/io/scene_types.h"

namespace eng {
class SceneObject;
}

namespace rv {

class StageTemplates : public eng::WorldSystem {
public:
    StageTemplates(eng::SceneTypes types, std::filesystem::path contentFolder)
        : _types(std::move(types)), _contentFolder(std::move(contentFolder)) {}

    // Whether `path` names a scene file (rather than an object of the scene).
    static bool IsSceneFile(std::string_view path);

    // The template in the scene file `path` (relative to the content folder),
    // loaded on first use; none when it does not load, with the loader's
    // message (file, object, field) in `error`.
    eng::SceneObject* Find(const std::string& path, std::string* error = nullptr);

private:
    eng::SceneTypes _types;
    std::filesystem::path _contentFolder;
    eng::Ref<eng::SceneObject> _shelf;
    std::map<std::string, eng::Ref<eng::SceneObject>, std::less<>> _loaded;
};

}  // namespace rv
