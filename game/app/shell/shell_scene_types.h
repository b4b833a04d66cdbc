#pragma once
// The shell's component types that scene files may name.

namespace eng {
class SceneTypes;
}

namespace rv {

// Registers TextTranslator. Translation bundles are data files, loaded with
// LoadTranslationFolder before the scene (their arrays are not scene fields).
void AddShellSceneTypes(eng::SceneTypes& types);

}  // namespace rv
