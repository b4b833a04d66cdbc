#pragma once
// Builds the sound manager's templates from the authored sound bank: one
// child per ESoundType member, named after it, carrying an audio source with
// the member's clip, authored volume and loop flag, and a typed controller.
#include "engine/audio/sound_bank.h"

namespace eng {
class SceneObject;
}

namespace rv {

// Members the bank has no sound for are logged and get no template. Returns
// the number of templates made. Call before SoundManager::Init.
int BuildSoundTemplates(eng::SceneObject& managerObject, const eng::SoundBank& bank);

}  // namespace rv
