/*
 * Drives the level's full-screen transition as a stage machine, moved on by one OnUpdate per
 * frame: Ready, In, Wait, Out, End and back to Unknown. Ready picks the themed method and calls
 * its Init; after that the method gets Fade with each overlay alpha, OnUpdate while waiting, OnOut
 * when the wait ends and OnEnd when the screen is clear again. The themed methods keep their own
 * timers and undo in OnEnd what they changed, because the same components are used again for later
 * transitions.
 */
#include "game/restoration/transition_scene.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/path_animation.h"
#include "engine/ui/image.h"
#include "game/app/shell/ui_manager.h"
#include "game/effects/particle_manager.h"

namespace rv {

namespace {

// An image on the object itself wins over one on a child. A null object or one without images
// gives null, which FadeFirstImage ignores.
eng::Image* FirstImage(eng::SceneObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* own = object->component<eng::Image>()) return own;
    return object->componentInChildren<eng::Image>(true);
}

// A curve that swings between `low` and `high` over `period`, back and forth.
eng::AnimationCurve Swing(float low, float high, float period) {
    // First and last key share `low`, so the loop wraps without a jump. Swing(1, 1.08, 0.4) reads
    // 1 at 0 s, 1.08 at 0.2 s and 1 again at 0.4 s.
    return eng::AnimationCurve({{0, low, 0, 0}, {period * 0.5f, high, 0, 0}, {period, low, 0, 0}},
                               eng::CurveWrap::Loop, eng::CurveWrap::Loop);
}

}  // namespace

void FadeFirstImage(eng::SceneObject* object, float alpha) {
    if (eng::Image* image = FirstImage(object)) image->color.a = alpha;
}

// --- the car -------------------------------------------------------------------

void TransitionSceneDiscovery::describe(eng::FieldList& f) {
    f.add("_car", &TransitionSceneDiscovery::_car)
        .add("_particle", &TransitionSceneDiscovery::_particle)
        .add("_particleType", &TransitionSceneDiscovery::_particleType, EParticleType::Unknown)
        .add("_bouncePeriod", &TransitionSceneDiscovery::_bouncePeriod, 0.4f)
        .add("_squash", &TransitionSceneDiscovery::_squash, 0.08f);
}

// The wait length is passed in but not needed, since the curves loop for as long as they are
// evaluated. What is shown here and hidden in OnEnd is the car's grandparent, not the car itself.
void TransitionSceneDiscovery::Init(float) {
    // The car squashes (wider, lower) and stretches back, in time with its bounce.
    _animationCurveX = Swing(1.0f, 1.0f + _squash, _bouncePeriod);
    // The opposite sign makes the car lower exactly when it is wider: with the defaults it is 1.08
    // wide and 0.92 high at 0.2 s.
    _animationCurveY = Swing(1.0f, 1.0f - _squash, _bouncePeriod);
    if (_car) {
        eng::SceneObject* parent = _car->parent();
        if (eng::SceneObject* group = parent ? parent->parent() : nullptr) group->setActive(true);
    }
    // The car is passed along as the particle's owner; OnOut names the same type and car to stop
    // it.
    if (_car && _particle && _particleType != EParticleType::Unknown && ParticleManager::Exist())
        ParticleManager::Instance()->Play(_particle->transform().position(), _particleType, _car.get());
    _timer = 0;
}

void TransitionSceneDiscovery::Fade(float alpha) { FadeFirstImage(_car.get(), alpha); }

void TransitionSceneDiscovery::OnUpdate(float time) {
    // The curves are read before the timer advances, so the first waiting frame shows the car at
    // its resting width and height.
    if (_car) _car->transform().setLocalScale({_animationCurveX.evaluate(_timer), _animationCurveY.evaluate(_timer), 0});
    _timer += time;
}

// Called when the wait ends, so the particle is stopped before the fade-out starts rather than
// after it.
void TransitionSceneDiscovery::OnOut() {
    if (_car && _particleType != EParticleType::Unknown && ParticleManager::Exist())
        ParticleManager::Instance()->Stop(_particleType, _car.get());
}

void TransitionSceneDiscovery::OnEnd() {
    _timer = 0;
    if (!_car) return;
    // The scale goes back to its resting size for the next entry.
    _car->transform().setLocalScale({1, 1, 1});
    eng::SceneObject* parent = _car->parent();
    if (eng::SceneObject* group = parent ? parent->parent() : nullptr) group->setActive(false);
}

// --- shovel, soil and ground -------------------------------------------------------

void TransitionSceneDiscoveryDig::describe(eng::FieldList& f) {
    f.add("_shovel", &TransitionSceneDiscoveryDig::_shovel)
        .add("_soil", &TransitionSceneDiscoveryDig::_soil)
        .add("_ground", &TransitionSceneDiscoveryDig::_ground)
        .add("_path", &TransitionSceneDiscoveryDig::_path);
}

// The path animation runs by itself once restarted, which is why this method needs no OnUpdate.
void TransitionSceneDiscoveryDig::Init(float) {
    if (_shovel && _shovel->parent()) _shovel->parent()->setActive(true);
    if (_path) _path->restart();
}

void TransitionSceneDiscoveryDig::Fade(float alpha) {
    FadeFirstImage(_shovel.get(), alpha);
    FadeFirstImage(_soil.get(), alpha);
    FadeFirstImage(_ground.get(), alpha);
}

// Rewinding before pausing leaves the path at its start instead of where the fade-out caught it;
// the next Init restarts it.
void TransitionSceneDiscoveryDig::OnEnd() {
    if (_path) {
        _path->rewind();
        _path->pause();
    }
    if (_shovel && _shovel->parent()) _shovel->parent()->setActive(false);
}

// --- the tools -----------------------------------------------------------------

void TransitionSceneDigClean::describe(eng::FieldList& f) {
    f.add("_tools", &TransitionSceneDigClean::_tools)
        .add("_duration", &TransitionSceneDigClean::_duration, 2.0f)
        .add("_waveHeight", &TransitionSceneDigClean::_waveHeight, 40.0f);
}

// Only the height is replaced, so the tools keep their authored spacing. An empty slot is skipped
// but still takes up its share of the phase.
void TransitionSceneDigClean::PlaceTool(std::size_t index, float phase) {
    eng::SceneObject* tool = _tools[index].get();
    if (tool == nullptr) return;
    eng::Vec3 p = tool->transform().localPosition();
    p.y = _animationCurve.evaluate(phase);
    tool->transform().setLocalPosition(p);
}

void TransitionSceneDigClean::Init(float) {
    // The wave rises and falls in the first half of the phase and rests in the second. With four
    // tools _dx is 0.25, so at the start they sit at phases 0, 0.25, 0.5 and 0.75 and, at the
    // default height, at 0, 40, 0 and 0.
    _animationCurve = eng::AnimationCurve({{0, 0, 0, 0}, {0.25f, _waveHeight, 0, 0}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}},
                                          eng::CurveWrap::Loop, eng::CurveWrap::Loop);
    _count = static_cast<int>(_tools.size());
    // An empty list gives a step of 0 instead of a division by zero.
    _dx = _count > 0 ? 1.0f / static_cast<float>(_count) : 0;
    _timer = 0;
    for (std::size_t i = 0; i < _tools.size(); ++i) PlaceTool(i, static_cast<float>(i) * _dx);
    if (!_tools.empty() && _tools[0] && _tools[0]->parent()) _tools[0]->parent()->setActive(true);
}

void TransitionSceneDigClean::OnUpdate(float time) {
    // The timer counts seconds and the curve is one unit long, so each tool lifts once per second.
    // Later tools are ahead in phase, so the crest travels from higher indices to lower ones. The
    // phase grows past 1 and relies on the looping curve to wrap it.
    for (std::size_t i = 0; i < _tools.size(); ++i) PlaceTool(i, static_cast<float>(i) * _dx + _timer);
    _timer += time;
}

void TransitionSceneDigClean::Fade(float alpha) {
    for (const auto& tool : _tools) FadeFirstImage(tool.get(), alpha);
}

void TransitionSceneDigClean::OnEnd() {
    // The resting height is 0, not the authored one, so tools have to be laid out with a local y
    // of 0 to return to their place.
    for (const auto& tool : _tools) {
        if (!tool) continue;
        eng::Vec3 p = tool->transform().localPosition();
        p.y = 0;
        tool->transform().setLocalPosition(p);
    }
    _timer = 0;
    if (!_tools.empty() && _tools[0] && _tools[0]->parent()) _tools[0]->parent()->setActive(false);
}

void TransitionSceneDigClean::UpdateSprite() {
    if (_tools.empty()) return;
    eng::Image* first = FirstImage(_tools[0].get());
    // Kept aside because the first pass of the loop overwrites it. Pictures A, B, C become B, C,
    // A; going front to back means each next tool still holds its old picture when it is read.
    auto firstSprite = first ? first->sprite : nullptr;
    for (std::size_t i = 0; i < _tools.size(); ++i) {
        eng::Image* image = FirstImage(_tools[i].get());
        if (image == nullptr) continue;
        if (i + 1 < _tools.size()) {
            eng::Image* next = FirstImage(_tools[i + 1].get());
            image->sprite = next ? next->sprite : nullptr;
        } else {
            image->sprite = firstSprite;
        }
    }
}

// --- the screen ------------------------------------------------------------------

void TransitionScene::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_transitionSpeed", &TransitionScene::_transitionSpeed, 0.05f)
        .add("_waitTime", &TransitionScene::_waitTime, 5.0f)
        .add("_discovery", &TransitionScene::_discovery)
        .add("_discoveryDig", &TransitionScene::_discoveryDig)
        .add("_digClean", &TransitionScene::_digClean);
}

void TransitionScene::Init() {
    UIController::Init();
    _image = object().component<eng::Image>();
    _timer.Reset();
    _timer.SetTime(_waitTime);
    _stage = EStage::Unknown;
    _isInit = true;
}

// Clean to Repair shares the tools animation with Dig to Clean. Null means no transition is
// running or the component is not assigned, so each caller tests the result.
ITransitionSceneMethod* TransitionScene::Method() const {
    if (!_hasMethod) return nullptr;
    switch (_method) {
        case ETransitionSceneMethod::Discovery: return _discovery.get();
        case ETransitionSceneMethod::DiscoveryDig: return _discoveryDig.get();
        case ETransitionSceneMethod::DigClean:
        case ETransitionSceneMethod::CleanRepair: return _digClean.get();
        default: return nullptr;
    }
}

// The timer is armed here but does not run until the Wait stage, so the fade-in does not eat into
// the wait.
void TransitionScene::Ready(ETransitionSceneMethod method) {
    if (_stage != EStage::Unknown) return;
    if (UIManager* ui = UIManager::Instance()) ui->ActiveController(Name());
    _method = method;
    _hasMethod = true;
    if (ITransitionSceneMethod* m = Method()) m->Init(_waitTime);
    _timer.Reset();
    _timer.SetTime(_waitTime);
    _stage = EStage::Ready;
}

// The overlay and the themed pictures take the same alpha, so they appear and vanish together. The
// overlay's tint comes from `color`, which OnUpdate reads back from the image each frame.
void TransitionScene::SetOverlayAlpha(float alpha) {
    _alpha = alpha;
    if (eng::Image* image = _image.get()) image->color = {color.r, color.g, color.b, alpha};
    if (ITransitionSceneMethod* m = Method()) m->Fade(alpha);
}

void TransitionScene::OnUpdate() {
    if (eng::Image* image = _image.get()) color = image->color;
    const float dt = world().time().deltaTime();
    switch (_stage) {
        case EStage::Ready:
            SetOverlayAlpha(0);
            _stage = EStage::In;
            break;
        case EStage::In:
            // The speed is a step per update, not per second: 0.05 takes about 20 updates, however
            // long those last. The clamp makes the value land on exactly 1, which the test below
            // waits for.
            SetOverlayAlpha(std::clamp(_alpha + _transitionSpeed, 0.0f, 1.0f));
            if (_alpha >= 1) {
                // Alpha 1 has already been applied here, so the caller swaps the scenery behind a
                // full overlay. Unlike the end callback, this one stays set after the call.
                _onFinishCallback();
                _stage = EStage::Wait;
            }
            break;
        case EStage::Wait:
            _timer.Update(dt);
            if (ITransitionSceneMethod* m = Method()) m->OnUpdate(dt);
            if (_timer.OutOfTime()) {
                // The method still had its update this frame; OnOut follows once, before the first
                // fade-out step.
                if (ITransitionSceneMethod* m = Method()) m->OnOut();
                _stage = EStage::Out;
            }
            break;
        case EStage::Out:
            SetOverlayAlpha(std::clamp(_alpha - _transitionSpeed, 0.0f, 1.0f));
            if (_alpha <= 0) _stage = EStage::End;
            break;
        case EStage::End: {
            if (ITransitionSceneMethod* m = Method()) m->OnEnd();
            // From here Method() gives null, so the finished animation gets no further calls until
            // Ready picks one again.
            _hasMethod = false;
            // Cleared before the call, so a callback may arm the next one.
            Function<> end = std::move(_onEndCallback);
            _onEndCallback = nullptr;
            // Set before the call below, so IsBusy already reads false while the end callback
            // runs.
            _stage = EStage::Unknown;
            end();
            if (UIManager* ui = UIManager::Instance()) ui->DeactiveController(Name());
            break;
        }
        default:
            break;
    }
}

}  // namespace rv
