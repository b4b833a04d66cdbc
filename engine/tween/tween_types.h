#pragma once
// Plain settings and value types shared by every tween.
#include <functional>

#include "engine/core/callback.h"
#include "engine/core/color.h"
#include "engine/math/vec.h"

namespace eng {

// What a tween does when one loop ends and another begins.
enum class LoopType {
    Restart,      // jump back to the start values
    Yoyo,         // run the next loop backwards (there and back)
    Incremental,  // the next loop continues from where the last one ended
};

// Which clock drives a tween: the per-frame update or the fixed physics step.
enum class UpdatePhase { Frame, FixedStep };

// How an absolute rotation target is reached. Relative rotations always add
// their angle as given.
enum class RotationPath {
    Shortest,  // at most 180 degrees per axis
    AsGiven,   // straight from the start angle to the given angle, however far
};

// How a tween reads and writes the value it animates. `alive` tells whether
// the target still exists; a tween whose target is gone is dropped quietly.
// An empty `alive` means the target lives as long as the tween.
template <class T>
struct TweenAccess {
    std::function<T()> get;
    std::function<void(const T&)> set;
    std::function<bool()> alive;
};

// A tween's callbacks; one bound to an owner component (eng::bind) is skipped
// once that component is gone, and makes the tween that component's.
using TweenCallback = Callback<>;

// Shake settings; the strength is given to the shake call itself.
struct ShakeSettings {
    int vibrato = 10;         // waypoints per second
    float randomness = 90;    // degrees of random turn between waypoints, 0..180
    bool snapping = false;    // round the shaken value to whole units
    bool fadeOut = true;      // shrink the offsets towards the end
};

}  // namespace eng
