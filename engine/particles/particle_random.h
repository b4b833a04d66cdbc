#pragma once
// The particle systems' own random source: small, fast and seeded, so an
// effect looks the same on every run and in every test.
#include <cstdint>

namespace eng {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint32_t seed) { reseed(seed); }

    void reseed(std::uint32_t seed) { state_ = seed ? seed : 0x9E3779B9u; }

    // Uniform in [0, 1).
    float next01() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

    // Uniform in [lo, hi].
    float range(float lo, float hi) { return lo + (hi - lo) * next01(); }

private:
    std::uint32_t state_ = 1;
};

}  // namespace eng
