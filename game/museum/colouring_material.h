#pragma once
// The material of the colouring picture: the line picture over the painted
// copy ("_ColorTex"), the darker of the two, so the lines keep their colour
// on any paint and the paint shows only inside the picture. Scene files name it
// "museum/colouring" in a ColorPicture's `_material`; the picture gives its
// image its own copy.
#include <string_view>

namespace eng {
class AssetLibrary;
}

namespace rv {

inline constexpr std::string_view COLOURING_MATERIAL_NAME = "museum/colouring";

void AddColouringMaterial(eng::AssetLibrary& assets);

}  // namespace rv
