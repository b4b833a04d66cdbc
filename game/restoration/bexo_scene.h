#pragma once
// The screen that shows the guide on top of the restoration stages: its
// animations in three timing modes (looped until replaced, looped for a
// time, once with a completion callback), boredom and sleep when the child
// is idle, the cart that dug pieces fly onto, and the hand that brings tools
// in while the guide itself is hidden.
#include <functional>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_controller.h"
#include "game/framework/function.h"
#include "game/framework/timer.h"
#include "game/museum/e_bexo_animation.h"
#include "game/restoration/e_transition_scene_method.h"
#include "game/restoration/fly.h"
#include "engine/ui/image.h"
#include "game/museum/bexo.h"

namespace eng {
class Image;
class SceneObject;
class Sprite;
class Transform;
}  // namespace eng

namespace rv {

class Bexo;
class CulturalRelic;
class FlyTarget;

// Called when a once-played animation completes; true asks for standing idle
// afterwards. Bound to a component: the call is skipped (answering true)
// once that component is gone.
class SkeletonAnimationFinished {
public:
    SkeletonAnimationFinished() = default;
    SkeletonAnimationFinished(std::nullptr_t) {}
    template <class C>
    SkeletonAnimationFinished(C* owner, bool (C::*method)())
        : _owner(static_cast<eng::Component*>(owner)),
          _call([method](eng::Component& self) { return (static_cast<C&>(self).*method)(); }) {}

    explicit operator bool() const { return static_cast<bool>(_call); }
    bool operator()() const {
        eng::Component* owner = _owner.get();
        return owner ? _call(*owner) : true;
    }

private:
    eng::Ref<eng::Component> _owner;
    std::function<bool(eng::Component&)> _call;
};

class BexoScene : public UIController {
public:
    static constexpr std::string_view typeName = "BexoScene";
    static void describe(eng::FieldList& f);

    enum class EStage { Ready = 0, Move = 1, End = 2, ReadyMoveHand = 3, MoveHand = 4, MoveHandEnd = 5, Unknown = 268435455 };

    void Init() override;
    void OnUpdate() override;
    void OnDeactive() override;

    // time < 0: looped until replaced; time > 0: looped for that many
    // seconds; time = 0: once, then the finished callback.
    void PlayBexoAnimation(EBexoAnimation animation, float time, EBexoTool tool);
    void UpdateTimer(std::span<const TouchControlData> touches);

    void SetSkeletonAnimationFinishedCallback(SkeletonAnimationFinished callback) {
        if (callback) _onSkeletonAnimationFinished = std::move(callback);
    }
    void SetHandOnPositionCallback(Function<> callback) {
        if (callback) _onHandOnPositionCallback = std::move(callback);
    }
    void SetFinishCallback(Function<ETransitionSceneMethod> callback, ETransitionSceneMethod method) {
        if (!callback) return;
        _onFinishCallback = std::move(callback);
        _method = method;
    }

    void MoveHandIntoScreen();
    void MoveHandOutOfScreen();
    void MoveTowards(eng::Vec2 point);

    void ShowBexo(bool show);
    void ShowDray(bool show);
    void ShowBubble(bool show);
    void SetTool(std::shared_ptr<eng::Sprite> sprite);

    eng::SceneObject* GetDray() const { return _dray.get(); }
    eng::Image* Tool() const { return _tool.get(); }
    Bexo* Character() const { return _bexo.get(); }
    EBexoAnimation CurrentAnimation() const { return _bexoAnimation; }
    EStage Stage() const { return _stage; }

    // Authored.
    eng::Ref<Bexo> _bexo;
    eng::Ref<eng::SceneObject> _bexoHand;
    eng::Ref<eng::SceneObject> _dray;
    eng::Ref<FlyTarget> _target;
    eng::Ref<FlyTarget> _targetOutOfScreen;
    eng::Ref<FlyTarget> _targetInScreen;
    float _moveInDuration = 1;
    float _moveOutDuration = 1;
    float _maxSpeed = 5000;
    eng::Ref<eng::SceneObject> _bubble;
    eng::Ref<eng::Image> _tool;
    eng::Ref<eng::Image> _culturalRelicImage;
    float _idleTime = 15;

private:
    void OnSkeletonAnimationFinished();
    void OnTapBexo();
    void SetCulturalRelic(const CulturalRelic* relic);
    bool IsBoredOrAsleep() const;
    void StopDizzy();

    eng::Ref<FlyTarget> _targetCurrent;
    eng::Vec2 _position;
    eng::Vec2 _currentSpeed;
    Function<ETransitionSceneMethod> _onFinishCallback;
    ETransitionSceneMethod _method = ETransitionSceneMethod::Unknown;
    Function<> _onHandOnPositionCallback;
    SkeletonAnimationFinished _onSkeletonAnimationFinished;
    Timer _timer;
    Timer _idleTimer;
    bool _needAnimationTimer = false;
    bool _needResetBexo = true;
    float _moveDuration = 1;
    EStage _stage = EStage::Unknown;
    EBexoAnimation _bexoAnimation = EBexoAnimation::Unknown;
};

}  // namespace rv
