/*
 * Keeps one millisecond sample per frame and works out the maximum, median and histogram afresh
 * from those samples on request, so add() stays cheap and summary() does the work.
 */
#include "engine/platform/frame_times.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void FrameTimes::add(double seconds) { samples_.push_back(static_cast<float>(seconds * 1000.0)); }

double FrameTimes::maxMs() const { return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end()); }

// Partially sorts a copy, leaving the samples in the order they came. An even count yields the
// upper of the two middle values: 1, 2, 3, 4 gives 3, not 2.5.
double FrameTimes::medianMs() const {
    if (samples_.empty()) return 0.0;
    std::vector<float> sorted = samples_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2];
}

std::array<std::uint64_t, FrameTimes::kBoundsMs.size() + 1> FrameTimes::buckets() const {
    std::array<std::uint64_t, kBoundsMs.size() + 1> counts{};
    for (const float ms : samples_) {
        // Bounds are exclusive: 0.25 ms lands in bucket 1 (<0.5), and 16 ms or more runs past the
        // last bound into bucket 7.
        std::size_t b = 0;
        while (b < kBoundsMs.size() && ms >= kBoundsMs[b]) ++b;
        ++counts[b];
    }
    return counts;
}

std::string FrameTimes::summary() const {
    char head[96];
    std::snprintf(head, sizeof head, "%zu frames, median %.3f ms, max %.3f ms", count(), medianMs(), maxMs());
    std::string out = head;
    const auto counts = buckets();
    for (std::size_t b = 0; b < counts.size(); ++b) {
        char part[48];
        if (b < kBoundsMs.size()) std::snprintf(part, sizeof part, "%s<%g ms: %llu", b ? ", " : "; ", kBoundsMs[b],
                                                static_cast<unsigned long long>(counts[b]));
        else std::snprintf(part, sizeof part, ", >=%g ms: %llu", kBoundsMs.back(), static_cast<unsigned long long>(counts[b]));
        out += part;
    }
    return out;
}

}  // namespace eng
