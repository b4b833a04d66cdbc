#pragma once
// The world's audio system as audio sources see it: the mixer they play
// through. The application's sound output implements it (it also owns the
// sink that drains the mixer); sources find it with world.system<AudioSystem>().
#include "engine/audio/mixer.h"
#include "engine/core/world_system.h"

namespace eng {

class AudioSystem : public WorldSystem {
public:
    virtual Mixer& mixer() = 0;
};

}  // namespace eng
