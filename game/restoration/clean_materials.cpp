/*
 * Registers the materials the scene files refer to by name, deriving the two-layer dirt from the
 * ordinary one.
 */
#include "game/restoration/clean_materials.h"

#include <string>

#include "engine/core/material.h"
#include "engine/io/scene_assets.h"
#include "game/museum/colouring_material.h"
#include "game/restoration/dirt_material.h"

namespace rv {

void AddCleanMaterials(eng::AssetLibrary& assets) {
    // A dirt material that is already registered is kept, not replaced.
    if (!assets.material(DIRT_MATERIAL_NAME)) AddDirtMaterial(assets);
    auto twoLayers = MakeDirtMaterial(assets);
    twoLayers->setFloat("_DirtyFactor", 0);
    assets.addMaterial(std::string(TWO_LAYER_DIRT_MATERIAL_NAME), std::move(twoLayers));
    AddColouringMaterial(assets);
}

}  // namespace rv
