#include "game/app/shell/touch_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/framework/loaded_world.h"

namespace rv {
namespace {

// Whether a platform touch is the contact a tracked touch follows. A contact
// that has just begun on the id of a tracked touch is another finger (the
// tracked one has lifted), unless the tracked touch was itself picked up from
// it by an earlier call in the same frame.
bool continues(const TouchControlData& data, const PlatformTouch& touch) {
    return touch.fingerId == data._id && (!touch.began || data._status == TouchStatus::Start);
}

const PlatformTouch* findContact(std::span<const PlatformTouch> touches, const TouchControlData& data) {
    auto found = std::find_if(touches.begin(), touches.end(), [&](const PlatformTouch& t) { return continues(data, t); });
    return found == touches.end() ? nullptr : &*found;
}

}  // namespace

void TouchController::UpdateTouchControl(std::vector<TouchControlData>& result) {
    _frameTouches.clear();
    float gameTime = 0;
    if (eng::World* world = LoadedWorld::Get()) {
        gameTime = world->time().time();
        for (const eng::Touch& touch : world->input().touches())
            _frameTouches.push_back({touch.fingerId, touch.position, touch.deltaPosition, touch.deltaTime,
                                     touch.phase == eng::TouchPhase::Began});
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

// A finger that was on the screen in the last update is excluded; a contact
// that begins now was not on the screen, even on an excluded id, so it is
// picked up unless this call or a tracked touch already has it.
bool TouchController::IsFresh(const PlatformTouch& touch, const std::vector<TouchControlData>& newTouches) const {
    const auto taken = [&](const TouchControlData& d) { return d._id == touch.fingerId; };
    if (std::any_of(newTouches.begin(), newTouches.end(), taken)) return false;
    if (!touch.began) return !IsExcluded(touch.fingerId);
    return std::none_of(_touchDatas.begin(), _touchDatas.end(), [&](const TouchControlData& d) { return continues(d, touch); });
}

void TouchController::UpdateTouchControl(std::vector<TouchControlData>& result, std::span<const PlatformTouch> touches,
                                         float gameTime) {
    result.clear();

    std::vector<TouchControlData> newTouches;
    while (_touchDatas.size() + newTouches.size() < static_cast<std::size_t>(MAX_TOUCH_NUM)) {
        auto fresh = std::find_if(touches.begin(), touches.end(), [&](const PlatformTouch& t) { return IsFresh(t, newTouches); });
        if (fresh == touches.end()) break;
        TouchControlData data;
        data._id = fresh->fingerId;
        data._status = TouchStatus::Start;
        data._startTime = gameTime;
        data._deltaTime = fresh->deltaTime;
        data._position = data._startPosition = eng::Vec3(fresh->position);
        data._deltaPosition = eng::Vec3(fresh->deltaPosition);
        _exclusiveFingerID.push_back(fresh->fingerId);
        newTouches.push_back(data);
    }

    for (TouchControlData& data : _touchDatas) {
        const PlatformTouch* touch = findContact(touches, data);
        if (touch == nullptr) {
            data._status = TouchStatus::Up;
            continue;
        }
        data._status = TouchStatus::Down;
        data._deltaTime = gameTime - data._startTime;
        data._position = eng::Vec3(touch->position);
        data._deltaPosition = data._position - data._startPosition;
    }

    _touchDatas.insert(_touchDatas.end(), newTouches.begin(), newTouches.end());
    result.insert(result.end(), _touchDatas.begin(), _touchDatas.end());
    std::erase_if(_touchDatas, [](const TouchControlData& d) { return d._status == TouchStatus::Up; });

    _exclusiveFingerID.clear();
    for (const PlatformTouch& touch : touches) _exclusiveFingerID.push_back(touch.fingerId);
}

}  // namespace rv
