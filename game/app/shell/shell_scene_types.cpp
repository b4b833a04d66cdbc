/*
 * Registers the text translator under the types a scene can create.
 */
#include "game/app/shell/shell_scene_types.h"

#include "engine/io/scene_types.h"
#include "game/app/shell/text_translator.h"

namespace rv {

void AddShellSceneTypes(eng::SceneTypes& types) {
    types.add<TextTranslator>();
}

}  // namespace rv
