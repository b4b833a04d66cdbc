#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {
// Frame times arrive as floats; without a little slack 0.01 + 0.01 would
// fall just short of one 0.02 s step.
constexpr double kStepSlack = 1e-6;
}  // namespace

void Time::setTimeScale(float scale) { timeScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }

void Time::setFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log::warning("time", "ignoring a fixed delta time that is not positive");
        return;
    }
    fixedDelta_ = seconds;
}

void Time::setMaximumDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log::warning("time", "ignoring a maximum delta time that is not positive");
        return;
    }
    maximumDelta_ = seconds;
}

void Time::setMaxStepsPerFrame(int steps) { maxSteps_ = std::max(1, steps); }

int Time::beginFrame(float realDelta) {
    if (!(realDelta >= 0) || !std::isfinite(realDelta)) {
        log::warning("time", "frame time is negative or not a number; using 0");
        realDelta = 0;
    }
    ++frameCount_;
    unscaledDelta_ = realDelta;
    realTime_ += realDelta;
    unscaledTime_ += realDelta;
    delta_ = std::min(realDelta * timeScale_, maximumDelta_);
    time_ += delta_;

    accumulator_ += delta_;
    int steps = 0;
    while (accumulator_ + kStepSlack >= fixedDelta_ && steps < maxSteps_) {
        accumulator_ -= fixedDelta_;
        ++steps;
    }
    // Past the step cap the backlog is dropped rather than carried forever.
    if (accumulator_ >= fixedDelta_) accumulator_ = std::fmod(accumulator_, static_cast<double>(fixedDelta_));
    accumulator_ = std::max(0.0, accumulator_);
    return steps;
}

}  // namespace eng
