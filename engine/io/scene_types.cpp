/*
 * Answers the scene loader's lookups of component types, asset fields and enumeration names, and
 * registers the core's own types; a name that is not found gives null, and the caller words the
 * error.
 */
#include "engine/io/scene_types.h"

#include "engine/core/camera.h"
#include "engine/core/canvas.h"
#include "engine/io/scene_assets.h"

namespace eng {

const AssetField* SceneFieldHints::asset(std::string_view name) const {
    // The first match wins if a name was added twice.
    for (const AssetField& f : assets_)
        if (f.name == name) return &f;
    return nullptr;
}

const std::vector<std::string>* SceneFieldHints::enumNamesOf(std::string_view field) const {
    const auto found = enums_.find(field);
    return found != enums_.end() ? &found->second : nullptr;
}

// Returns an untyped pointer that addAsset casts back, so kind and the member's asset type must
// agree.
std::shared_ptr<void> SceneFieldHints::lookUp(AssetLibrary& library, AssetKind kind, std::string_view name) {
    switch (kind) {
    case AssetKind::Sprite: return library.sprite(name);
    case AssetKind::Texture: return library.texture(name);
    case AssetKind::Material: return library.material(name);
    }
    return nullptr;
}

const SceneType* SceneTypes::find(std::string_view name) const {
    const auto found = types_.find(name);
    return found != types_.end() ? &found->second : nullptr;
}

void SceneTypes::setHints(std::string_view name, SceneFieldHints hints) {
    // An unknown name is ignored without an error, so the type has to be added before its hints.
    if (const auto found = types_.find(name); found != types_.end()) found->second.hints = std::move(hints);
}

std::vector<std::string> SceneTypes::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

void addCoreSceneTypes(SceneTypes& types) {
    types.add<Camera>().add<Canvas>().add<CanvasScaler>();
    // The core knows nothing of scene files, so its enumeration names live here.
    SceneFieldHints scaler;
    // The order gives the values: ConstantPixelSize is 0 and ScaleWithScreenSize is 1.
    scaler.enumNames("scaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"});
    scaler.enumNames("matchMode", {"MatchWidthOrHeight", "Expand", "Shrink"});
    types.setHints("CanvasScaler", std::move(scaler));
}

}  // namespace eng
