#pragma once
// The idle hint of every stage: after a while without touches a
// half-transparent picture of the current tool shows where to act and moves
// the way the tool is used, cycle after cycle, until the next touch.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"
#include "game/app/shell/touch_controller.h"
#include "game/framework/timer.h"

namespace eng {
class SceneObject;
class Sprite;
class Transform;
}  // namespace eng

namespace rv {

enum class EHintType : int {
    Discovery = 0,
    Dig = 1,
    Clean = 2,
    Repair_Before = 3,
    Repair_After = 4,
    Unknown = 268435455,
};

// The stage answers these; they are bound to the stage's handle by the
// stage (see GamePlayScene), so a gone stage answers none.
using GetHintPosition = std::function<eng::Transform*()>;
using GetHintSprite = std::function<std::shared_ptr<eng::Sprite>()>;
using GetHintTargetPosition = std::function<eng::Vec2()>;

class HintAnimation : public eng::Component {
public:
    static constexpr std::string_view typeName = "HintAnimation";
    static void describe(eng::FieldList& f);

    void ShowHint(EHintType hintType, GetHintPosition hintPosition, GetHintSprite hintSprite,
                  GetHintTargetPosition hintTargetPosition);
    void UpdateTimer(std::span<const TouchControlData> touches);
    void Pause();
    void Restart() { _isStart = true; }

    bool IsShowing() const;
    EHintType HintType() const { return _hintType; }

    eng::Ref<eng::SceneObject> _error;
    eng::Ref<eng::SceneObject> _hint;
    eng::Ref<eng::SceneObject> _hintHand;
    float _idleTime = 15;
    float _fadeInDuration = 0.25f;
    float _fadeOutDuration = 0.25f;
    float _sequenceInterval = 3;
    float _rotateDurationDiscovery = 0.5f;
    float _rotationDiscovery = 120;
    float _rotateDurationDig = 0.5f;
    float _rotationDig = -30;
    float _localMoveDurationClean = 0.5f;
    float _localMoveDistanceClean = 30;
    float _localMoveDurationRepairAfter = 0.75f;
    float _localMoveDistanceRepairAfter = 80;

protected:
    void start() override;
    void onEnable() override { _isStart = true; }
    void onDisable() override;
    void onDestroy() override { CleanUp(); }

private:
    void CleanUp();
    void HideAll();
    void OnShow();
    void OnEnd();
    void OnEndFaded();
    void FadeIn(eng::SceneObject* object, float alpha);
    void FadeOut(eng::SceneObject* object, void (HintAnimation::*then)());
    void OnErrorFaded();

    EHintType _hintType = EHintType::Unknown;
    GetHintSprite _hintSprite;
    GetHintPosition _hintPosition;
    GetHintTargetPosition _hintTargetPosition;
    Timer _idleTimer;
    eng::TweenHandle _sequence;
    eng::TweenHandle _tweener;
    bool _isStart = false;
};

}  // namespace rv
