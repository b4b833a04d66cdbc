/*
 * Puts one material into the asset library, built from "colouring" and stored under the constant
 * that scene files refer to.
 */
#include "game/museum/colouring_material.h"

#include <memory>
#include <string>

#include "engine/core/material.h"
#include "engine/io/scene_assets.h"

namespace rv {

void AddColouringMaterial(eng::AssetLibrary& assets) {
    assets.addMaterial(std::string(COLOURING_MATERIAL_NAME),
                       std::make_shared<eng::Material>("colouring", std::string(COLOURING_MATERIAL_NAME)));
}

}  // namespace rv
