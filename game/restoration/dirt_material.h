#pragma once
// The material of the Clean stage's pieces: the piece's picture under three
// dirt layers (dust on top, then rock, then dirt), each drawn from its own
// repeating picture. Scene files name it "restoration/dirt" in a mask's
// `_material`; the mask gives each piece its own copy.
#include <memory>
#include <string_view>

namespace eng {
class AssetLibrary;
class Material;
}  // namespace eng

namespace rv {

inline constexpr std::string_view DIRT_MATERIAL_NAME = "restoration/dirt";

// The material with every layer on; layers whose picture is missing draw as
// their plain colour.
std::shared_ptr<eng::Material> MakeDirtMaterial(eng::AssetLibrary& assets);
// Registers it under DIRT_MATERIAL_NAME.
void AddDirtMaterial(eng::AssetLibrary& assets);

}  // namespace rv
