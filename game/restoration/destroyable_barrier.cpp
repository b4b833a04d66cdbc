/*
 * Counts taps on a barrier down to zero, changes its picture on the way, then tells the owner and
 * either removes the object or leaves a faint pit. Taps arrive through the UI button that Init
 * hooks, and a forced break uses the same click path when there is a button. The owner is told
 * before anything is destroyed, so the pointer it receives is still good during the call. Entrance
 * is a simpler button that just passes its click on.
 */
#include "game/restoration/destroyable_barrier.h"

#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"

namespace rv {

namespace {
// From this health down, an ice block drops ice on every hit.
constexpr int kIceDropHealth = 3;
constexpr eng::Color kPitColor{0.5f, 0.5f, 0.5f, 0.2f};
}  // namespace

void DestroyableBarrier::describe(eng::FieldList& f) {
    f.add("_health", &DestroyableBarrier::_health, kFullHealth)
        .add("_healthLevel6", &DestroyableBarrier::_healthLevel6)
        .add("_healthLevel5", &DestroyableBarrier::_healthLevel5)
        .add("_healthLevel4", &DestroyableBarrier::_healthLevel4)
        .add("_healthLevel3", &DestroyableBarrier::_healthLevel3)
        .add("_healthLevel2", &DestroyableBarrier::_healthLevel2)
        .add("_healthLevel1", &DestroyableBarrier::_healthLevel1)
        .add("_havePit", &DestroyableBarrier::_havePit)
        .add("_parent", &DestroyableBarrier::_parent);
}

void DestroyableBarrier::describeScene(eng::SceneFieldHints& h) {
    h.sprite("_healthLevel6", &DestroyableBarrier::_healthLevel6);
    h.sprite("_healthLevel5", &DestroyableBarrier::_healthLevel5);
    h.sprite("_healthLevel4", &DestroyableBarrier::_healthLevel4);
    h.sprite("_healthLevel3", &DestroyableBarrier::_healthLevel3);
    h.sprite("_healthLevel2", &DestroyableBarrier::_healthLevel2);
    h.sprite("_healthLevel1", &DestroyableBarrier::_healthLevel1);
}

void DestroyableBarrier::Init() {
    UpdateHealthState();
    _isIceStone = false;
    // Init can run again on the same barrier; a second click action would take two health for one
    // tap.
    if (_hooked) return;
    if (auto* button = object().component<eng::Button>()) {
        button->addClickAction(eng::bind(*this, &DestroyableBarrier::OnHit));
        _hooked = true;
    }
}

void DestroyableBarrier::SetInteractable(bool interactable) {
    if (auto* button = object().component<eng::Button>()) button->interactable = interactable;
}

void DestroyableBarrier::UpdateHealthState() {
    auto* image = object().component<eng::Image>();
    if (image == nullptr) return;
    const std::shared_ptr<eng::Sprite>* byHealth[] = {nullptr,        &_healthLevel1, &_healthLevel2, &_healthLevel3,
                                                      &_healthLevel4, &_healthLevel5, &_healthLevel6};
    // Health 2 to 6 uses its own picture if one is set; anything else falls back to the level 1
    // picture. For example, health 4 with no `_healthLevel4` shows `_healthLevel1`. The range test
    // comes first, so the table is not read outside its bounds or at its null entry.
    const bool hasLevel = _health >= 2 && _health <= kFullHealth && *byHealth[_health];
    image->sprite = hasLevel ? *byHealth[_health] : _healthLevel1;
}

void DestroyableBarrier::OnHit() {
    if (_health > 0) {
        --_health;
        if (!_silent) {
            if (SoundManager::Exist()) SoundManager::Instance()->Play(_soundType, object().parent());
            // Health is already lowered here, so an ice block of 6 drops ice from its third hit on
            // (6 to 5, 5 to 4, 4 to 3).
            if (_health <= kIceDropHealth && _isIceStone && ParticleManager::Exist())
                ParticleManager::Instance()->Play(transform().position(), EParticleType::FX_IceDrop, &object());
        }
        UpdateHealthState();
    }
    // This stands outside the block above so that ForceDestroy, which sets health to 0 beforehand,
    // still reaches Break.
    if (_health == 0) Break();
}

void DestroyableBarrier::Break() {
    // Taken first: the receiver may look at the stage's barriers again.
    const Function<DestroyableBarrier*> destroyed = _onDestroyedCallback;
    destroyed(this);
    if (!_havePit) {
        world().destroy(object());
        return;
    }
    if (auto* image = object().component<eng::Image>()) {
        image->sprite = nullptr;
        image->color = kPitColor;
    }
    if (auto* button = object().component<eng::Button>()) button->interactable = false;
    if (_parent) object().setParent(_parent.get(), true);
    // Only the component goes; the object stays as the pit, and later searches for barriers no
    // longer find it.
    world().destroy(*this);
}

void DestroyableBarrier::ForceDestroy() {
    _health = 0;
    _silent = true;
    // The click reaches OnHit only if Init has hooked it; with no button at all, Break is called
    // directly.
    if (auto* button = object().component<eng::Button>())
        button->invokeClick();
    else
        Break();
}

void Entrance::Init() {
    // A second hook would report one tap twice.
    if (_hooked) return;
    if (auto* button = object().component<eng::Button>()) {
        button->addClickAction(eng::bind(*this, &Entrance::OnClick));
        _hooked = true;
    }
}

void Entrance::SetInteractable(bool interactable) {
    if (auto* button = object().component<eng::Button>()) button->interactable = interactable;
}

}  // namespace rv
