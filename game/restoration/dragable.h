#pragma once
// Something the player picks up with one finger and moves: the relic
// fragments of the Repair stage, the exhibits of the museum room, the picture
// the guide carries. A two-state machine (idle, ondrag) driven by its owner
// once per frame with that frame's touches. It captures one finger by its id
// and follows it, on the plane of the "GameScreen" rectangle, until that
// finger lifts or vanishes; OnSelect and OnRelease run on pick-up and release.
//
// One finger never holds two draggables: a finger that already holds one
// cannot pick up another. A draggable that is disabled while held is let go
// first (OnRelease), so nothing stays stuck to a finger that has gone.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/mono_state_machine.h"
#include "game/framework/timer.h"

namespace eng {
class Transform;
}

namespace rv {

class Dragable : public MonoStateMachine {
public:
    static constexpr std::string_view typeName = "Dragable";
    static void describe(eng::FieldList&) {}

    // The rectangle on whose plane dragged objects move.
    static constexpr std::string_view GAME_SCREEN_NAME = "GameScreen";

    Dragable();

    virtual void Init();
    // Back to idle (releasing the object if it is held).
    void Reset();
    virtual void OnUpdate(const std::vector<TouchControlData>& touchs);
    bool IsSelected() const;
    bool IsClicked() const { return _isClicked; }
    // A press of more than `time` seconds is needed before pick-up (none for 0).
    void NeedTimer(float time);

    bool IsActive() const { return _isActive; }
    void IsActive(bool active) { _isActive = active; }
    // The finger holding the object, or -1.
    int TouchId() const { return _touchID; }

    // Whether a press at this screen point lands on the object (nothing else
    // hit-testable above it, inside its world bounds on the game screen's plane).
    bool Contains(eng::Vec2 screenPosition) const;

    std::unique_ptr<State> idle = std::make_unique<State>();
    std::unique_ptr<State> ondrag = std::make_unique<State>();

protected:
    virtual void OnSelect();
    virtual void OnDrag() {}
    virtual void OnRelease();
    void onDisable() override;

    void State_IdleBegin();
    void State_IdleUpdate();
    void State_IdleEnd();
    void State_OnDragBegin();
    void State_OnDragUpdate();
    void State_OnDragEnd();

    bool _isActive = true;
    eng::Vec3 _initPosition;
    eng::Vec3 _clickOffset;
    // The object's rectangle transform once Init has run, else none.
    eng::Transform* RectTransform() const;
    std::vector<TouchControlData> _touchs;
    int _touchID = -1;
    Timer _timer;
    bool _isClicked = false;
    bool _needTime = false;
    bool _startTimer = false;

private:
    // The screen point on the game screen's plane, in world space.
    std::optional<eng::Vec3> ToGameScreen(eng::Vec2 screenPosition) const;
    bool FingerHeldElsewhere(int fingerId) const;
    void PickUp(int fingerId);
    void ResetHoldTimer();

    bool _hasRectTransform = false;
    mutable eng::Ref<eng::SceneObject> _gameScreen;
};

}  // namespace rv
