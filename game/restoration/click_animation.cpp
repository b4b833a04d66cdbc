/*
 * Shows the current tool under the finger and plays its sound, effect and swing. A Down touch
 * moves the tool and sets Clicked, which is handled in the same update; Show follows on later
 * frames and ends the feedback, then NotClicked waits. SetTexture only stores a picture, which
 * appears at the next press. A fly-off takes precedence: until the tool is out of the screen,
 * touches are ignored, and afterwards _needReset blocks the tool until a new one is given.
 */
#include "game/restoration/click_animation.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_point.h"
#include "game/app/shell/ui_manager.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"

namespace rv {

namespace {

// Gives the pivot as fractions of the picture's size, which is the point OnUpdate puts under the
// finger. {0, 0.8} lies at the zero edge in x and 80 percent along the height; positions not
// listed use the centre.
eng::Vec2 TipOf(EParticlePosition position) {
    switch (position) {
        case EParticlePosition::AirGun: return {0, 0.8f};
        case EParticlePosition::Cup: return {0.5f, 0.5f};
        case EParticlePosition::Brush: return {0, 0};
        case EParticlePosition::BrushLittle: return {0, 0.5f};
        case EParticlePosition::Awl: return {0, 0};
        case EParticlePosition::Tweezers: return {0, 0};
        case EParticlePosition::WaterGun: return {0, 0.8f};
        case EParticlePosition::Potion: return {0.5f, 0.95f};
        default: return {0.5f, 0.5f};
    }
}

SoundManager* Sound() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }
ParticleManager* Particles() { return ParticleManager::Exist() ? ParticleManager::Instance() : nullptr; }

}  // namespace

void ClickAnimation::describe(eng::FieldList& f) {
    f.add("_duration", &ClickAnimation::_duration, 0.1f)
        .add("_isDisappearImmediately", &ClickAnimation::_isDisappearImmediately);
}

void ClickAnimation::Init(bool disappearImmediately, ECurrentStage currentStage, bool playFlyawaySound) {
    _timer.Reset();
    _timer.SetTime(_duration);
    _isDisappearImmediately = disappearImmediately;
    _currentStage = currentStage;
    _playFlyawaySound = playFlyawaySound;
    _needReset = _isPlay = _isOutOfScreen = _isFlyaway = false;
    _stage = ShowStage::NotClicked;
    _particle = EParticleType::Unknown;
    _image = object().component<eng::Image>();
    if (eng::Image* image = Picture()) {
        image->color = {1, 1, 1, 0};
        // The tool follows the finger; it must not catch the taps meant for what lies below.
        image->raycastTarget = false;
    }
    // Swing restarts any tween it finds, so the old one has to go for the pivot and angle of the
    // new stage to be used.
    _tweener.kill();
    _tweener.reset();
    // Drawn above everything else of the stage.
    object().setLastSibling();
}

void ClickAnimation::SetTexture(std::shared_ptr<eng::Sprite> sprite, bool needReset) {
    if (!sprite) return;
    _sprite = std::move(sprite);
    // While this is true, every update with a touch clears the picture and CleanGamePlayScene
    // holds its pieces back. ClearTexture does not lower it; a call with false or a new Init does.
    _needReset = needReset;
    if (eng::Image* image = Picture()) image->preserveAspect = true;
}

void ClickAnimation::ClearTexture() {
    _timer.Reset();
    if (eng::Image* image = Picture()) {
        image->color = {1, 1, 1, 0};
        image->sprite = nullptr;
    }
    _objectNeedDisappear = false;
    _object.reset();
    _isPlay = false;
    _stage = ShowStage::NotClicked;
    if (_particle != EParticleType::Unknown)
        if (ParticleManager* particles = Particles()) particles->Stop(_particle);
}

void ClickAnimation::SetSound(ESoundType sound) {
    // Pass Unknown to silence the tool: only that change stops the sound that is playing.
    if (sound == ESoundType::Unknown && _sound != ESoundType::Unknown)
        if (SoundManager* s = Sound()) s->Stop(_sound);
    _sound = sound;
}

void ClickAnimation::SetParticle(EParticleType particle) {
    if (particle == EParticleType::Unknown && _particle != EParticleType::Unknown)
        if (ParticleManager* particles = Particles()) particles->Stop(_particle);
    _particle = particle;
}

void ClickAnimation::SetParticlePosition(EParticlePosition position) {
    transform().setPivot(TipOf(position));
    _particlePosition = position;
}

void ClickAnimation::SetObjectNeedDisappear(eng::SceneObject* target) {
    // Null is ignored and does not release the earlier object; ClearTexture does that.
    if (target == nullptr) return;
    _object = target;
    _objectNeedDisappear = true;
}

void ClickAnimation::StopFeedback() {
    if (_particle != EParticleType::Unknown)
        if (ParticleManager* particles = Particles()) particles->Stop(_particle);
    if (_sound != ESoundType::Unknown)
        if (SoundManager* s = Sound()) s->Stop(_sound);
}

// Moves the tool one fixed step along x per update, independent of frame time, until its near edge
// is past the screen. With a half screen of 960 and a picture 200 wide, x has to exceed 1060.
void ClickAnimation::FlyOff() {
    const float halfScreen = UIManager::Exist() ? UIManager::Instance()->ReferenceSize().x * 0.5f : 960.0f;
    const float halfWidth = _sprite ? _sprite->pixelRect().width() * 0.5f : 0.0f;
    eng::Vec3 p = transform().localPosition();
    if (p.x - halfWidth > halfScreen) {
        _isOutOfScreen = true;
        _isFlyaway = false;
        // The departed tool is now invalid, so the next touch clears its picture instead of
        // showing it again.
        _needReset = true;
        if (_playFlyawaySound)
            if (SoundManager* s = Sound()) s->Stop(ESoundType::SFX_Clean_ToolChange);
    }
    // _isFlyaway is already false on the last step, so the sound stopped just above is not started
    // again.
    if (_playFlyawaySound && _isFlyaway)
        if (SoundManager* s = Sound()) s->Play(ESoundType::SFX_Clean_ToolChange);
    p.x += kFlyawayStep;
    transform().setLocalPosition(p);
}

void ClickAnimation::Swing() {
    if (_currentStage != ECurrentStage::Discovery && _currentStage != ECurrentStage::Dig) return;
    // The tween is built once and replayed on later presses, which also rewinds a swing still in
    // progress.
    if (_tweener) {
        _tweener.restart();
        return;
    }
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (tweens == nullptr) return;
    const bool discovery = _currentStage == ECurrentStage::Discovery;
    transform().setPivot(discovery ? eng::Vec2{0.2f, 0.2f} : eng::Vec2{0.38f, 0.4f});
    // Two yoyo loops turn the tool by the relative angle and back, so it ends where it began.
    // Automatic removal is off because the handle is needed for the restart.
    _tweener = eng::tweenLocalRotation(*tweens, object().ref(), {0, 0, discovery ? 120.0f : -30.0f}, 0.2f,
                                       eng::RotationPath::AsGiven)
                   .setRelative()
                   .setLoops(2, eng::LoopType::Yoyo)
                   .setAutoKill(false);
}

void ClickAnimation::OnUpdate(std::span<const TouchControlData> touches) {
    if (_isFlyaway && !_isOutOfScreen) {
        FlyOff();
        return;
    }
    // Just the first touch counts, and only with status Down; further fingers do not move the
    // tool.
    if (!touches.empty() && touches.front()._status == TouchStatus::Down) {
        _stage = ShowStage::Clicked;
        if (eng::Transform* parent = transform().parent()) {
            const eng::Vec3& at = touches.front()._position;
            if (auto local = eng::screenToRectLocal(*parent, {at.x, at.y})) {
                // The parent's local space is measured from its pivot; the tool's
                // position is too, as long as its anchors sit on that pivot.
                transform().setLocalPosition({local->x, local->y, 0});
            }
        }
    }
    // This comes after the Down test on purpose: ClearTexture puts the stage back to NotClicked,
    // so a press made with an outdated tool shows nothing.
    if (!touches.empty() && _needReset) ClearTexture();
    switch (_stage) {
        case ShowStage::Show:
            _timer.Update(world().time().deltaTime());
            // With _isDisappearImmediately the feedback ends on the next update, otherwise after
            // _duration. Only sound and effect stop here; the picture stays visible.
            if (!_timer.OutOfTime() && !_isDisappearImmediately) break;
            _timer.Reset();
            StopFeedback();
            _isPlay = false;
            _stage = ShowStage::NotClicked;
            break;
        case ShowStage::Clicked:
            _timer.Reset();
            if (eng::Image* image = Picture()) {
                image->sprite = _sprite;
                image->color = eng::Color::white();
                // Shown under the finger: the tool is on the screen again,
                // so the next fly-off has to carry it out.
                if (_sprite) _isOutOfScreen = false;
            }
            // The object is hidden while the tool is in use and shown again by the NotClicked
            // case.
            if (_objectNeedDisappear && _object) _object->setActive(false);
            Swing();
            if (_sound != ESoundType::Unknown)
                if (SoundManager* s = Sound()) s->Play(_sound);
            if (_particle != EParticleType::Unknown)
                if (ParticleManager* particles = Particles()) particles->Play(touches, _particle, object().parent());
            _isPlay = true;
            _stage = ShowStage::Show;
            break;
        case ShowStage::NotClicked:
            if (_objectNeedDisappear && _object) _object->setActive(true);
            break;
        default:
            break;
    }
}

void ClickAnimation::onDestroy() {
    // The tween is held by the tween system and does not remove itself, so it must be killed here
    // or it would outlast the object it turns.
    StopFeedback();
    _tweener.kill();
}

}  // namespace rv
