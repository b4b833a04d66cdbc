/*
 * Plays a washing stage in four states, cup, brush, wash and potion, run by a small state machine
 * that the scene's OnUpdate drives. Each state's update is a switch on _steps that does one piece
 * of work or waits for a condition, and its Begin sets _steps back to 0. The scene holds the
 * shared objects and the helpers for tap, paddles and pouring; the states call these and keep just
 * their own counters. Two waits, for the water rising and draining, end when a tween completes and
 * calls NextStep. The last step reports the stage as done through Finish.
 */
#include "game/restoration/wl_clean_game_play_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/hint_animation.h"

namespace rv {

namespace {

// These two give null when the manager does not exist, so callers can test and use it in one `if`.
SoundManager* Sounds() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }
ParticleManager* Particles() { return ParticleManager::Exist() ? ParticleManager::Instance() : nullptr; }

void Show(eng::SceneObject* object, bool show) {
    if (object != nullptr) object->setActive(show);
}

// The tap's turn about the viewing axis, in degrees from -180 to 180, so
// that turning back past 0 by a hair still reads as shut.
float TapAngle(const eng::Transform& tap) {
    // A tap turned one degree past shut may read as 359, which becomes -1 and so passes the test
    // in TurnOffTap; left at 359 it would look wide open.
    float z = std::fmod(tap.localEulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

// The water grows from, and shrinks towards, a point of its own; it is
// moved so that changing that point leaves it where it is.
void SetPivotKeepingPlace(eng::Transform& t, eng::Vec2 pivot) {
    const eng::Rect r = t.rect();
    const eng::Vec3 scale = t.localScale();
    // Moving the pivot from 0.5 to 0.85 on a rect 200 wide at scale 1 shifts the position by 0.35
    // * 200 = 70. The old pivot is needed here, so this comes before setPivot. The current scale
    // counts too: at scale 0 the shift would be 0.
    const eng::Vec2 shift{(pivot.x - t.pivot().x) * r.width() * scale.x, (pivot.y - t.pivot().y) * r.height() * scale.y};
    t.setAnchoredPosition(t.anchoredPosition() + shift);
    t.setPivot(pivot);
}

// Turns relative to the current rotation, so repeated calls add up.
void Turn(eng::Transform& tap, float degrees) {
    tap.setLocalRotation(tap.localRotation() * eng::Quat::fromEuler(0, 0, degrees));
}

}  // namespace

void WLCleanGamePlayScene::describe(eng::FieldList& f) {
    CleanGamePlayScene::describe(f);
    f.add("_cup", &WLCleanGamePlayScene::_cup)
        .add("_brush", &WLCleanGamePlayScene::_brush)
        .add("_potion", &WLCleanGamePlayScene::_potion)
        .add("_tap", &WLCleanGamePlayScene::_tap)
        .add("_buttonRed", &WLCleanGamePlayScene::_buttonRed)
        .add("_buttonGreen", &WLCleanGamePlayScene::_buttonGreen)
        .add("_water", &WLCleanGamePlayScene::_water)
        .add("_paddlesOn", &WLCleanGamePlayScene::_paddlesOn)
        .add("_paddlesOff", &WLCleanGamePlayScene::_paddlesOff)
        .add("_waterTint", &WLCleanGamePlayScene::_waterTint, eng::Color{0.62f, 0.45f, 0.86f, 1});
}

void WLCleanGamePlayScene::describeScene(eng::SceneFieldHints& h) {
    h.sprite("_cup", &WLCleanGamePlayScene::_cup);
    h.sprite("_brush", &WLCleanGamePlayScene::_brush);
    h.sprite("_potion", &WLCleanGamePlayScene::_potion);
}

// The washer is put in its idle look before the base class sets up the stage. A fresh state
// machine replaces the one from an earlier run, so no step or button state carries over.
void WLCleanGamePlayScene::Init(CulturalRelic& relic) {
    if (eng::Image* water = _water.get()) Show(&water->object(), false);
    Show(_buttonGreen.get(), false);
    TurnPaddles(false);
    CleanGamePlayScene::Init(relic);
    _stateMachine = std::make_unique<LittleStateMachine>(*this);
    _stateMachine->Init();
}

void WLCleanGamePlayScene::OnUpdate() {
    CleanGamePlayScene::OnUpdate();
    if (!_canPlay || !_stateMachine) return;
    // "None" means that no state has been entered yet. Cleaning therefore begins on the first
    // update with play allowed, not in Init.
    if (_stateMachine->GetCurStateName() == "None") _stateMachine->StartClean();
    _stateMachine->OnUpdate();
}

void WLCleanGamePlayScene::TurnPaddles(bool isOn) {
    Show(_paddlesOn.get(), isOn);
    Show(_paddlesOff.get(), !isOn);
}

// Turns one degree per call and reports whether the tap is open; the wash state calls it every
// update until it is. Without a tap it reports true, so that step is not held up.
bool WLCleanGamePlayScene::TurnOnTap() {
    eng::SceneObject* tap = _tap.get();
    if (tap == nullptr) return true;
    Turn(tap->transform(), 1);
    // Turning a degree at a time gathers rounding: 45 turns make 45 degrees.
    return TapAngle(tap->transform()) >= kTapOpenAngle - 0.01f;
}

bool WLCleanGamePlayScene::TurnOffTap() {
    eng::SceneObject* tap = _tap.get();
    if (tap == nullptr) return true;
    Turn(tap->transform(), -1);
    // Rounding may leave the tap a hair above 0; the slack of 0.1 counts that as shut instead of
    // turning it a further degree.
    return TapAngle(tap->transform()) <= 0.1f;
}

// Empty slots are skipped, and a list without pieces counts as arrived. IsArrived stands first in
// the `&&`, so it is called on each piece even after one has said no.
bool WLCleanGamePlayScene::CheckIfAllArrived() const {
    bool all = true;
    for (const eng::Ref<DirtyItemPiece>& ref : _dirtyItemPieces)
        if (const DirtyItemPiece* piece = ref.get()) all = piece->IsArrived() && all;
    return all;
}

// --- the potion --------------------------------------------------------------------

void WLCleanGamePlayScene::StartPour() {
    _isPouring = true;
    _isTilting = _isTilted = false;
    _pourTime = 0;
    _pourProgress = 0;
    // The untinted colour is the fixed starting point for the mix in UpdatePour; mixing from the
    // current colour would compound the tint frame by frame.
    if (eng::Image* water = _water.get()) _waterColor = water->color;
}

void WLCleanGamePlayScene::ResetTilt() {
    // Killed first, so a half-finished tilt cannot go on turning the tool after it is set upright
    // below.
    _tilt.kill();
    _tilt.reset();
    _isTilting = _isTilted = false;
    if (ClickAnimation* tool = Tool()) tool->transform().setLocalEulerAngles({0, 0, 0});
}

// Works in three phases while a finger is down: start the tilt, wait until the tool is tilted,
// then pour. Letting go at any point sets the tool upright and the time back to zero, but keeps
// the tint reached so far.
void WLCleanGamePlayScene::UpdatePour() {
    if (!_isPouring) return;
    ClickAnimation* tool = Tool();
    // Just the first touch counts; further fingers neither start nor hold the pour.
    const bool held = !_touches.empty() && _touches.front()._status == TouchStatus::Down;
    if (!held) {
        if (_isTilting || _isTilted) {
            SetToolSound(ESoundType::Unknown);
            SetToolParticle(EParticleType::Unknown);
            ResetTilt();
        }
        // The potion has to be poured in one hold: releasing at half of kPourTime means the next
        // hold counts from 0 again.
        _pourTime = 0;
        return;
    }
    // With both flags clear no tilt has begun in this hold. Without a tween system the tool counts
    // as tilted at once, and pouring starts on the next update.
    if (!_isTilting && !_isTilted && tool != nullptr) {
        _isTilting = true;
        if (eng::TweenManager* tweens = eng::TweenSystem::of(world()))
            _tilt = eng::tweenLocalRotation(*tweens, tool->object().ref(), {0, 0, 90}, kTiltDuration,
                                            eng::RotationPath::AsGiven)
                        .onComplete([tilted = Function<>(this, &WLCleanGamePlayScene::OnTilted)] { tilted(); });
        else
            _isTilted = true;
        return;
    }
    if (!_isTilted) return;
    // _isTilting still being set marks the first update after the tilt is done, so sound and drops
    // are started once per tilt and not every frame.
    if (_isTilting) {
        _isTilting = false;
        SetToolSound(ESoundType::SFX_Clean_02_AddPotion);
        SetToolParticle(EParticleType::FX_WateDrop);
    }
    eng::Image* water = _water.get();
    // Time builds up only while the tool passes the Contains test against the water; holding it
    // elsewhere keeps the tilt but pours nothing.
    if (water != nullptr && tool != nullptr && RectUtility::Contains(water->transform(), tool->transform()))
        _pourTime += world().time().deltaTime();
    // The maximum keeps the tint from fading after a release. If one hold reached 0.5, the next
    // one leaves the colour alone until its own time passes half of kPourTime.
    _pourProgress = std::max(_pourProgress, std::min(_pourTime / kPourTime, 1.0f));
    // Progress 0 gives the stored colour and 1 the full tint. The tint borrows the water's own
    // alpha, so the mix leaves the transparency as it was.
    if (water != nullptr) water->color = _waterColor + (_waterTint.withAlpha(_waterColor.a) - _waterColor) * _pourProgress;
}

// Ends the pour for good, where a release in UpdatePour merely interrupts it: with _isPouring
// false, UpdatePour returns at once.
void WLCleanGamePlayScene::StopPour() {
    _isPouring = false;
    SetToolSound(ESoundType::Unknown);
    SetToolParticle(EParticleType::Unknown);
    ResetTilt();
}

// Covers the tilt, the water's scaling and the button's hop. The hop loops without end, so it
// would not stop by itself.
void WLCleanGamePlayScene::KillTweens() {
    _tilt.kill();
    _waterTween.kill();
    if (_stateMachine) _stateMachine->_sequence.kill();
}

void WLCleanGamePlayScene::onDestroy() { KillTweens(); }

// --- the steps ---------------------------------------------------------------------

WLCleanGamePlayScene::LittleStateMachine::LittleStateMachine(WLCleanGamePlayScene& scene) : _gamePlayScene(&scene) {
    // The names tie the tables together: each of the four states has a Begin, an Update and an End
    // method registered below.
    RV_REGISTER_STATE(cup);
    RV_REGISTER_STATE(brush);
    RV_REGISTER_STATE(wash);
    RV_REGISTER_STATE(potion);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CupBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CupUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CupEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_BrushBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_BrushUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_BrushEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_WashBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_WashUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_WashEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_PotionBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_PotionUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_PotionEnd);
}

// Only prepares the hand; the tool is handed over in the first update step, once the hand is in
// position.
void WLCleanGamePlayScene::LittleStateMachine::State_CupBegin() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->UpdateHUDState(s->_cup);
    s->ShowHand(true);
    _steps = 0;
}

void WLCleanGamePlayScene::LittleStateMachine::State_CupUpdate() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    switch (_steps) {
        case 0:
            if (!s->HandOnPosition()) return;
            s->GiveTool(s->_cup);
            s->SetAllReadyToClean(ECleanStage::Clean_LV1, false, ESoundType::Unknown, EParticleType::Unknown);
            // Sound and spray belong to the tool itself here and are cleared when the cleaning is
            // done; the brush state instead passes its sound and particle to SetAllReadyToClean.
            s->SetToolSound(ESoundType::SFX_Clean_02_WaterGun);
            s->SetToolParticle(EParticleType::FX_BlowWater);
            s->SetToolTip(EParticlePosition::WaterGun);
            _steps = 1;
            return;
        case 1:
            if (!s->CheckIfAllClean(false, -1)) return;
            s->SetToolSound(ESoundType::Unknown);
            s->SetToolParticle(EParticleType::Unknown);
            s->ToolFlyaway();
            _steps = 2;
            return;
        case 2:
            // Both the hand and the departing tool must be done moving, otherwise the next state
            // would begin with the old tool still on screen.
            if (s->HandOnPosition() && s->ToolOutOfScreen()) SwitchState(brush);
            return;
        default: return;
    }
}

void WLCleanGamePlayScene::LittleStateMachine::State_BrushBegin() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->UpdateHUDState(s->_brush);
    s->ShowHand(true);
    _steps = 0;
}

void WLCleanGamePlayScene::LittleStateMachine::State_BrushUpdate() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    switch (_steps) {
        case 0:
            if (!s->HandOnPosition()) return;
            s->GiveTool(s->_brush);
            s->SetAllReadyToClean(ECleanStage::Clean_LV2, false, ESoundType::SFX_Clean_Brush, EParticleType::FX_CleanBubble);
            s->SetToolTip(EParticlePosition::BrushLittle);
            _steps = 1;
            return;
        case 1:
            if (!s->CheckIfAllClean(false, -1)) return;
            s->ToolFlyaway();
            // The hint stays paused through the whole wash state, where there is nothing to clean
            // by hand; the potion state restarts it.
            if (HintAnimation* hint = s->Hint()) hint->Pause();
            _steps = 2;
            return;
        case 2:
            if (!s->HandOnPosition() || !s->ToolOutOfScreen()) return;
            s->SetToolTip(EParticlePosition::Unknown);
            SwitchState(wash);
            return;
        default: return;
    }
}

// The wash runs by itself, so the tool is hidden for its length and shown again in State_WashEnd.
void WLCleanGamePlayScene::LittleStateMachine::State_WashBegin() {
    _steps = 0;
    if (WLCleanGamePlayScene* s = _gamePlayScene.get())
        if (ClickAnimation* tool = s->Tool()) tool->object().setActive(false);
}

void WLCleanGamePlayScene::LittleStateMachine::State_WashUpdate() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    eng::SceneObject* tap = s->_tap.get();
    switch (_steps) {
        case 0:
            for (const eng::Ref<DirtyItemPiece>& ref : s->_dirtyItemPieces)
                if (DirtyItemPiece* piece = ref.get()) {
                    // The pieces become siblings of the tap before they set off towards their
                    // place in the washer.
                    if (tap != nullptr) piece->object().setParent(tap->parent(), true);
                    piece->Move();
                }
            _steps = 1;
            return;
        case 1:
            if (s->CheckIfAllArrived()) _steps = 2;
            return;
        case 2: {
            // Returns on every update until the tap is open; everything below then happens once,
            // in a single update.
            if (!s->TurnOnTap()) return;
            s->TurnPaddles(true);
            if (eng::SceneObject* on = s->_paddlesOn.get(); on && s->_buttonGreen)
                on->setParent(s->_buttonGreen->parent(), true);
            if (eng::Image* water = s->_water.get()) {
                water->object().setActive(true);
                // The pivot has to change before the scale is zeroed, since the correction is
                // multiplied by the current scale. Growing then starts from a point near the lower
                // right of the rect instead of its middle.
                SetPivotKeepingPlace(water->transform(), {0.85f, 0.2f});
                water->transform().setLocalScale({0, 0, 0});
                if (eng::TweenManager* tweens = eng::TweenSystem::of(s->world()))
                    s->_waterTween =
                        eng::tweenScale(*tweens, water->object().ref(), {1, 1, 0}, kWaterRiseDuration)
                            .setDelay(kWaterRiseDelay)
                            .onComplete([next = Function<>::Of([scene = eng::Ref<WLCleanGamePlayScene>(s)] {
                                if (scene && scene->_stateMachine) scene->_stateMachine->NextStep();
                            })] { next(); });
                else
                    ++_steps;
            }
            if (tap != nullptr) {
                // The tap is given as owner to both the particle and the sound, and step 4 uses it
                // to stop the same two.
                if (ParticleManager* particles = Particles())
                    particles->Play(tap->transform().position(), EParticleType::FX_TapWater, tap);
                if (SoundManager* sounds = Sounds()) sounds->Play(ESoundType::SFX_Clean_02_WaterFill, tap);
            }
            _steps = 3;
            return;
        }
        case 3: return;  // the water rises; its tween moves on
        case 4:
            if (tap != nullptr) {
                if (ParticleManager* particles = Particles()) particles->Stop(EParticleType::FX_TapWater, tap);
                if (SoundManager* sounds = Sounds()) sounds->Stop(ESoundType::SFX_Clean_02_WaterFill, tap);
            }
            _steps = 5;
            return;
        case 5:
            // Closing goes a degree per update as well, so it takes about as many updates as
            // opening did.
            if (s->TurnOffTap()) _steps = 6;
            return;
        case 6: _steps = 7; return;
        case 7: SwitchState(potion); return;
        default: return;
    }
}

void WLCleanGamePlayScene::LittleStateMachine::State_WashEnd() {
    // No step matches -1, so a late update falls into the default case until the next Begin sets
    // 0.
    _steps = -1;
    if (WLCleanGamePlayScene* s = _gamePlayScene.get())
        if (ClickAnimation* tool = s->Tool()) tool->object().setActive(true);
}

// The first press is latched and later ones are ignored, sound included. Step 3 of the potion
// state reads the latch, so a press made while the tool is still flying off is kept and acted on
// then.
void WLCleanGamePlayScene::LittleStateMachine::OnGreenButton() {
    if (_buttonClick) return;
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    if (SoundManager* sounds = Sounds()) sounds->Play(ESoundType::SFX_Clean_02_PressButtonWasher, s->_buttonGreen.get());
    _buttonClick = true;
}

void WLCleanGamePlayScene::LittleStateMachine::State_PotionBegin() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->UpdateHUDState(s->_potion);
    s->ShowHand(true);
    if (eng::SceneObject* green = s->_buttonGreen.get()) {
        // The authored object may lack a button component, so one is added when needed.
        eng::Button* button = green->component<eng::Button>();
        if (button == nullptr) button = &green->addComponent<eng::Button>();
        button->addClickAction([scene = eng::Ref<WLCleanGamePlayScene>(s)] {
            if (scene && scene->_stateMachine) scene->_stateMachine->OnGreenButton();
        });
    }
    // The pieces no longer take raycasts, so they cannot catch a press meant for the green button.
    for (const eng::Ref<DirtyItemPiece>& ref : s->_dirtyItemPieces)
        if (DirtyItemPiece* piece = ref.get())
            if (eng::Image* image = piece->object().component<eng::Image>()) image->raycastTarget = false;
    // This is the state machine's own one-second timer, which runs in step 6; the scene's separate
    // timer runs in step 7.
    _timer.Reset();
    _timer.SetTime(1);
    _steps = 0;
    _buttonClick = false;
}

void WLCleanGamePlayScene::LittleStateMachine::StartButtonHop() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    eng::SceneObject* green = s ? s->_buttonGreen.get() : nullptr;
    eng::TweenManager* tweens = s ? eng::TweenSystem::of(s->world()) : nullptr;
    if (green == nullptr || tweens == nullptr) return;
    // The jump ends where it starts, so the button hops in place. The loop count of -1 repeats it
    // until step 3 kills it.
    _sequence = eng::tweenLocalJump(*tweens, green->ref(), green->transform().localPosition(), 5, 1, 0.3f)
                    .setLoops(-1, eng::LoopType::Restart);
}

void WLCleanGamePlayScene::LittleStateMachine::State_PotionUpdate() {
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    const float dt = s->world().time().deltaTime();
    switch (_steps) {
        case 0:
            if (!s->HandOnPosition()) return;
            s->GiveTool(s->_potion);
            s->SetAllReadyToClean(ECleanStage::Clean_LV3, true, ESoundType::Unknown, EParticleType::Unknown);
            s->SetToolTip(EParticlePosition::Potion);
            s->StartPour();
            if (HintAnimation* hint = s->Hint()) hint->Restart();
            _steps = 1;
            return;
        case 1:
            s->UpdatePour();
            // Passing kPourTime also means _pourProgress has reached 1, so the tint is complete
            // before the pour ends.
            if (s->_pourTime <= kPourTime) return;
            for (const eng::Ref<DirtyItemPiece>& ref : s->_dirtyItemPieces)
                if (DirtyItemPiece* piece = ref.get()) piece->CleanImmediate(true);
            // Adding 1 and capping at 1 drives red to full: 0.62 becomes 1.62 and is cut to 1.
            if (eng::Image* water = s->_water.get()) water->color.r = std::min(water->color.r + 1.0f, 1.0f);
            if (HintAnimation* hint = s->Hint()) hint->Pause();
            Show(s->_buttonRed.get(), false);
            Show(s->_buttonGreen.get(), true);
            // As a child of the green button the lit paddles hop along with it, so this comes
            // before the hop starts.
            if (eng::SceneObject* on = s->_paddlesOn.get(); on && s->_buttonGreen) on->setParent(s->_buttonGreen.get(), true);
            StartButtonHop();
            // Clears sound, drops and tilt before the tool leaves, so it flies off upright and
            // silent.
            s->StopPour();
            s->ToolFlyaway();
            _steps = 2;
            return;
        case 2:
            if (!s->ToolOutOfScreen()) return;
            s->SetToolTip(EParticlePosition::Unknown);
            _steps = 3;
            return;
        case 3:
            if (!_buttonClick) return;
            s->TurnPaddles(false);
            // With the button at rest again, the paddles go back to being its sibling, as in the
            // wash state.
            if (eng::SceneObject* on = s->_paddlesOn.get(); on && s->_buttonGreen)
                on->setParent(s->_buttonGreen->parent(), true);
            if (_sequence) {
                // Rewinding first puts the button back at its starting place; killing the hop
                // alone could leave it hanging in mid-jump.
                _sequence.rewind();
                _sequence.kill();
                _sequence.reset();
            }
            // The water thins a little as the washer starts: an alpha of 1 becomes 0.8.
            if (eng::Image* water = s->_water.get()) water->color.a = std::clamp(water->color.a - 0.2f, 0.0f, 1.0f);
            _steps = 4;
            return;
        case 4:
            // Set before the tween is made, so its completion advances from 5. Without water or a
            // tween system the code falls through to step 6 and skips the drain.
            _steps = 5;
            if (eng::Image* water = s->_water.get()) {
                // Back to the middle, so the water shrinks towards its centre instead of the
                // corner it grew from.
                SetPivotKeepingPlace(water->transform(), {0.5f, 0.5f});
                eng::TweenManager* tweens = eng::TweenSystem::of(s->world());
                if (tweens != nullptr) {
                    s->_waterTween = eng::tweenScale(*tweens, water->object().ref(), {0.2f, 0.2f, 0}, kWaterDrainDuration)
                                         .onComplete([scene = eng::Ref<WLCleanGamePlayScene>(s)] {
                                             // Hiding the water, the closing sound and the move to
                                             // the next step all hang on the drain completing, and
                                             // none of them happens if the scene is already gone.
                                             if (!scene || !scene->_stateMachine) return;
                                             if (eng::Image* w = scene->_water.get()) w->object().setActive(false);
                                             if (SoundManager* sounds = Sounds())
                                                 sounds->Play(ESoundType::SFX_General_CompleteScene);
                                             scene->_stateMachine->NextStep();
                                         });
                    return;
                }
            }
            _steps = 6;
            return;
        case 5: return;  // the washer drains; its tween moves on
        case 6:
            _timer.Update(dt);
            if (!_timer.OutOfTime()) return;
            _timer.Reset();
            _steps = 7;
            return;
        case 7:
            // A second wait follows, this time on the scene's timer and not the machine's.
            s->_timer.Update(dt);
            if (!s->_timer.OutOfTime()) return;
            s->_timer.Reset();
            // The method passed here makes TransitionScene play its tools animation. Moving on to
            // step 8, which no case handles, keeps Finish from being called again on the next
            // update.
            s->Finish(ETransitionSceneMethod::CleanRepair);
            _steps = 8;  // finished: stays here
            return;
        default: return;
    }
}

// Leaves tool and hint active again, undoing the hidden or paused state that the steps may have
// left.
void WLCleanGamePlayScene::LittleStateMachine::State_PotionEnd() {
    _steps = -1;
    WLCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    if (ClickAnimation* tool = s->Tool()) tool->object().setActive(true);
    if (HintAnimation* hint = s->Hint()) hint->Restart();
}

}  // namespace rv
