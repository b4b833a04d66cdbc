#pragma once
// Installs every engine system a game world needs, in one place, so the
// window build, the headless build and tests run the same frame:
// tweens, pointer events, sound output and the authored sounds, particles,
// skeletons, 2D physics, the asset library (sprites by content name) and
// decoding pictures ahead of need.
//
//     eng::EngineSetup setup;
//     setup.contentFolder = "content";
//     eng::installEngineSystems(world, setup);
#include <cstdint>
#include <filesystem>

#include "engine/audio/mixer.h"

namespace eng {

class World;

struct EngineSetup {
    // Where named particle effects, sounds and skeleton files are read from.
    std::filesystem::path contentFolder;
    // Where cooked pictures are found ("ui/button" is <artFolder>/ui/button.png).
    std::filesystem::path artFolder;
    // Where the build rendered the sounds ahead (see SoundLibrary::setRenderedFolder).
    std::filesystem::path renderedSoundFolder;
    std::uint32_t tweenSeed = 0x5eed;
    MixerConfig mixer;
};

// Systems already present are left as they are (installing twice is harmless).
void installEngineSystems(World& world, const EngineSetup& setup);

}  // namespace eng
