/*
 * Takes one piece through its cleaning levels. Init finds the parts the other methods rely on, and
 * ReadyToClean chooses the level's colour and arms the piece. From there a rubbed piece finishes
 * in OnUpdate, once its mask is clean enough, and a tapped piece finishes in IsCleanFinished, once
 * it has enough clicks. Both ways set the colour, play the sound, run the level's pending action
 * and bounce. _isReadyToClean doubles as the "still busy" flag that a rubbed piece is polled on.
 */
#include "game/restoration/dirty_item_piece.h"

#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/fly.h"
#include "game/restoration/mask_picture.h"

namespace rv {

namespace {
// Null when the manager does not exist, as with Particles below; callers test for it, so cleaning
// works without sound or effects.
SoundManager* Sounds() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }
ParticleManager* Particles() { return ParticleManager::Exist() ? ParticleManager::Instance() : nullptr; }
}  // namespace

void DirtyItemPiece::describe(eng::FieldList& f) {
    f.add("_index", &DirtyItemPiece::_index, -1)
        .add("_colorLV1", &DirtyItemPiece::_colorLV1, kGrey)
        .add("_colorLV2", &DirtyItemPiece::_colorLV2, kGrey)
        .add("_colorLV3", &DirtyItemPiece::_colorLV3, kGrey);
}

void DirtyItemPiece::Init(bool useButton) {
    _isActive = _isPlayAnimation = _isReadyToClean = _isPointerEnter = _isArrived = false;
    // Bounce restarts a tween it still holds, so the old handle is dropped here to make it build a
    // new one.
    _tweener.kill();
    _tweener.reset();
    _fly = object().component<Fly>();
    // The callback holds a Ref and tests it, so an arrival reported after the piece is gone does
    // nothing.
    if (Fly* fly = _fly.get()) fly->SetArriveCallback(Function<>::Of([self = eng::Ref<DirtyItemPiece>(this)] {
        if (self) self->_isArrived = true;
    }));
    if (useButton) {
        eng::Button* button = object().component<eng::Button>();
        if (button == nullptr) button = &object().addComponent<eng::Button>();
        // The piece's own colour tells how clean it is; a pressed or disabled
        // tint would hide that (a finished piece would look faded).
        button->pressTransition = false;
        button->addClickAction([click = Function<>(this, &DirtyItemPiece::OnButtonClick)] { click(); });
        _button = button;
        _buttonClicks = 0;
    }
    // SetImage and ReadyToClean reach the mask through this handle, so Init has to run before
    // them.
    _mask = object().component<MaskPicture>();
    _stageFinished = nullptr;
}

void DirtyItemPiece::SetImage(std::shared_ptr<eng::Sprite> sprite) {
    eng::Image* image = object().component<eng::Image>();
    if (image == nullptr) return;
    image->sprite = sprite;
    _isActive = true;
    if (sprite) {
        const eng::Rect slot = transform().rect();
        const eng::Rect texels = sprite->pixelRect();
        // Both sides must be smaller than the slot. In a 200 by 200 slot a 150 by 120 picture
        // drops to its native size, but a 150 by 240 one keeps the slot's size.
        if (texels.width() < slot.width() && texels.height() < slot.height()) image->setNativeSize();
    }
    // Comes last, when the image already has its sprite and size.
    if (MaskPicture* mask = _mask.get()) mask->Init();
}

// A tapped piece only gets its colour and pending action here: its mask is not reset and
// _isReadyToClean stays as it was, because its progress is judged by clicks.
void DirtyItemPiece::ReadyToClean(ECleanStage stage, bool useButton) {
    // Drops an action left from an earlier level, so the stars shine only for the last one.
    _stageFinished = nullptr;
    MaskPicture* mask = _mask.get();
    switch (stage) {
        case ECleanStage::Clean_LV1:
        case ECleanStage::Clean_LV2:
            _colorToSet = stage == ECleanStage::Clean_LV1 ? _colorLV1 : _colorLV2;
            if (!useButton) {
                if (mask) mask->ReInit();
                _isReadyToClean = true;
            }
            break;
        case ECleanStage::Clean_LV3:
            _colorToSet = _colorLV3;
            if (!useButton && mask) mask->ReInit();
            _stageFinished = Function<>(this, &DirtyItemPiece::ShineStar);
            if (!useButton) _isReadyToClean = true;
            break;
        // Other stages keep the previous colour and leave the mask alone.
        default:
            if (!useButton) _isReadyToClean = true;
            break;
    }
}

void DirtyItemPiece::ShineStar() {
    if (ParticleManager* particles = Particles())
        particles->Play(transform().position(), EParticleType::FX_ShineStar, &object());
}

void DirtyItemPiece::RunStageFinished() {
    // The action is moved out and the field cleared before the call, so it runs once and may
    // itself set a new action without losing it.
    const Function<> finished = std::move(_stageFinished);
    _stageFinished = nullptr;
    finished();
}

bool DirtyItemPiece::IsCleanCompleted() {
    MaskPicture* mask = _mask.get();
    // The mask supplies its own threshold; a piece without a mask never completes by rubbing.
    return mask != nullptr && mask->CleanPercentage(mask->NeedCleanPercentage());
}

void DirtyItemPiece::ApplyColour() {
    eng::Image* image = object().component<eng::Image>();
    if (image == nullptr) return;
    image->color = _colorToSet;
    // The material is tinted as well as the image, through the same _Color property that the dirt
    // material sets to white.
    if (image->renderMaterial() != nullptr) image->material().setColor("_Color", _colorToSet);
}

void DirtyItemPiece::OnUpdate(std::span<const TouchControlData> touches) {
    SoundManager* sounds = Sounds();
    ParticleManager* particles = Particles();
    // Once the piece is finished, _isPlayAnimation makes this false, so the next update stops the
    // sound and particles and the level cannot complete twice.
    const bool workedOn = _isReadyToClean && !touches.empty() && !_isPlayAnimation && _isPointerEnter;
    if (!workedOn) {
        if (_sound != ESoundType::Unknown && sounds && sounds->IsPlaying(_sound, &object())) sounds->Stop(_sound, &object());
        if (_particle != EParticleType::Unknown && particles) particles->Stop(_particle, &object());
        return;
    }
    // Effects start only on the frame when the first touch goes down, but completion is tested on
    // each frame the piece is worked on.
    if (touches.front()._status == TouchStatus::Down) {
        if (_sound != ESoundType::Unknown && sounds && !sounds->IsPlaying(_sound, &object())) sounds->Play(_sound, &object());
        if (_particle != EParticleType::Unknown && particles) particles->Play(touches, _particle, &object());
    }
    if (!IsCleanCompleted()) return;
    ApplyColour();
    if (sounds) sounds->Play(ESoundType::SFX_Clean_PieceClean, &object());
    RunStageFinished();
    // Must be set before Bounce: without a tween system Bounce calls OnBounced at once, and
    // setting the flag after that would leave it on and block later cleaning.
    _isPlayAnimation = true;
    Bounce();
}

void DirtyItemPiece::Bounce() {
    // The tween is kept after its first run, so later levels replay it instead of building
    // another.
    if (_tweener) {
        _tweener.restart(true);
        return;
    }
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (tweens == nullptr) {
        OnBounced();
        return;
    }
    // The two yoyo loops are one trip out and one back: a scale of 1 grows to 1.2 in 0.2 and
    // returns in another 0.2. Auto-kill is off so that the handle can be restarted.
    _tweener = eng::tweenScale(*tweens, object().ref(), {0.2f, 0.2f, 0.2f}, kBounceDuration)
                   .setRelative()
                   .setLoops(2, eng::LoopType::Yoyo)
                   .setAutoKill(false)
                   .onComplete([done = Function<>(this, &DirtyItemPiece::OnBounced)] { done(); });
}

void DirtyItemPiece::OnBounced() {
    _isPlayAnimation = false;
    // Cleared only now, so a rubbed piece does not report itself finished until its bounce is
    // over.
    _isReadyToClean = false;
}

void DirtyItemPiece::CleanImmediate(bool shake) {
    if (eng::Image* image = object().component<eng::Image>()) {
        image->color = _colorToSet;
        if (image->renderMaterial() != nullptr)
            if (MaskPicture* mask = _mask.get()) {
                image->material().setColor("_Color", _colorToSet);
                mask->CleanImmediate();
            }
    }
    // Without the shake the level ends silently, and its pending action is neither run nor
    // cleared.
    if (shake) {
        if (SoundManager* sounds = Sounds()) sounds->Play(ESoundType::SFX_Clean_PieceClean, &object());
        RunStageFinished();
        _isPlayAnimation = true;
        Bounce();
    }
    // Unlike the rubbing path, this does not wait for the bounce to end.
    _isReadyToClean = false;
}

// More than a query for tapped pieces: the call that finds enough clicks also does the cleaning,
// so it has to be polled.
bool DirtyItemPiece::IsCleanFinished(bool useButton, int buttonClicks) {
    if (!useButton) return !_isReadyToClean;
    eng::Button* button = _button.get();
    if (button == nullptr) return false;
    // A disabled button is the mark of a finished level, so anything that disables it makes the
    // piece read as finished.
    if (!button->interactable) return true;
    // The limit must be passed, not just reached: with 2, the third click finishes the piece.
    // Clicks add up from Init and are not reset between levels, and a negative limit turns the
    // test off.
    if (buttonClicks >= 0 && _buttonClicks > buttonClicks) {
        CleanImmediate(true);
        button->interactable = false;
        return true;
    }
    return false;
}

void DirtyItemPiece::StartClean() {
    if (MaskPicture* mask = _mask.get()) mask->ForceStop(false);
}

void DirtyItemPiece::StopClean() {
    if (MaskPicture* mask = _mask.get()) mask->ForceStop(true);
}

void DirtyItemPiece::Move(const eng::Vec2* point) {
    if (Fly* fly = _fly.get()) fly->MoveTo(point);
}

// Only a change to Unknown stops what is playing, so pass Unknown first when an old sound has to
// end before a new one is set.
void DirtyItemPiece::Sound(ESoundType sound) {
    // The copy under this piece goes too, so a level change never leaves a
    // rubbing sound running.
    if (sound == ESoundType::Unknown && _sound != ESoundType::Unknown)
        if (SoundManager* sounds = Sounds()) {
            sounds->Stop(_sound);
            sounds->Stop(_sound, &object());
        }
    _sound = sound;
}

void DirtyItemPiece::Particle(EParticleType particle) {
    if (particle == EParticleType::Unknown && _particle != EParticleType::Unknown)
        if (ParticleManager* particles = Particles()) particles->Stop(_particle);
    _particle = particle;
}

// The tween is not killed on completion and its callback points at this piece, so it has to end
// with the piece.
void DirtyItemPiece::onDestroy() { _tweener.kill(); }

}  // namespace rv
