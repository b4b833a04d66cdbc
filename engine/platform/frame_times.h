#pragma once
// How long the main thread spends on each frame's logic (World::runFrame),
// collected into a histogram that the window front-end logs when it stops:
//
//   frame logic: 600 frames, median 0.08 ms, max 0.9 ms; <0.25 ms: 590, <0.5 ms: 8, <1 ms: 2, ...
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FrameTimes {
public:
    // Upper bounds of the buckets in milliseconds; the last bucket is open.
    static constexpr std::array<double, 7> kBoundsMs{0.25, 0.5, 1, 2, 4, 8, 16};

    void add(double seconds);
    std::size_t count() const { return samples_.size(); }
    double maxMs() const;
    double medianMs() const;
    // Frames per bucket: kBoundsMs.size() + 1 counts.
    std::array<std::uint64_t, kBoundsMs.size() + 1> buckets() const;
    std::string summary() const;

private:
    std::vector<float> samples_;  // milliseconds
};

}  // namespace eng
