/*
 * Lets a fixed object answer touches. Init records the authored picture, scale and angles as the
 * rest state; OnTouch switches sides, plays a sound, changes the picture and restarts the wobble
 * clock, and OnUpdate plays the wobble relative to the recorded rest. Init therefore has to run
 * before the first touch, while the object is still at rest.
 */
#include "game/museum/museum_decoration.h"

#include <cmath>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_types.h"
#include "engine/ui/image.h"
#include "game/effects/sound_manager.h"

namespace rv {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

void MuseumDecoration::describe(eng::FieldList& f) {
    f.add("_soundType", &MuseumDecoration::_soundType, ESoundType::Unknown)
        .add("_secondSoundType", &MuseumDecoration::_secondSoundType, ESoundType::Unknown)
        .add("_secondSprite", &MuseumDecoration::_secondSprite)
        .add("_wobbleAngle", &MuseumDecoration::_wobbleAngle, 6.f)
        .add("_wobbleScale", &MuseumDecoration::_wobbleScale, 0.08f)
        .add("_wobbleDuration", &MuseumDecoration::_wobbleDuration, 0.4f);
}

void MuseumDecoration::describeScene(eng::SceneFieldHints& hints) {
    std::vector<std::string> names;
    // A name's place in the list is its enum value, so the loop must run from 0 without gaps.
    for (int i = 0; i < kSoundTypeCount; ++i) names.emplace_back(SoundTypeName(static_cast<ESoundType>(i)));
    hints.enumNames("_soundType", names);
    hints.enumNames("_secondSoundType", std::move(names));
}

void MuseumDecoration::Init() {
    if (const auto* image = object().component<eng::Image>()) _firstPicture = image->sprite;
    _switched = false;
    // A clock already at its end means no wobble until the first touch.
    _wobbleElapsed = _wobbleDuration;
    _restScale = transform().localScale();
    _restAngles = transform().localEulerAngles();
}

bool MuseumDecoration::Under(eng::Vec2 screen) const {
    return object().activeInHierarchy() &&
           eng::rectangleContainsScreenPoint(transform(), screen, eng::Camera::main(world()));
}

void MuseumDecoration::OnTouch() {
    // A second sound alone is enough to alternate, even when there is no second picture.
    const bool alternate = _secondSoundType != ESoundType::Unknown || !_secondSprite.empty();
    // With both sounds set, touches play first, second, first and so on. With only a second
    // picture, the first sound plays each time. An Unknown sound is silent, but the picture and
    // the wobble still answer.
    if (alternate) _switched = !_switched;
    // The first sound goes with the change to the second picture, the second sound with the way back.
    const ESoundType sound =
        !alternate || _switched || _secondSoundType == ESoundType::Unknown ? _soundType : _secondSoundType;
    if (sound != ESoundType::Unknown && SoundManager::Exist()) SoundManager::Instance()->Play(sound, &object());
    ShowPicture();
    // A new touch starts the wobble again from its rest.
    _wobbleElapsed = 0;
}

void MuseumDecoration::ShowPicture() {
    if (_secondSprite.empty()) return;
    auto* image = object().component<eng::Image>();
    if (!image) return;
    // A second picture that cannot be found leaves the current one in place.
    if (!_switched) {
        image->sprite = _firstPicture;
    } else if (auto second = eng::findSprite(world(), _secondSprite)) {
        image->sprite = std::move(second);
    }
}

void MuseumDecoration::OnUpdate(float dt) {
    if (_wobbleElapsed >= _wobbleDuration) return;
    _wobbleElapsed += dt;
    const float t = _wobbleDuration > 0 ? std::fmin(1.f, _wobbleElapsed / _wobbleDuration) : 1.f;
    // Two swings each way that fade out, and a small swell that settles.
    const float fade = 1 - t;
    // At t 0.125 the sine is 1 and the fade 0.875, so an angle of 6 gives 5.25 degrees. At t 1 the
    // fade is 0, so the last step lands exactly on the rest angles and scale.
    const float swing = std::sin(t * 4 * kPi) * fade;
    const float swell = std::sin(t * kPi) * fade;
    transform().setLocalEulerAngles({_restAngles.x, _restAngles.y, _restAngles.z + _wobbleAngle * swing});
    // Halfway through, the swell is 0.5, so a _wobbleScale of 0.08 gives 1.04. Only x and y grow.
    const float s = 1 + _wobbleScale * swell;
    transform().setLocalScale({_restScale.x * s, _restScale.y * s, _restScale.z});
}

}  // namespace rv
