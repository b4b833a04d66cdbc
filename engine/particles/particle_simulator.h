#pragma once
// Runs one particle system: a fixed pool of particles sized by the
// description's maximum, stepped by the caller with the frame time. Nothing
// is allocated after construction.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/vec.h"
#include "engine/particles/particle_random.h"
#include "engine/particles/particle_system_desc.h"

namespace eng {

struct Particle {
    Vec2 position;       // local or world, by the system's simulation space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    float rotation = 0;  // degrees
    float rotationSpeed = 0;
    Color startColor = Color::white();
    Color color = Color::white();
};

// Where the emitter sits in the world; world-space particles are born through it.
struct EmitterPlacement {
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};

    Vec2 toWorldDirection(Vec2 local) const;
    Vec2 toWorld(Vec2 local) const { return position + toWorldDirection(local); }
};

class ParticleSimulator {
public:
    explicit ParticleSimulator(ParticleSystemDesc desc);

    const ParticleSystemDesc& desc() const { return desc_; }

    // Starts a new emission cycle; does nothing while already playing.
    void play();
    // Ends emission; particles already out live their lifetime.
    void stopEmitting();
    // Ends emission and removes every particle at once.
    void stopAndClear();

    void step(float dt);

    // True from play() until stopEmitting(), or, for a system that ends by
    // itself, until its duration is over and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emitting or still showing particles.
    bool isAlive() const { return emitting_ || !particles_.empty(); }

    std::span<const Particle> particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Time into the current emission cycle.
    float cycleTime() const { return cycleTime_; }

    // Applies to particles born from now on.
    Color startColor() const { return desc_.startColor; }
    void setStartColor(Color color) { desc_.startColor = color; }

    void setPlacement(const EmitterPlacement& placement) { placement_ = placement; }
    const EmitterPlacement& placement() const { return placement_; }

private:
    void ageParticles(float dt);
    void emitOver(float dt);
    void emitInCycle(float from, float to);
    void emit(int count);
    void spawnOne();

    ParticleSystemDesc desc_;
    std::vector<Particle> particles_;
    ParticleRandom random_;
    EmitterPlacement placement_;
    float cycleTime_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace eng
