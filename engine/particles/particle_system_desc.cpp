/*
 * Evaluates the over-lifetime curves and brings descriptions into the limits the simulator works
 * with. Both evaluators find the segment around a time by binary search, which needs keys in
 * ascending time; sanitized() sorts them, so a description should pass through it before its
 * curves are read.
 */
#include "engine/particles/particle_system_desc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr const char* kCategory = "particles";
// The simulator reserves room for the maximum up front, so this bounds its memory as well.
constexpr int kParticleCeiling = 10000;
// Seconds. It must stay above zero: a step that spans several cycles uses up one duration per pass
// and would never finish with none.
constexpr float kShortestDuration = 0.01f;
constexpr float kLongestDuration = 3600;
// Far more than the ceiling of live particles can hold; what matters is that
// it is finite, so a count of particles due always fits an int.
constexpr float kLargestEmissionRate = 100000;

// Index of the first key later than t: 0 means t lies before the first key, keys.size() that it is
// at or past the last. For times 0, 0.5 and 1, a t of 0.5 gives 2.
template <typename Key>
std::size_t segmentAfter(const std::vector<Key>& keys, float t) {
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float value, const Key& key) { return value < key.time; });
    return static_cast<std::size_t>(after - keys.begin());
}

template <typename Key>
float segmentFraction(const Key& before, const Key& after, float t) {
    float span = after.time - before.time;
    return span > 0 ? (t - before.time) / span : 1.0f;
}

// Puts swapped ends in order, then raises both to `lowest`: with a lowest of 0, (3, -1) becomes
// (-1, 3) and then (0, 3). Returns whether anything changed.
bool fixRange(FloatRange& range, float lowest, const char* name) {
    bool finite = std::isfinite(range.min) && std::isfinite(range.max);
    FloatRange fixed = finite ? range : FloatRange{lowest};
    if (fixed.min > fixed.max) std::swap(fixed.min, fixed.max);
    fixed.min = std::max(fixed.min, lowest);
    fixed.max = std::max(fixed.max, lowest);
    if (fixed.min == range.min && fixed.max == range.max) return false;
    log::warning(kCategory, std::string("particle ") + name + " out of range; clamped");
    range = fixed;
    return true;
}

// Stability matters for keys that share a time, which form a hard step: the one authored last
// takes over from that time on.
template <typename Keys>
void sortKeys(Keys& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

}  // namespace

// Holds the end values outside the keys and interpolates between them. With keys (0, 1) and (1,
// 0), t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
float FloatCurve::evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    std::size_t i = segmentAfter(keys, t);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    return a.value + (b.value - a.value) * segmentFraction(a, b, t);
}

Color ColorGradient::evaluate(float t) const {
    if (keys.empty()) return Color::white();
    std::size_t i = segmentAfter(keys, t);
    if (i == 0) return keys.front().color;
    if (i == keys.size()) return keys.back().color;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    return lerp(a.color, b.color, segmentFraction(a, b, t));
}

ParticleSystemDesc sanitized(ParticleSystemDesc desc) {
    // The negated comparisons here and below are deliberate: every comparison with NaN is false,
    // so NaN enters the branch and is replaced. Writing `duration < kShortestDuration` would let
    // it through.
    if (!(desc.duration >= kShortestDuration)) {
        log::warning(kCategory, "particle duration must be at least 0.01 s; clamped");
        desc.duration = kShortestDuration;
    }
    if (!(desc.duration <= kLongestDuration)) {
        log::warning(kCategory, "particle duration must be at most an hour; clamped");
        desc.duration = kLongestDuration;
    }
    if (!(desc.emissionRate >= 0)) {
        log::warning(kCategory, "particle emission rate must not be negative; set to 0");
        desc.emissionRate = 0;
    }
    // An infinite rate passes the check above and is caught here.
    if (desc.emissionRate > kLargestEmissionRate) {
        log::warning(kCategory, "particle emission rate must be at most 100000 per second; clamped");
        desc.emissionRate = kLargestEmissionRate;
    }
    if (desc.maxParticles < 0 || desc.maxParticles > kParticleCeiling) {
        log::warning(kCategory, "particle maximum must lie in [0, 10000]; clamped");
        desc.maxParticles = std::clamp(desc.maxParticles, 0, kParticleCeiling);
    }
    std::erase_if(desc.bursts, [](const Burst& burst) {
        bool bad = burst.count <= 0 || !(burst.time >= 0);
        if (bad) log::warning(kCategory, "particle burst without particles or with a negative time dropped");
        return bad;
    });
    fixRange(desc.lifetime, 0, "lifetime");
    fixRange(desc.startSize, 0, "start size");
    // Negative speeds are allowed; they send particles against their birth direction.
    fixRange(desc.startSpeed, -1e6f, "start speed");
    if (!(desc.drag >= 0)) desc.drag = 0;
    if (!(desc.shape.radius >= 0)) desc.shape.radius = 0;
    sortKeys(desc.sizeOverLifetime.keys);
    sortKeys(desc.colorOverLifetime.keys);
    return desc;
}

}  // namespace eng
