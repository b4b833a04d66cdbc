/*
 * Wires a map decoration to its button and plays its sound and animation on a tap. Init looks up
 * the animation component the authored flags choose and adds OnClick to the button; OnClick and
 * StopAll then work from the same flags and references, so Init has to run before a tap can
 * animate anything. StopAll ends what a tap started and does nothing before Init.
 */
#include "game/roadmap/roadmap_item.h"

#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "game/effects/sound_manager.h"
#include "game/framework/function.h"

namespace rv {

namespace {

constexpr float kStopMix = 0.1f;

}  // namespace

void RoadmapItem::describe(eng::FieldList& f) {
    f.add("_clickPlaySound", &RoadmapItem::_clickPlaySound)
        .add("_clickPlayAnimation", &RoadmapItem::_clickPlayAnimation)
        .add("_soundType", &RoadmapItem::_soundType, ESoundType::Unknown)
        .add("_useTweenAnimation", &RoadmapItem::_useTweenAnimation, true)
        .add("_skeletonAnimationName", &RoadmapItem::_skeletonAnimationName);
}

void RoadmapItem::describeScene(eng::SceneFieldHints& h) {
    // Collected in value order from 0, so a name's index in the list equals its ESoundType value.
    std::vector<std::string> names;
    for (int i = 0; i < kSoundTypeCount; ++i) names.emplace_back(SoundTypeName(static_cast<ESoundType>(i)));
    h.enumNames("_soundType", std::move(names));
}

void RoadmapItem::Init() {
    // A second pass would add OnClick to the button again, and one tap would then run it twice.
    if (_isInit) return;
    if (_clickPlayAnimation) InitAnimation();
    // A sound flag without a sound plays nothing.
    if (_clickPlaySound && _soundType == ESoundType::Unknown) _clickPlaySound = false;
    if (eng::Button* button = object().component<eng::Button>()) {
        button->addClickAction(eng::bind(*this, &RoadmapItem::OnClick));
        button->pressTransition = false;
    }
    _isInit = true;
}

void RoadmapItem::InitAnimation() {
    // Only the component the flag selects is looked up; if the object lacks it, the reference
    // stays empty and a tap skips the animation.
    if (_useTweenAnimation) {
        if (auto* tween = object().component<eng::TweenAnimation>()) _tweenAnimation = tween;
    } else if (auto* skeleton = object().component<eng::SkeletonComponent>()) {
        _skeletonAnimation = skeleton;
    }
}

void RoadmapItem::OnClick() {
    if (_clickPlaySound && SoundManager::Exist()) {
        SoundManager* sound = SoundManager::Instance();
        // A tap during the sound lets it play on, while the animation below starts over.
        if (!sound->IsPlaying(_soundType, &object())) sound->Play(_soundType, &object());
    }
    if (!_clickPlayAnimation) return;
    if (_useTweenAnimation) {
        if (eng::TweenAnimation* tween = _tweenAnimation.get()) tween->restart();
    } else if (eng::SkeletonComponent* skeleton = _skeletonAnimation.get()) {
        if (eng::AnimationState* state = skeleton->animationState()) state->setAnimation(0, _skeletonAnimationName, false);
    }
}

void RoadmapItem::StopAll() {
    if (!_isInit) return;
    if (_clickPlaySound && SoundManager::Exist()) SoundManager::Instance()->Stop(_soundType, &object());
    if (_useTweenAnimation) {
        if (eng::TweenAnimation* tween = _tweenAnimation.get()) tween->rewind();
    } else if (eng::SkeletonComponent* skeleton = _skeletonAnimation.get()) {
        // Track 0 is the one OnClick plays on, so the empty animation replaces the tapped one,
        // mixed in over kStopMix.
        if (eng::AnimationState* state = skeleton->animationState()) state->setEmptyAnimation(0, kStopMix);
    }
}

}  // namespace rv
