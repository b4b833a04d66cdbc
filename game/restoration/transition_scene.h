#pragma once
// The one full-screen transition of a level. It fades its overlay in,
// reports that the screen is covered (the finish callback: the caller swaps
// the scenery now), plays a themed animation for a fixed wait, fades out and
// reports that the screen is uncovered (the end callback: the next stage may
// start). The themed animation is one of the method components below, each
// authored on the transition screen with its own pictures.
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/animation_curve.h"
#include "game/app/shell/ui_controller.h"
#include "game/effects/particle_type.h"
#include "game/framework/function.h"
#include "game/framework/timer.h"
#include "game/restoration/e_transition_scene_method.h"

namespace eng {
class Image;
class PathAnimation;
class SceneObject;
class Transform;
}  // namespace eng

namespace rv {

class ITransitionSceneMethod {
public:
    virtual ~ITransitionSceneMethod() = default;
    virtual void Init(float duration) = 0;
    virtual void Fade(float alpha) = 0;
    virtual void OnUpdate(float time) = 0;
    virtual void OnOut() = 0;
    virtual void OnEnd() = 0;
};

// The first image on `object` or below it takes `alpha`, keeping its colour.
void FadeFirstImage(eng::SceneObject* object, float alpha);

// From the road map into a level: the car bounces and squashes while it waits.
class TransitionSceneDiscovery : public eng::Component, public ITransitionSceneMethod {
public:
    static constexpr std::string_view typeName = "TransitionSceneDiscovery";
    static void describe(eng::FieldList& f);

    void Init(float duration) override;
    void Fade(float alpha) override;
    void OnUpdate(float time) override;
    void OnOut() override;
    void OnEnd() override;

    eng::Ref<eng::SceneObject> _car;
    eng::Ref<eng::SceneObject> _particle;
    EParticleType _particleType = EParticleType::Unknown;
    // The squash curves: the car's scale over time, repeating back and forth.
    float _bouncePeriod = 0.4f;
    float _squash = 0.08f;

private:
    eng::AnimationCurve _animationCurveX;
    eng::AnimationCurve _animationCurveY;
    float _timer = -1;
};

// Discovery to Dig: the shovel digs along an authored path over soil and ground.
class TransitionSceneDiscoveryDig : public eng::Component, public ITransitionSceneMethod {
public:
    static constexpr std::string_view typeName = "TransitionSceneDiscoveryDig";
    static void describe(eng::FieldList& f);

    void Init(float duration) override;
    void Fade(float alpha) override;
    void OnUpdate(float) override {}
    void OnOut() override {}
    void OnEnd() override;

    eng::Ref<eng::SceneObject> _shovel;
    eng::Ref<eng::SceneObject> _soil;
    eng::Ref<eng::SceneObject> _ground;
    eng::Ref<eng::PathAnimation> _path;
};

// Dig to Clean and Clean to Repair: the tools ripple as a wave.
class TransitionSceneDigClean : public eng::Component, public ITransitionSceneMethod {
public:
    static constexpr std::string_view typeName = "TransitionSceneDigClean";
    static void describe(eng::FieldList& f);

    void Init(float duration) override;
    void Fade(float alpha) override;
    void OnUpdate(float time) override;
    void OnOut() override {}
    void OnEnd() override;
    // Every tool takes the next tool's picture; the last takes the first's.
    void UpdateSprite();

    std::vector<eng::Ref<eng::SceneObject>> _tools;
    float _duration = 2;
    // The wave: a vertical offset over one phase, repeating.
    float _waveHeight = 40;

private:
    void PlaceTool(std::size_t index, float phase);

    eng::AnimationCurve _animationCurve;
    int _count = -1;
    float _dx = -1;
    float _timer = -1;
};

class TransitionSceneCleanRepair : public ITransitionSceneMethod {
public:
    void Init(float) override {}
    void Fade(float) override {}
    void OnUpdate(float) override {}
    void OnOut() override {}
    void OnEnd() override {}
};

class TransitionScene : public UIController {
public:
    static constexpr std::string_view typeName = "TransitionScene";
    static void describe(eng::FieldList& f);

    enum class EStage { Ready = 0, In = 1, Wait = 2, Out = 3, End = 4, Unknown = 268435455 };

    void Init() override;
    void OnUpdate() override;

    // Starts a transition; dropped while one runs.
    void Ready(ETransitionSceneMethod method);
    void SetFinishCallback(Function<> callback) {
        if (callback) _onFinishCallback = std::move(callback);
    }
    void SetEndCallback(Function<> callback) {
        if (callback) _onEndCallback = std::move(callback);
    }
    // Forgets both callbacks (a level that is left must not be called back).
    void ClearCallbacks() {
        _onFinishCallback = nullptr;
        _onEndCallback = nullptr;
    }

    EStage Stage() const { return _stage; }
    bool IsBusy() const { return _stage != EStage::Unknown; }
    float Alpha() const { return _alpha; }

    float _transitionSpeed = 0.05f;
    float _waitTime = 5;
    eng::Ref<TransitionSceneDiscovery> _discovery;
    eng::Ref<TransitionSceneDiscoveryDig> _discoveryDig;
    eng::Ref<TransitionSceneDigClean> _digClean;

private:
    void SetOverlayAlpha(float alpha);
    ITransitionSceneMethod* Method() const;

    TransitionSceneCleanRepair _cleanRepair;
    ETransitionSceneMethod _method = ETransitionSceneMethod::Unknown;
    bool _hasMethod = false;
    eng::Ref<eng::Image> _image;
    eng::Color color = eng::Color::black();
    float _alpha = 0;
    Function<> _onFinishCallback;
    Function<> _onEndCallback;
    Timer _timer;
    EStage _stage = EStage::Unknown;
};

}  // namespace rv
