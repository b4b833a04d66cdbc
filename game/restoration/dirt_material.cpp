/*
 * Builds the dirt material from a table of layers and registers it with the asset library under
 * its shared name. The loop treats the rows alike, so changing a layer means editing its row.
 */
#include "game/restoration/dirt_material.h"

#include <string>

#include "engine/core/material.h"
#include "engine/io/scene_assets.h"

namespace rv {

namespace {
// factor and picture name properties of the material, while art is the key the picture is looked
// up by in the library.
struct Layer {
    const char* factor;
    const char* picture;
    const char* art;
    float strength;
};
// Dust is a thin film: a little of what lies under it shows through.
constexpr Layer kLayers[] = {
    {"_DustFactor", "_DustTex", "restoration/dirt_layer_dust", 0.9f},
    {"_RockFactor", "_RockTex", "restoration/dirt_layer_rock", 1.0f},
    {"_DirtyFactor", "_DirtyTex", "restoration/dirt_layer_dirt", 1.0f},
};
}  // namespace

std::shared_ptr<eng::Material> MakeDirtMaterial(eng::AssetLibrary& assets) {
    auto material = std::make_shared<eng::Material>("dirt", std::string(DIRT_MATERIAL_NAME));
    material->setColor("_Color", eng::Color::white());
    for (const Layer& layer : kLayers) {
        material->setFloat(layer.factor, layer.strength);
        // The strength is already set by now, so a layer without a picture is still switched on.
        if (auto picture = assets.texture(layer.art)) material->setTexture(layer.picture, std::move(picture));
    }
    return material;
}

void AddDirtMaterial(eng::AssetLibrary& assets) {
    assets.addMaterial(std::string(DIRT_MATERIAL_NAME), MakeDirtMaterial(assets));
}

}  // namespace rv
