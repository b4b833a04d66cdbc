/*
 * Advances one emitter's particles through time. A step first ages, moves and removes the
 * particles already out, then emits those due in the elapsed slice of the cycle, so a newborn
 * stays at age 0 until the next step. The description is sanitized once, at construction, and the
 * later arithmetic leans on its bounded duration, rate and maximum and on its sorted curve keys.
 * World-space systems read the placement while stepping, so it has to be set beforehand.
 */
#include "engine/particles/particle_simulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec2 rotated(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float sample(ParticleRandom& random, const FloatRange& range) { return random.range(range.min, range.max); }

struct Birth {
    Vec2 position;
    Vec2 direction;
};

Birth birthOnShape(const EmissionShape& shape, ParticleRandom& random) {
    switch (shape.kind) {
        case EmissionShapeKind::Circle: {
            Vec2 direction = rotated({0, 1}, random.range(0, 360));
            // The square root spreads births evenly over the disc: half the radius encloses a
            // quarter of the area, and a draw of 0.25 gives just that half.
            float distance = shape.fromEdge ? shape.radius : shape.radius * std::sqrt(random.next01());
            return {direction * distance, direction};
        }
        case EmissionShapeKind::Box: {
            Vec2 half = shape.boxSize * 0.5f;
            return {{random.range(-half.x, half.x), random.range(-half.y, half.y)}, {0, 1}};
        }
        case EmissionShapeKind::Cone: {
            // One draw sets both place and tilt, so particles fan outwards. With radius 2 and
            // angle 25, a draw of 1 starts at x = 2 and leans 25 degrees towards +x.
            float across = random.range(-1, 1);
            return {{across * shape.radius, 0}, rotated({0, 1}, -across * shape.coneAngle)};
        }
    }
    return {{0, 0}, {0, 1}};
}

// A particle has a single size, so an uneven scale is averaged. Absolute values keep a mirrored
// scale of (-2, 2) at 2 instead of 0.
float meanScale(const EmitterPlacement& placement) {
    return (std::abs(placement.scale.x) + std::abs(placement.scale.y)) * 0.5f;
}

}  // namespace

// Scales before turning and does not normalise, so a larger emitter also throws its particles
// faster.
Vec2 EmitterPlacement::toWorldDirection(Vec2 local) const {
    return rotated({local.x * scale.x, local.y * scale.y}, rotation);
}

// The seed is read from the sanitized desc_, which works because desc_ is declared before random_.
ParticleSimulator::ParticleSimulator(ParticleSystemDesc desc)
    : desc_(sanitized(std::move(desc))), random_(desc_.seed) {
    particles_.reserve(static_cast<std::size_t>(desc_.maxParticles));
}

void ParticleSimulator::play() {
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
}

void ParticleSimulator::stopEmitting() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSimulator::stopAndClear() {
    stopEmitting();
    particles_.clear();
}

void ParticleSimulator::step(float dt) {
    if (!(dt > 0)) return;
    ageParticles(dt);
    emitOver(dt);
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSimulator::ageParticles(float dt) {
    // Gravity always pulls down in the world, so it is not turned with the emitter.
    Vec2 gravity = desc_.space == SimulationSpace::World ? desc_.gravity * meanScale(placement_) : desc_.gravity;
    // Drag 0.5 over 0.1 s keeps 0.95 of the velocity. The floor at 0 stops a long step from
    // reversing it: drag 5 over 0.5 s would give -1.5.
    float keep = std::max(0.0f, 1.0f - desc_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
        float t = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
        p.size = p.startSize * desc_.sizeOverLifetime.evaluate(t);
        p.color = p.startColor * desc_.colorOverLifetime.evaluate(t);
    }
    // Stable removal keeps the drawing order of the survivors.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Splits the step at cycle ends. With a looping duration of 1, cycle time 0.9 and dt 0.3, it emits
// for [0.9, 1), then for [0, 0.2), and leaves the cycle time at 0.2.
void ParticleSimulator::emitOver(float dt) {
    while (emitting_ && dt > 0) {
        float left = desc_.duration - cycleTime_;
        if (dt < left) {
            emitInCycle(cycleTime_, cycleTime_ + dt);
            cycleTime_ += dt;
            break;
        }
        emitInCycle(cycleTime_, desc_.duration);
        dt -= left;
        if (desc_.loop) {
            cycleTime_ = 0;
        } else {
            cycleTime_ = desc_.duration;
            emitting_ = false;
        }
    }
}

// Emits what falls into the half-open slice [from, to) of the cycle.
void ParticleSimulator::emitInCycle(float from, float to) {
    for (const Burst& burst : desc_.bursts) {
        if (burst.time >= from && burst.time < to) emit(burst.count);
    }
    // Counting from the cycle's start keeps rounding from piling up over frames.
    auto emittedBy = [this](float t) { return std::floor(desc_.emissionRate * t + 1e-4f); };
    // At 10 per second, the slice from 0.25 to 0.45 gives floor(4.5) - floor(2.5) = 2.
    const float due = emittedBy(to) - emittedBy(from);
    // Never more than the whole room, so the count always fits an int
    // (a huge or infinite count would not).
    emit(due > 0 ? static_cast<int>(std::min(due, static_cast<float>(desc_.maxParticles))) : 0);
}

void ParticleSimulator::emit(int count) {
    // Particles beyond the room are dropped, not postponed, so the vector stays within its
    // reserved capacity.
    const int room = desc_.maxParticles - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i) spawnOne();
}

void ParticleSimulator::spawnOne() {
    Birth birth = birthOnShape(desc_.shape, random_);
    Particle p;
    p.lifetime = sample(random_, desc_.lifetime);
    p.startSize = sample(random_, desc_.startSize);
    p.rotation = sample(random_, desc_.startRotation);
    p.rotationSpeed = sample(random_, desc_.rotationSpeed);
    p.position = birth.position;
    p.velocity = birth.direction * sample(random_, desc_.startSpeed);
    // The placement is applied once, at birth, so moving the emitter later does not drag these
    // particles along. Local ones keep their untransformed values.
    if (desc_.space == SimulationSpace::World) {
        p.position = placement_.toWorld(p.position);
        p.velocity = placement_.toWorldDirection(p.velocity);
        p.startSize *= meanScale(placement_);
        p.rotation += placement_.rotation;
    }
    p.size = p.startSize * desc_.sizeOverLifetime.evaluate(0);
    p.startColor = desc_.startColor;
    p.color = p.startColor * desc_.colorOverLifetime.evaluate(0);
    particles_.push_back(p);
}

}  // namespace eng
