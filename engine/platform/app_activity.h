#pragma once
// When the game may run: a minimised or hidden window, or an app the system
// has sent to the background, pauses simulation and sound; they resume where
// they were. FrameClock turns real time into frame times and leaves the
// paused stretch out, so a long pause is not simulated as one huge frame.
#include <optional>

union SDL_Event;

namespace eng {

class AppActivity {
public:
    // Returns true when the event changed whether the app is paused.
    bool handleEvent(const SDL_Event& event);
    bool paused() const { return minimised_ || hidden_ || background_; }

private:
    bool minimised_ = false;
    bool hidden_ = false;
    bool background_ = false;
};

class FrameClock {
public:
    // With a fixed step every frame takes exactly that long (scripted and
    // counted runs); otherwise the real time between ticks.
    explicit FrameClock(std::optional<float> fixedStep = std::nullopt) : fixedStep_(fixedStep) {}

    // The frame time for a frame starting at `now` (seconds, any origin).
    float tick(double now);
    // After a pause the next tick starts afresh instead of counting the pause.
    void restart() { last_.reset(); }
    bool isFixed() const { return fixedStep_.has_value(); }

private:
    std::optional<float> fixedStep_;
    std::optional<double> last_;
};

}  // namespace eng
