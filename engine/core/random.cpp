/*
 * Expands a seed into two state words and takes every draw from them through nextU32, so the
 * number and order of calls decide the sequence. A bounded integer draw may use several steps, and
 * an integer range with equal ends uses none.
 */
#include "engine/core/random.h"

#include <algorithm>

namespace eng {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    state_[0] = splitMix(seed);
    state_[1] = splitMix(seed);
    // From an all-zero state the generator would return zero forever.
    if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

std::uint32_t Random::nextU32() {
    // xoroshiro128+; the high bits are the good ones.
    const std::uint64_t s0 = state_[0];
    std::uint64_t s1 = state_[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    state_[1] = rotl(s1, 37);
    return static_cast<std::uint32_t>(result >> 32);
}

// Keeps 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
float Random::value() { return static_cast<float>(nextU32() >> 8) / 16777215.0f; }

int Random::range(int min, int max) {
    if (min == max) return min;
    const bool reversed = max < min;
    // Subtracts in 64 bits, since the distance from INT_MIN to INT_MAX does not fit an int.
    const std::uint32_t span = reversed ? static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max)
                                        : static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Unbiased bounded draw (multiply and reject the short tail).
    std::uint64_t m = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 10 it is 6, so low values 0 to 5 are redrawn.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    const auto offset = static_cast<std::int64_t>(m >> 32);
    // For range(5, 2) the span is 3, and offsets 0 to 2 give 5, 4 and 3.
    return static_cast<int>(reversed ? min - offset : min + offset);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    return std::clamp(min + (max - min) * value(), min, max);
}

}  // namespace eng
