/*
 * Keeps one exhibit locked and hidden until its relic counts as repaired, then shows it, lets it
 * be dragged and passes taps and drops on to the callbacks set from outside. Init has to come
 * first, because it finds the relic and sets the locked state. After that, either CheckUnlocked
 * reveals the exhibit from the user's record or Unlocked does so at the end of a delivery, and
 * both finish in Show. While the exhibit is held, UpdateColorHint tests it against the colour area
 * and steers the arrow.
 */
#include "game/museum/museum_item.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/io/asset_system.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/data/cultural_relic_center.h"
#include "game/data/user.h"
#include "game/effects/particle_manager.h"
#include "game/framework/rect_utility.h"

namespace rv {

namespace {

bool Finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The world point at the centre of an object's rectangle.
eng::Vec3 WorldCentre(const eng::Transform& t) {
    const eng::Vec2 c = t.rect().center();
    return t.transformPoint({c.x, c.y, 0});
}

}  // namespace

void MuseumItem::describe(eng::FieldList& f) {
    InteractiveItem::describe(f);
    f.add("_culturalRelic", &MuseumItem::_culturalRelic).add("_culturalRelicID", &MuseumItem::_culturalRelicID, -1);
}

CulturalRelic* MuseumItem::GetCulturalRelic() const { return _culturalRelic.get(); }

void MuseumItem::SetOnSelectedCallback(Function<CulturalRelic*> callback) {
    // An empty callback is ignored, so the one set earlier stays in force; the same holds for the
    // two setters below.
    if (callback) _onSelectedCallback = std::move(callback);
}
void MuseumItem::SetOnSelectedToColorCallback(Function<CulturalRelic*> callback) {
    if (callback) _onSelectedToColorCallback = std::move(callback);
}
void MuseumItem::SetOnReleasedCallback(Function<MuseumItem*> callback) {
    if (callback) _onReleasedCallback = std::move(callback);
}

void MuseumItem::Init() {
    InteractiveItem::Init();
    // A relic reference set in the scene wins. The id is looked up only when that reference is
    // empty, and the default of -1 means no id.
    if (!_culturalRelic && _culturalRelicID >= 0 && CulturalRelicCenter::Exist())
        _culturalRelic = CulturalRelicCenter::Instance()->GetCulturalRelic(_culturalRelicID);
    if (!_culturalRelic) eng::log::error("museum", "exhibit '" + object().name() + "' has no relic; it stays hidden");
    // The steps from here to the end are the ones Show reverses: locked, button off, picture
    // transparent, dragging off, object inactive. A new step in one needs its opposite in the
    // other.
    _isLocked = true;
    _isOnColor = false;
    if (auto* button = object().component<eng::Button>()) button->interactable = false;
    if (auto* image = object().component<eng::Image>()) {
        if (_culturalRelic) image->sprite = eng::findSprite(world(), _culturalRelic->GetData()._completePicture);
        image->color = eng::Color{1, 1, 1, 0};
        image->preserveAspect = true;
    }
    SetDragEnabled(false);
    object().setActive(false);
}

void MuseumItem::Show() {
    if (auto* button = object().component<eng::Button>()) button->interactable = true;
    if (auto* image = object().component<eng::Image>()) image->color = eng::Color::white();
    _isLocked = false;
    object().setActive(true);
    SetDragEnabled(true);
}

void MuseumItem::RestoreSavedPlace(const User* user, const eng::Rect& room) {
    if (!user || !_culturalRelic) return;
    const auto saved = user->GetCulturalRelicPosition(_culturalRelic->GetID());
    if (!saved) return;
    // A place outside the room (or not a number) would lose the exhibit
    // off-screen: it stands at its authored place until the next drop.
    if (!Finite(*saved) || !room.contains({saved->x, saved->y})) {
        eng::log::warning("museum", "saved place of relic " + std::to_string(_culturalRelic->GetID()) +
                                        " lies outside the room; the exhibit stands at its own place");
        return;
    }
    CompleteLanding();
    transform().setLocalPosition(*saved);
    // Moved together with the transform so that both hold the same resting place.
    _initPosition = *saved;
}

void MuseumItem::CheckUnlocked(const User* user, const eng::Rect& room) {
    if (!user || !_culturalRelic || !user->IsCulturalRelicUnlocked(_culturalRelic->GetID())) return;
    // Only a locked exhibit is moved to its saved place. A repeated call for one already on show
    // leaves it where it stands.
    if (_isLocked) RestoreSavedPlace(user, room);
    Show();
}

void MuseumItem::Unlocked() {
    // Reported before Show, so the callback still sees IsLocked() as true.
    if (_onReleasedCallback) _onReleasedCallback(this);
    Show();
    if (ParticleManager::Exist()) {
        const eng::Rect rect = transform().rect();
        const eng::Transform* parent = transform().parent();
        // The rectangle's centre in the parent's space, so a pivot away from the middle does not
        // shift the flash. A local position of (100, 50) with a rect centre of (0, 40) gives (100,
        // 90). Without a parent this already is the world point.
        const eng::Vec3 local = transform().localPosition() + eng::Vec3{rect.center().x, rect.center().y, 0};
        ParticleManager::Instance()->Play(parent ? parent->transformPoint(local) : local, EParticleType::FX_ShineFlash,
                                          &object());
    }
}

bool MuseumItem::UpdateColorHint() {
    if (_isLocked || !IsLifted() || !_color) {
        // Clears the flag, so IsOnColor does not keep the answer from an earlier hold.
        _isOnColor = false;
        return false;
    }
    _isOnColor = RectUtility::Contains(transform(), _color->transform());
    eng::SceneObject* arrow = _arrow.get();
    // The flag is already up to date here, even when there is no arrow to place.
    if (_isOnColor || !arrow) return false;
    const eng::Vec3 from = WorldCentre(transform());
    const eng::Vec3 to = WorldCentre(_color->transform());
    const eng::Vec3 d = to - from;
    // The arrow keeps its own z, so its depth does not follow the exhibit or the area.
    arrow->transform().setPosition({from.x + d.x * 0.5f, from.y + d.y * 0.5f, arrow->transform().position().z});
    // The arrow is drawn pointing down; turned so it points at the area.
    constexpr float kDegrees = 57.2957795f;
    // An area straight below gives -90 + 90 = 0, the arrow unturned; one straight to the right
    // gives 0 + 90 = 90.
    arrow->transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * kDegrees + 90});
    return true;
}

void MuseumItem::OnTap() {
    if (_onSelectedCallback && _culturalRelic) _onSelectedCallback(_culturalRelic.get());
}

void MuseumItem::OnRelease() {
    InteractiveItem::OnRelease();
    // Tested afresh, since _isOnColor is only as recent as the last UpdateColorHint call, and
    // before the report, so nothing that callback moves can change the answer.
    const bool onColor = _color && RectUtility::Contains(transform(), _color->transform());
    // Saved first: the colour hand-over may hide the room.
    if (_onReleasedCallback) _onReleasedCallback(this);
    if (onColor && _onSelectedToColorCallback && _culturalRelic) _onSelectedToColorCallback(_culturalRelic.get());
}

}  // namespace rv
