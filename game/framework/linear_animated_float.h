#pragma once
// A number that follows its target linearly over a fixed duration.

namespace rv {

class LinearAnimatedFloat {
public:
    // Jumps to `value` and stops any running animation.
    void Reset(float value);
    void SetDuration(float duration) { _duration = duration; }
    // Starts an animation towards `value` when none runs and the value shown
    // differs; during a running animation only its target moves.
    void SetValue(float value);
    // Advances by one frame; false when no animation runs.
    bool Update(float frameTime);
    // The same with the loaded world's frame time.
    bool Update();
    float GetCurrent() const { return _current; }

private:
    float _value = 0;
    float _current = 0;
    float _oldValue = 0;
    float _duration = 0;
    float _timer = 0;
};

}  // namespace rv
