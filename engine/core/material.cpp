/*
 * Looks parameters up by name without inserting missing ones; the maps' transparent comparison
 * takes a string_view without building a string.
 */
#include "engine/core/material.h"

namespace eng {

float Material::getFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::getColor(std::string_view name) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace eng
