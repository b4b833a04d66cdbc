#include "game/framework/timer.h"

#include <algorithm>
#include <limits>

namespace rv {

void Timer::ForceOutOfTime() {
    _timer = std::numeric_limits<float>::max();
}

float Timer::GetNormalizedTime() const {
    return std::min(_timer / _time, 1.0f);
}

}  // namespace rv
