#pragma once
// The component types the game's scene files may name. The entry point and
// the scene tests build their type table here, so a scene loads the same
// everywhere.
namespace eng {
class SceneTypes;
}

namespace rv {

// Every game component a scene may carry: the screen registry and shell
// pieces, the save manager and relic catalogue, sound and particle managers,
// the guide character, the entry component and the first screens.
void AddGameSceneTypes(eng::SceneTypes& types);

// The engine's types (camera, canvas, UI, tweens, audio, particles, physics)
// and the game's, in one table.
eng::SceneTypes MakeSceneTypes();

}  // namespace rv
