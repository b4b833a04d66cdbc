#pragma once
// A wait of a given length, fed with the frame time by its owner.

namespace rv {

class Timer {
public:
    void SetTime(float time) { _time = time; }
    void Reset() { _timer = 0; }
    void Update(float delta) { _timer += delta; }

    // True only once the elapsed time is past the length, not when equal.
    bool OutOfTime() const { return _timer > _time; }
    void ForceOutOfTime();
    // Elapsed ÷ length, capped at 1; 1 for a wait of no length.
    float GetNormalizedTime() const;

private:
    float _time = 0;
    float _timer = 0;
};

}  // namespace rv
