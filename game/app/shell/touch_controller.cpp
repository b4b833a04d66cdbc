/*
 * Turns each frame's list of fingers into tracked touches that pass from Start through Down to Up.
 * One overload gathers the fingers of the loaded world and hands them to the other, which does the
 * tracking. Between steps _touchDatas holds the touches being followed and _exclusiveFingerID the
 * ids seen in the last step, so a finger counts as new only if it was absent then.
 */
#include "game/app/shell/touch_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/framework/loaded_world.h"

namespace rv {
namespace {

const PlatformTouch* findFinger(std::span<const PlatformTouch> touches, int fingerId) {
    auto found = std::find_if(touches.begin(), touches.end(), [&](const PlatformTouch& t) { return t.fingerId == fingerId; });
    return found == touches.end() ? nullptr : &*found;
}

}  // namespace

void TouchController::UpdateTouchControl(std::vector<TouchControlData>& result) {
    _frameTouches.clear();
    float gameTime = 0;
    if (eng::World* world = LoadedWorld::Get()) {
        gameTime = world->time().time();
        for (const eng::Touch& touch : world->input().touches()) {
            // A touch the engine reports as ended or cancelled has left the
            // screen in this frame: its tracked touch is reported Up now, and
            // its finger id is free for a contact that lands in the next frame.
            if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Cancelled) continue;
            _frameTouches.push_back({touch.fingerId, touch.position, touch.deltaPosition, touch.deltaTime});
        }
    }
    UpdateTouchControl(result, _frameTouches, gameTime);
}

void TouchController::Reset() {
    _touchDatas.clear();
    _exclusiveFingerID.clear();
}

bool TouchController::IsExcluded(int fingerId) const {
    return std::find(_exclusiveFingerID.begin(), _exclusiveFingerID.end(), fingerId) != _exclusiveFingerID.end();
}

void TouchController::UpdateTouchControl(std::vector<TouchControlData>& result, std::span<const PlatformTouch> touches,
                                         float gameTime) {
    result.clear();

    std::vector<TouchControlData> newTouches;
    // Touches about to be reported Up still count towards the limit. With five tracked and one
    // lifting, a finger landing in this step is not picked up, and the list rebuilt at the end
    // then excludes it.
    while (_touchDatas.size() + newTouches.size() < static_cast<std::size_t>(MAX_TOUCH_NUM)) {
        auto fresh = std::find_if(touches.begin(), touches.end(), [&](const PlatformTouch& t) { return !IsExcluded(t.fingerId); });
        if (fresh == touches.end()) break;
        TouchControlData data;
        data._id = fresh->fingerId;
        data._status = TouchStatus::Start;
        data._startTime = gameTime;
        data._deltaTime = fresh->deltaTime;
        data._position = data._startPosition = eng::Vec3(fresh->position);
        data._deltaPosition = eng::Vec3(fresh->deltaPosition);
        // Excluding the id at once lets the next search move on to another finger; otherwise the
        // loop would add this one again until the limit.
        _exclusiveFingerID.push_back(fresh->fingerId);
        newTouches.push_back(data);
    }

    for (TouchControlData& data : _touchDatas) {
        const PlatformTouch* touch = findFinger(touches, data._id);
        if (touch == nullptr) {
            // A lifted finger keeps its position and deltas from the previous step.
            data._status = TouchStatus::Up;
            continue;
        }
        data._status = TouchStatus::Down;
        // A touch started at time 2.0 at (10, 10) and now, at 2.5, at (30, 10) gets 0.5 here and a
        // movement of (20, 0).
        data._deltaTime = gameTime - data._startTime;
        data._position = eng::Vec3(touch->position);
        data._deltaPosition = data._position - data._startPosition;
    }

    // Appended after the loop above, which would otherwise turn Start into Down before it was
    // reported.
    _touchDatas.insert(_touchDatas.end(), newTouches.begin(), newTouches.end());
    result.insert(result.end(), _touchDatas.begin(), _touchDatas.end());
    // Up touches go only after the copy into result, so they are reported once.
    std::erase_if(_touchDatas, [](const TouchControlData& d) { return d._status == TouchStatus::Up; });

    _exclusiveFingerID.clear();
    for (const PlatformTouch& touch : touches) _exclusiveFingerID.push_back(touch.fingerId);
}

}  // namespace rv
