/*
 * Fills a world with the engine's systems, handing each the part of the setup it needs. Each one
 * is looked up by type first, so systems the caller added beforehand stay in place.
 */
#include "engine/app/engine_setup.h"

#include "engine/app/audio_output.h"
#include "engine/audio/sound_library.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/decode_ahead.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/skeleton/skeleton_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"

namespace eng {

namespace {

template <class T, class... Args>
void ensure(World& world, Args&&... args) {
    // When the system exists the arguments are dropped, so a second install does not change its
    // seed or folders.
    if (!world.system<T>()) world.addSystem<T>(std::forward<Args>(args)...);
}

}  // namespace

void installEngineSystems(World& world, const EngineSetup& setup) {
    ensure<TweenSystem>(world, setup.tweenSeed);
    ensure<EventSystem>(world);
    ensure<PhysicsWorld2D>(world);
    ensure<ParticleWorldSystem>(world, setup.contentFolder);
    ensure<SkeletonSystem>(world, setup.contentFolder);
    ensure<AudioOutput>(world, setup.mixer);
    ensure<SoundLibrary>(world, setup.contentFolder);
    // Runs outside ensure(), so a non-empty folder also reaches a sound library that was already
    // there.
    if (!setup.renderedSoundFolder.empty()) world.system<SoundLibrary>()->setRenderedFolder(setup.renderedSoundFolder);
    ensure<AssetSystem>(world, setup.artFolder);
    ensure<DecodeAhead>(world);
}

}  // namespace eng
