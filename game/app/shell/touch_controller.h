#pragma once
// Touch tracking for the gameplay screens. Once per frame the screen in
// charge asks for the tracked touches; each one says whether its finger went
// down this frame (Start), is still down (Down) or has just been lifted (Up,
// reported once). At most MAX_TOUCH_NUM touches are tracked, and a finger that
// was on the screen before it could be picked up is ignored until it lifts.
#include <span>
#include <vector>

#include "engine/math/vec.h"
#include "game/framework/singleton.h"

namespace rv {

enum class TouchStatus { Start = 0, Down = 1, Up = 2, Unknown = 268435455 };

struct TouchControlData {
    int _id = -1;
    TouchStatus _status = TouchStatus::Unknown;
    float _startTime = 0;
    // At Start the platform's time since the touch last changed; at Down the
    // time since the touch started.
    float _deltaTime = 0;
    // At Start the platform's movement since the last frame; at Down the
    // whole movement since the touch started.
    eng::Vec3 _deltaPosition;
    eng::Vec3 _position;  // screen pixels, z = 0
    eng::Vec3 _startPosition;
};

// One finger as the platform reports it in a frame.
struct PlatformTouch {
    int fingerId = 0;
    eng::Vec2 position;
    eng::Vec2 deltaPosition;
    float deltaTime = 0;
};

class TouchController : public Singleton<TouchController> {
public:
    static constexpr int MAX_TOUCH_NUM = 5;

    // One step over the touches and game time of the loaded world's frame;
    // touches that ended or were cancelled in that frame are off the screen,
    // and without a loaded world no finger is on the screen.
    void UpdateTouchControl(std::vector<TouchControlData>& result);

    // Advances tracking by one step over the fingers on the screen at game
    // time `gameTime` and fills `result` with the tracked touches, oldest first.
    void UpdateTouchControl(std::vector<TouchControlData>& result, std::span<const PlatformTouch> touches,
                            float gameTime);

    // Forgets every tracked touch and excluded finger (a fresh tracker, for
    // a new world such as a test's).
    void Reset();

private:
    bool IsExcluded(int fingerId) const;

    std::vector<TouchControlData> _touchDatas;
    std::vector<int> _exclusiveFingerID;
    std::vector<PlatformTouch> _frameTouches;  // reused to spare an allocation per frame
};

}  // namespace rv
