#pragma once
// Makes the user-interface components nameable in scene files.
namespace eng {

class SceneTypes;

// Graphic, Image, Text, Button, Slider, ScrollView, GridLayout, PointerRaycaster.
void addUiSceneTypes(SceneTypes& types);

}  // namespace eng
