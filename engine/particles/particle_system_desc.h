#pragma once
// What a particle system looks like: the authored description a simulator is
// built from. Plain data; every field has a usable default, so a description
// only needs to set what differs.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/math/vec.h"

namespace eng {

// A value drawn uniformly from [min, max] for every new particle.
struct FloatRange {
    float min = 0, max = 0;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant is a range
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Piecewise linear curve over a particle's normalised age [0, 1]. Without keys
// it is 1 everywhere (no change over lifetime).
struct FloatCurve {
    struct Key {
        float time = 0, value = 1;
    };
    std::vector<Key> keys;

    float evaluate(float t) const;
};

// Piecewise linear colour gradient over the normalised age. Without keys it is
// white (leaves the start colour as it is).
struct ColorGradient {
    struct Key {
        float time = 0;
        Color color = Color::white();
    };
    std::vector<Key> keys;

    Color evaluate(float t) const;
};

// Where particles are born, in the system's local space; "up" is +y.
enum class EmissionShapeKind { Circle, Box, Cone };

struct EmissionShape {
    EmissionShapeKind kind = EmissionShapeKind::Circle;
    float radius = 0;           // Circle: disc radius; Cone: half width of the base
    bool fromEdge = false;      // Circle: born on the rim instead of inside the disc
    Vec2 boxSize{0, 0};         // Box: full width and height; particles head up
    float coneAngle = 25;       // Cone: spread either side of up, degrees
};

// A number of particles emitted at once when the cycle time reaches `time`.
struct Burst {
    float time = 0;
    int count = 0;
};

// Local: particles follow the emitter when it moves. World: once born they stay
// where they are in the world.
enum class SimulationSpace { Local, World };

struct ParticleSystemDesc {
    float duration = 1;       // one emission cycle, seconds
    bool loop = false;        // repeat the cycle until told to stop
    bool playOnActivate = true;

    float emissionRate = 10;  // particles per second
    std::vector<Burst> bursts;

    FloatRange lifetime{1};
    FloatRange startSpeed{1};
    FloatRange startSize{1};
    FloatRange startRotation{0};   // degrees
    FloatRange rotationSpeed{0};   // degrees per second
    Color startColor = Color::white();

    Vec2 gravity{0, 0};            // acceleration in units per second squared
    float drag = 0;                // fraction of velocity lost per second

    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;

    EmissionShape shape;
    SimulationSpace space = SimulationSpace::Local;
    int maxParticles = 100;
    std::uint32_t seed = 1;
};

// Brings a description read from outside into a range the simulator can work
// with, logging every value it had to change.
ParticleSystemDesc sanitized(ParticleSystemDesc desc);

}  // namespace eng
