/*
 * Keeps one map button's lock, picture and click state. LevelScreen sets the selection callback,
 * calls Init, then decides through CheckUnlocked and CanPlay which levels are open. A tap on an
 * open level starts the car and raises _isClicked; the relic reaches the callback only when the
 * car reports its arrival.
 */
#include "game/roadmap/level.h"

#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/io/asset_system.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/core/log.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/user.h"
#include "game/effects/sound_manager.h"
#include "game/roadmap/roadmap_car.h"

namespace rv {

void Level::describe(eng::FieldList& f) {
    f.add("_levelID", &Level::_levelID, -1).add("image", &Level::image).add("_culturalRelic", &Level::_culturalRelic)
        .add("_culturalRelicID", &Level::_culturalRelicID, -1);
}

void Level::Init(RoadmapCar* roadmapCar) {
    _isLocked = true;
    _isClicked = false;
    _car = roadmapCar;
    // This is the resting place LevelScreen floats the level around, so Init must run while the
    // level is not displaced.
    _localPosition = transform().localPosition();
    if (!_culturalRelic && _culturalRelicID >= 0 && CulturalRelicCenter::Exist()) {
        _culturalRelic = CulturalRelicCenter::Instance()->GetCulturalRelic(_culturalRelicID);
        if (!_culturalRelic) eng::log::error("roadmap", "level " + std::to_string(_levelID) + " names relic " +
                                                       std::to_string(_culturalRelicID) + ", which the catalogue lacks");
    }
    // Completing before killing keeps a running shake from leaving the button at a half-way angle.
    if (_tweener) {
        _tweener.complete();
        _tweener.kill();
    }
    _tweener.reset();
    ShowPicture(false);
    if (eng::Button* button = object().component<eng::Button>())
        button->addClickAction(eng::bind(*this, &Level::OnClick));
}

// The relic's picture replaces the authored sprite even for a locked level, and an empty picture
// name leaves the authored one. Tinting with black gives the silhouette, and white shows the
// sprite's own colours.
void Level::ShowPicture(bool fullColour) {
    eng::Image* picture = image.get();
    if (picture == nullptr) return;
    if (CulturalRelic* relic = _culturalRelic.get(); relic && !relic->GetData()._completePicture.empty())
        picture->sprite = eng::findSprite(world(), relic->GetData()._completePicture);
    picture->color = fullColour ? eng::Color::white() : eng::Color::black();
}

// A result of -1 leaves the lock as it was and never locks the level again. It is also what a
// missing user or relic gives, so the caller can take the maximum over all levels.
int Level::CheckUnlocked(const User* user) {
    CulturalRelic* relic = _culturalRelic.get();
    if (user == nullptr || relic == nullptr || !user->IsCulturalRelicUnlocked(relic->GetID())) return -1;
    Unlocked();
    return _levelID;
}

void Level::Unlocked() {
    ShowPicture(true);
    _isLocked = false;
}

void Level::OnClick() {
    // Without a selection callback a tap does nothing at all, not even the shake.
    if (!_selectLevelCallback) return;
    if (_isLocked) {
        if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_General_Negative, &object());
        // While a shake's handle is held, more taps repeat the sound but don't stack a second
        // rotation on the first.
        if (!_tweener.isNone()) return;
        eng::TweenManager* tweens = eng::TweenSystem::of(world());
        if (tweens == nullptr) return;
        _tweener = eng::shakeRotation(*tweens, object().ref(), kShakeDuration, {0, 0, kShakeStrength});
        return;
    }
    // Further taps are ignored while the car is on its way; OnArrived or ResetClickState lowers
    // the flag.
    if (_isClicked) return;
    _isClicked = true;
    if (RoadmapCar* car = _car.get()) {
        car->SetOnPositionCallback(Function<>(this, &Level::OnArrived));
        car->MoveTowards(transform().localPosition(), _culturalRelic ? _culturalRelic->GetID() : -1);
    }
}

void Level::OnArrived() {
    if (CulturalRelic* relic = _culturalRelic.get()) _selectLevelCallback(relic);
    // The flow has taken the level (or refused it, with the reason in the
    // log); either way this level may be chosen again.
    _isClicked = false;
}

}  // namespace rv
