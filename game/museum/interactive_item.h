#pragma once
// Something the child picks up in the museum room and puts down again. The
// room drives it once per frame with that frame's touches: a finger that
// comes down on it lifts it (it rises a little above the finger and grows),
// it follows the finger, and when the finger lifts it falls straight down
// onto the first surface below (a 2D collider), with a landing hop and a
// bounce. The resting place is `TargetPosition`, final as soon as the
// finger lifts.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/app/shell/touch_controller.h"

namespace rv {

class InteractiveItem : public eng::Component {
public:
    static constexpr std::string_view typeName = "InteractiveItem";
    static void describe(eng::FieldList& f);

    // A press that moves less than this (screen pixels) and lifts within
    // kTapTime seconds is a tap, not a drag.
    static constexpr float kTapDistance = 24;
    static constexpr float kTapTime = 0.4f;

    virtual void Init();
    // One frame with its touches; `fingerFree` tells whether a finger may pick
    // this object up (one finger holds one object).
    void OnUpdate(const std::vector<TouchControlData>& touches, float dt, const std::function<bool(int)>& fingerFree);

    bool IsHeld() const { return _touchID >= 0; }
    // Held and following the finger (past the moment a tap could still be meant).
    bool IsLifted() const { return IsHeld() && !_tapPending; }
    int TouchId() const { return _touchID; }
    bool IsLanding() const { return _landing; }
    // Whether dragging is on (exhibits: only once unlocked).
    bool IsDragEnabled() const { return _dragEnabled; }

    eng::Vec3 TargetPosition() const { return _initPosition; }
    void TargetPosition(eng::Vec3 position) { _initPosition = position; }
    void ResetPosition();
    // The room's exit area, where nothing may come to rest, and the places an
    // object dropped there moves to instead. Each is kept once given.
    void ExitToCheck(eng::SceneObject* exit);
    void ExitList(const std::vector<eng::Ref<eng::SceneObject>>& places);
    // Lets go of the object, if held, as a drop where it is now.
    void ForceRelease();
    // Ends a landing motion at once (the object stands at its target).
    void CompleteLanding();

    // Authored tuning.
    float _clickOffsetY = 30;
    float _clickScaleOffset = 0.2f;
    float _pickupDuration = 0.1f;
    float _jumpPowerReleaseHigh = 130;
    float _jumpPowerReleaseLow = 35;
    float _scaleDurationRelease = 0.35f;
    float _jumpDurationHigh = 0.35f;
    float _jumpDurationLow = 0.35f;
    float _jumpPowerHigh = 50;
    float _jumpPowerLow = 10;
    float _bounceDuration = 0.35f;

    // What the last release chose (for the landing motion).
    float JumpPowerRelease() const { return _jumpPowerRelease; }
    float JumpPower() const { return _jumpPower; }

protected:
    void SetDragEnabled(bool on) { _dragEnabled = on; }
    virtual void OnSelect();
    virtual void OnRelease();
    virtual void OnTap() {}
    void onDisable() override;

    eng::Vec3 _initPosition;
    eng::Vec3 _clickOffset;
    eng::Ref<eng::SceneObject> _exit;
    std::vector<eng::Ref<eng::SceneObject>> _exitList;
    eng::Vec3 _localScale{1, 1, 1};

private:
    void TryPickUp(const std::vector<TouchControlData>& touches, const std::function<bool(int)>& fingerFree);
    void StepHeld(const std::vector<TouchControlData>& touches, float dt);
    void StepLanding(float dt);
    bool Under(eng::Vec2 screen) const;
    std::optional<eng::Vec3> FingerInParent(eng::Vec2 screen) const;
    void Release(bool wasTap);
    void StartLanding(eng::Vec3 target);
    // `target` (parent space) moved to an exit place when it lies in the exit area.
    eng::Vec3 AvoidExit(eng::Vec3 target) const;

    bool _initialised = false;
    bool _dragEnabled = false;
    int _touchID = -1;
    float _heldTime = 0;
    float _pickupElapsed = 0;
    eng::Vec2 _pressPosition;
    float _pressTravel = 0;
    bool _tapPending = false;

    // The landing motion: a hop to the target, then a bounce in place.
    bool _landing = false;
    bool _bouncing = false;
    float _landingElapsed = 0;
    eng::Vec3 _landingFrom;
    eng::Vec3 _releaseScale{1, 1, 1};
    float _jumpPowerRelease = 35;
    float _jumpDuration = 0;
    float _jumpPower = 0;
};

}  // namespace rv
