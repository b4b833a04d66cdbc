/*
 * Moves and animates the guide overlay. Movement is one sequence held in _stage: Ready, Move, End
 * carries the guide to a point, and ReadyMoveHand, MoveHand, MoveHandEnd slides the hand in or
 * out. Both share _targetCurrent and _currentSpeed, so a new move is accepted only while _stage is
 * Unknown. Animation runs beside it: PlayBexoAnimation records what is playing, OnUpdate ends the
 * timed ones, and UpdateTimer, fed with touches by its caller, starts boredom or sleep. Callbacks
 * report arrival and the end of once-played animations.
 */
#include "game/restoration/bexo_scene.h"

#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/effects/particle_manager.h"
#include "game/museum/bexo.h"
#include "game/restoration/fly.h"

namespace rv {

namespace {

// Seconds given to PlayBexoAnimation as a positive time, so boredom and sleep loop until _timer
// runs out; the length of a sleep is drawn between the two limits.
constexpr float kBoredTime = 3;
constexpr float kSleepMin = 5;
constexpr float kSleepMax = 10;
// The guide's own moves take this long to settle.
constexpr float kMoveSmoothTime = 1;

// Alpha zero hides the image; the setters that put a picture back also restore the colour to
// white.
void ClearImage(eng::Image* image) {
    if (image == nullptr) return;
    image->sprite = nullptr;
    image->color = {1, 1, 1, 0};
}

void ShowObject(eng::SceneObject* object, bool show) {
    if (object != nullptr) object->setActive(show);
}

}  // namespace

void BexoScene::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_bexo", &BexoScene::_bexo)
        .add("_bexoHand", &BexoScene::_bexoHand)
        .add("_dray", &BexoScene::_dray)
        .add("_target", &BexoScene::_target)
        .add("_targetOutOfScreen", &BexoScene::_targetOutOfScreen)
        .add("_targetInScreen", &BexoScene::_targetInScreen)
        .add("_moveInDuration", &BexoScene::_moveInDuration, 1.0f)
        .add("_moveOutDuration", &BexoScene::_moveOutDuration, 1.0f)
        .add("_maxSpeed", &BexoScene::_maxSpeed, kMaxFlySpeed)
        .add("_bubble", &BexoScene::_bubble)
        .add("_tool", &BexoScene::_tool)
        .add("_culturalRelicImage", &BexoScene::_culturalRelicImage)
        .add("_idleTime", &BexoScene::_idleTime, 15.0f);
}

void BexoScene::Init() {
    UIController::Init();
    // The cart belongs to the guide's own prefab; the overlay uses that one
    // unless another is authored.
    if (!_dray && _bexo) _dray = _bexo->_dray;
    if (Bexo* bexo = _bexo.get()) {
        const eng::Vec3 p = bexo->transform().position();
        _position = {p.x, p.y};
        bexo->Init();
        if (auto* button = bexo->object().component<eng::Button>())
            button->addClickAction(eng::bind(*this, &BexoScene::OnTapBexo));
    }
    // With Unknown a tap already makes the guide laugh, but idle time is not counted until
    // Bexo_Idle_Stand has been played.
    _bexoAnimation = EBexoAnimation::Unknown;
    ShowDray(false);
    ShowBubble(false);
    ShowObject(_bexoHand.get(), false);
    _method = ETransitionSceneMethod::Unknown;
    _needAnimationTimer = false;
    _onSkeletonAnimationFinished = nullptr;
    _timer.Reset();
    _idleTimer.Reset();
    _idleTimer.SetTime(_idleTime);
    SetCulturalRelic(nullptr);
    SetTool(nullptr);
    _stage = EStage::Unknown;
    _isInit = true;
}

void BexoScene::OnDeactive() {
    // An overlay that was never initialised skips the visual reset, yet the callbacks below are
    // dropped either way.
    if (_isInit) {
        if (eng::SceneObject* dray = _dray.get())
            if (eng::SceneObject* target = dray->findChild("FlyTarget")) world().destroy(*target);
        ShowDray(false);
        ShowBubble(false);
        ShowObject(_bexoHand.get(), false);
        if (Bexo* bexo = _bexo.get()) bexo->object().setActive(true);
        _stage = EStage::Unknown;
        SetCulturalRelic(nullptr);
        _timer.Reset();
        _idleTimer.Reset();
        if (Bexo* bexo = _bexo.get()) bexo->ResetPosition();
        SetTool(nullptr);
        _needAnimationTimer = false;
        _method = ETransitionSceneMethod::Unknown;
    }
    _onFinishCallback = nullptr;
    _onSkeletonAnimationFinished = nullptr;
    UIController::OnDeactive();
}

bool BexoScene::IsBoredOrAsleep() const {
    return _bexoAnimation == EBexoAnimation::Bexo_Idle_Boring || _bexoAnimation == EBexoAnimation::Bexo_Sleeping;
}

void BexoScene::PlayBexoAnimation(EBexoAnimation animation, float time, EBexoTool tool) {
    const bool wantsIdleOfTheSameKind =
        animation == EBexoAnimation::Bexo_Idle_Boring || animation == EBexoAnimation::Bexo_Sleeping;
    // Boredom and sleep count as one state: a request for either during the other is ignored, so
    // _timer is not restarted.
    if (wantsIdleOfTheSameKind && IsBoredOrAsleep()) return;
    // Each accepted animation drops the pending callback, so SetSkeletonAnimationFinishedCallback
    // has to come after this call, not before it.
    _onSkeletonAnimationFinished = nullptr;
    Bexo* bexo = _bexo.get();
    if (time < 0) {
        if (bexo) bexo->PlayBexoAnimation(animation, true, tool);
        _needAnimationTimer = false;
    } else if (time > 0) {
        // For example, time 3 loops the animation while OnUpdate counts three seconds down, then
        // returns the guide to standing.
        _timer.Reset();
        _timer.SetTime(time);
        if (bexo) bexo->PlayBexoAnimation(animation, true, tool);
        _needAnimationTimer = true;
    } else {
        if (bexo) {
            if (BexoFinishedEvent finished = bexo->PlayBexoAnimation(animation, false, tool))
                finished->Add(Function<>(this, &BexoScene::OnSkeletonAnimationFinished));
        }
        _needAnimationTimer = false;
    }
    // Recorded even when there is no guide, because the tap and idle rules read this value and not
    // the character.
    _bexoAnimation = animation;
}

void BexoScene::OnSkeletonAnimationFinished() {
    if (_onSkeletonAnimationFinished) {
        // Taken first: the callback may install the next one.
        SkeletonAnimationFinished callback = std::move(_onSkeletonAnimationFinished);
        // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly before
        // the call.
        _onSkeletonAnimationFinished = nullptr;
        // A callback that starts its own follow-up animation must return false: on true the
        // standing animation replaces it and also clears any callback just installed.
        if (callback()) PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1, EBexoTool::Unknown);
        return;
    }
    PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1, EBexoTool::Unknown);
}

void BexoScene::OnTapBexo() {
    // Sleep and the other animations ignore taps. A laugh that interrupts boredom has time 0,
    // which switches the animation timer off, so the old countdown cannot cut it short.
    if (_bexoAnimation != EBexoAnimation::Bexo_Idle_Stand && _bexoAnimation != EBexoAnimation::Bexo_Idle_Boring &&
        _bexoAnimation != EBexoAnimation::Unknown)
        return;
    PlayBexoAnimation(EBexoAnimation::Bexo_Laughing, 0, EBexoTool::Unknown);
}

void BexoScene::StopDizzy() {
    if (Bexo* bexo = _bexo.get(); bexo && ParticleManager::Exist())
        ParticleManager::Instance()->Stop(EParticleType::FX_Dizzy, &bexo->object());
}

// Any touch wakes a bored or sleeping guide and restarts the wait; without touches the wait grows
// until a random idle animation is picked.
void BexoScene::UpdateTimer(std::span<const TouchControlData> touches) {
    if (!touches.empty()) {
        if (IsBoredOrAsleep()) {
            StopDizzy();
            PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1, EBexoTool::Unknown);
        }
        _idleTimer.Reset();
        return;
    }
    // Time counts only while the guide stands idle, so other animations pause the wait instead of
    // adding to it.
    if (_bexoAnimation == EBexoAnimation::Bexo_Idle_Stand) _idleTimer.Update(world().time().deltaTime());
    // The idle timer stays expired during boredom or sleep, so the second test prevents a new draw
    // every frame; OnUpdate resets the timer when that animation ends.
    if (!_idleTimer.OutOfTime() || IsBoredOrAsleep()) return;
    // The draw gives 0 or 1, an even chance of boredom or sleep.
    if (world().random().range(0, 2) == 0) {
        PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Boring, kBoredTime, EBexoTool::Unknown);
        return;
    }
    // The effect appears at the bubble but is registered with the guide's object, and StopDizzy
    // must pass the same object to end it.
    if (Bexo* bexo = _bexo.get(); bexo && _bubble && ParticleManager::Exist())
        ParticleManager::Instance()->Play(_bubble->transform().position(), EParticleType::FX_Dizzy, &bexo->object());
    PlayBexoAnimation(EBexoAnimation::Bexo_Sleeping, world().random().range(kSleepMin, kSleepMax), EBexoTool::Unknown);
}

void BexoScene::OnUpdate() {
    const float dt = world().time().deltaTime();
    if (_needAnimationTimer) {
        _timer.Update(dt);
        if (_timer.OutOfTime()) {
            StopDizzy();
            PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1, EBexoTool::Unknown);
            // Without this reset the expired idle timer would send the guide straight back to
            // boredom or sleep.
            _idleTimer.Reset();
            _timer.SetTime(0);
            _timer.Reset();
            _needAnimationTimer = false;
        }
    }
    FlyTarget* target = _targetCurrent.get();
    switch (_stage) {
        case EStage::Ready:
            _stage = EStage::Move;
            break;
        case EStage::Move:
            if (Bexo* bexo = _bexo.get(); bexo && target) {
                SmoothTowards(bexo->transform(), target->transform(), _currentSpeed, kMoveSmoothTime, _maxSpeed, dt);
                if (target->IsArrived(bexo->transform())) _stage = EStage::End;
            } else {
                // With no guide or no target the move counts as finished, so the finish callback
                // is still reached.
                _stage = EStage::End;
            }
            break;
        case EStage::End: {
            // Stage and callback are released before the call, so the callback may install a new
            // one and start another move. It also runs before ResetPosition, while the guide is
            // still where the move ended.
            _stage = EStage::Unknown;
            Function<ETransitionSceneMethod> finish = std::move(_onFinishCallback);
            _onFinishCallback = nullptr;
            finish(_method);
            if (_needResetBexo) {
                if (Bexo* bexo = _bexo.get()) bexo->ResetPosition();
            } else {
                _needResetBexo = true;
            }
            break;
        }
        case EStage::ReadyMoveHand:
            _stage = EStage::MoveHand;
            break;
        case EStage::MoveHand:
            if (_bexoHand && target) {
                // _moveDuration is the smoothing time chosen by whichever method started the move,
                // in or out.
                SmoothTowards(_bexoHand->transform(), target->transform(), _currentSpeed, _moveDuration, _maxSpeed, dt);
                if (target->IsArrived(_bexoHand->transform())) _stage = EStage::MoveHandEnd;
            } else {
                _stage = EStage::MoveHandEnd;
            }
            break;
        case EStage::MoveHandEnd:
            // Unlike in End, the stage is still occupied during this call, so a move requested
            // from inside it is ignored. The callback should just record the arrival, as
            // CleanGamePlayScene does.
            _onHandOnPositionCallback();
            _stage = EStage::Unknown;
            break;
        default:
            break;
    }
}

void BexoScene::MoveHandIntoScreen() {
    // A request made during any other move is dropped, not queued.
    if (_stage != EStage::Unknown) return;
    if (Bexo* bexo = _bexo.get()) bexo->object().setActive(false);
    ShowObject(_bexoHand.get(), true);
    if (_tool) _tool->object().setActive(true);
    // The hand starts from the off-screen target wherever it was left, so it always slides in
    // along the same path.
    if (_bexoHand && _targetOutOfScreen) _bexoHand->transform().setPosition(_targetOutOfScreen->transform().position());
    _moveDuration = _moveInDuration;
    _targetCurrent = _targetInScreen;
    _stage = EStage::ReadyMoveHand;
}

void BexoScene::MoveHandOutOfScreen() {
    if (_stage != EStage::Unknown) return;
    // The tool is hidden at once and the hand leaves empty. The guide stays hidden too; ShowBexo
    // or OnDeactive brings it back.
    if (_tool) _tool->object().setActive(false);
    _moveDuration = _moveOutDuration;
    _targetCurrent = _targetOutOfScreen;
    _stage = EStage::ReadyMoveHand;
}

void BexoScene::MoveTowards(eng::Vec2 point) {
    if (_stage != EStage::Unknown) return;
    // The one authored target is moved to the point and reused, so the point has to be in the
    // world space of the guide, at depth 0.
    if (_target) _target->transform().setPosition({point.x, point.y, 0});
    _targetCurrent = _target;
    _stage = EStage::Ready;
}

void BexoScene::ShowBexo(bool show) {
    if (Bexo* bexo = _bexo.get()) bexo->object().setActive(show);
}

void BexoScene::ShowDray(bool show) { ShowObject(_dray.get(), show); }

void BexoScene::ShowBubble(bool show) { ShowObject(_bubble.get(), show); }

void BexoScene::SetTool(std::shared_ptr<eng::Sprite> sprite) {
    eng::Image* image = _tool.get();
    if (image == nullptr) return;
    if (!sprite) {
        ClearImage(image);
        return;
    }
    image->sprite = std::move(sprite);
    image->color = eng::Color::white();
}

void BexoScene::SetCulturalRelic(const CulturalRelic* relic) {
    eng::Image* image = _culturalRelicImage.get();
    if (image == nullptr) return;
    if (relic == nullptr) {
        ClearImage(image);
        return;
    }
    image->sprite = eng::findSprite(world(), relic->GetData()._completePicture);
    image->color = eng::Color::white();
}

}  // namespace rv
