#pragma once
// The dirt materials the Clean templates name besides the three-layer
// "restoration/dirt": a category that rubs only once and then cleans by
// tapping needs two layers (dust, then rock), since a tap takes off one.
#include <string_view>

namespace eng {
class AssetLibrary;
}

namespace rv {

inline constexpr std::string_view TWO_LAYER_DIRT_MATERIAL_NAME = "restoration/dirt_two_layers";

// Registers the three-layer dirt material and the two-layer one, and with
// them the museum's colouring material: every material the scene files name.
void AddCleanMaterials(eng::AssetLibrary& assets);

}  // namespace rv
