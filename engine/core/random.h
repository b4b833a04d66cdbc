#pragma once
// Seedable random source with the game's conventions: integer draws exclude
// the upper bound, float draws include both ends. Same seed, same sequence,
// on every platform (no standard-library distributions involved).
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EEDu) { setSeed(seed); }

    void setSeed(std::uint64_t seed);

    std::uint32_t nextU32();
    // Uniform in [0, 1], both ends included.
    float value();
    // [min, max); min == max gives min; a reversed range gives (max, min].
    int range(int min, int max);
    // [min, max] with both ends; swapped if reversed.
    float range(float min, float max);

private:
    std::uint64_t state_[2] = {};
};

}  // namespace eng
