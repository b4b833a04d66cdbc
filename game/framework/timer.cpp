#include "game/framework/timer.h"

#include <algorithm>
#include <limits>

namespace rv {

void Timer::ForceOutOfTime() {
    _timer = std::numeric_limits<float>::max();
}

float Timer::GetNormalizedTime() const {
    // A wait of no length is over at once; dividing by it would give NaN.
    if (_time <= 0) return 1.0f;
    return std::min(_timer / _time, 1.0f);
}

}  // namespace rv
