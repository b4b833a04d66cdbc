#pragma once
// Frame and physics-step time of one world. The world feeds it the real
// elapsed time of each frame; nothing here reads a clock.
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr float kDefaultFixedDelta = 0.02f;
    static constexpr float kDefaultMaximumDelta = 1.0f / 3.0f;
    static constexpr int kDefaultMaxStepsPerFrame = 20;

    // Frame time × time scale, capped at the maximum delta; inside a physics
    // step it reads the fixed delta.
    float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    // Game time: the sum of deltaTime over the frames so far.
    float time() const { return static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    float maximumDeltaTime() const { return maximumDelta_; }
    int maxStepsPerFrame() const { return maxSteps_; }
    // Frames begun so far; 1 during the first frame.
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void setTimeScale(float scale);
    void setFixedDeltaTime(float seconds);
    void setMaximumDeltaTime(float seconds);
    void setMaxStepsPerFrame(int steps);

    // Driven by the world: starts a frame and returns how many physics steps
    // it runs.
    int beginFrame(float realDelta);
    void setInFixedStep(bool inside) { inFixedStep_ = inside; }

private:
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float fixedDelta_ = kDefaultFixedDelta;
    float maximumDelta_ = kDefaultMaximumDelta;
    float timeScale_ = 1;
    int maxSteps_ = kDefaultMaxStepsPerFrame;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realTime_ = 0;
    double accumulator_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
