#include "game/framework/linear_animated_float.h"

#include <algorithm>

#include "game/framework/loaded_world.h"

namespace rv {

void LinearAnimatedFloat::Reset(float value) {
    _timer = 0;
    _value = _current = _oldValue = value;
}

void LinearAnimatedFloat::SetValue(float value) {
    if (_timer <= 0 && _current != value) {
        _oldValue = _value;
        _timer = _duration;
    }
    _value = value;
}

bool LinearAnimatedFloat::Update(float frameTime) {
    if (_timer <= 0) return false;
    _timer -= frameTime;
    // A zero duration would divide by zero; it means "arrive at once".
    const float t = _duration > 0 ? std::clamp(std::max(0.0f, _timer / _duration), 0.0f, 1.0f) : 0.0f;
    _current = _value + (_oldValue - _value) * t;
    return true;
}

}  // namespace rv

namespace rv {

bool LinearAnimatedFloat::Update() {
    return Update(LoadedFrameTime());
}

}  // namespace rv
