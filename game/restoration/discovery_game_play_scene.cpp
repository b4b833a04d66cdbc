/*
 * Runs the stage in which one randomly drawn entrance is looked for among breakable barriers. Init
 * picks the entrance, hooks up the callbacks and fills the barrier list, and OnUpdate passes
 * touches to the digging tool. Each destroyed barrier leaves the list, after which the entrance is
 * tested for cover. A click on an uncovered entrance leads, by way of the guide's cheer, to the
 * transition to digging. The hint, the cover test and the button switching all read that same
 * list.
 */
#include "game/restoration/discovery_game_play_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/scene_types.h"
#include "game/data/cultural_relic.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/hint_animation.h"

namespace rv {

void ReadTouches(std::vector<TouchControlData>& touches) { TouchController::Instance().UpdateTouchControl(touches); }

// Skips handles whose barrier is gone and returns null when none is left, so whoever asks for a
// hint position must accept null.
eng::Transform* RandomBarrierTransform(eng::World& world, const std::vector<eng::Ref<DestroyableBarrier>>& barriers) {
    std::vector<DestroyableBarrier*> standing;
    for (const auto& barrier : barriers)
        if (DestroyableBarrier* b = barrier.get()) standing.push_back(b);
    if (standing.empty()) return nullptr;
    return &standing[world.random().range(0, static_cast<int>(standing.size()))]->transform();
}

void DiscoveryGamePlayScene::describe(eng::FieldList& f) {
    // The base's fields go in first; without this call they would be missing from the scene's
    // list.
    GamePlayScene::describe(f);
    f.add("_pickaxe", &DiscoveryGamePlayScene::_pickaxe);
}

void DiscoveryGamePlayScene::describeScene(eng::SceneFieldHints& h) {
    h.texture("_pickaxe", &DiscoveryGamePlayScene::_pickaxe);
}

void DiscoveryGamePlayScene::Init(CulturalRelic& relic) {
    // Every entrance is a candidate: the draw covers the whole list.
    std::vector<Entrance*> entrances = object().componentsInChildren<Entrance>(true);
    // Inactive entrances were collected too, so switching all of them off first leaves just the
    // drawn one showing, however the scene was authored.
    for (Entrance* entrance : entrances) entrance->object().setActive(false);
    if (!entrances.empty()) {
        // The upper bound is the list's size and is not itself drawn: three entrances give an
        // index from 0 to 2.
        Entrance* chosen = entrances[world().random().range(0, static_cast<int>(entrances.size()))];
        chosen->object().setActive(true);
        _entrance = chosen;
        chosen->SetOnClickCallBack(Function<>(this, &DiscoveryGamePlayScene::OnEntranceSelected));
        chosen->Init();
    } else {
        // Play goes on without an entrance: barriers still break, but nothing is ever found under
        // them.
        eng::log::warning("discovery", "the landscape \"" + object().name() + "\" has no entrance");
    }

    const ELocation location = relic.GetData()._location;
    _snowfield = location == ELocation::Snowfield;
    // Cleared before refilling, so a second Init does not list the barriers twice.
    _destroyableBarriers.clear();
    for (DestroyableBarrier* barrier : object().componentsInChildren<DestroyableBarrier>(true)) {
        _destroyableBarriers.emplace_back(barrier);
        barrier->SetOnDestroyedCallback(
            Function<DestroyableBarrier*>(this, &DiscoveryGamePlayScene::OnDestroyableBarriersDestroyed));
        barrier->Init();
        // Only these two locations replace the barrier's sound; elsewhere it keeps the one it has.
        if (location == ELocation::Desert) {
            barrier->SetSoundType(ESoundType::SFX_Discovery_01_CutLeaf);
        } else if (location == ELocation::Snowfield) {
            barrier->SetSoundType(ESoundType::SFX_Discovery_02_BreakIce);
            barrier->SetIsIceStone(true);
        }
    }
    _isEntranceFound = false;

    _clickAnimation = object().componentInChildren<ClickAnimation>(true);
    if (_pickaxe) _sprite = eng::Sprite::over(_pickaxe);
    // Without a pickaxe picture there is no sprite, and the tool is left without its setup.
    if (ClickAnimation* tool = _clickAnimation.get(); tool && _sprite) {
        tool->Init(false, ECurrentStage::Discovery, false);
        tool->SetTexture(_sprite, false);
    }
    if (HintAnimation* hint = Hint()) {
        // The hint keeps these functions and may call them later, so they hold a Ref and return
        // null once the scene is gone. Asking at call time also means a hint points at a barrier
        // that still stands.
        const eng::Ref<DiscoveryGamePlayScene> self(this);
        hint->ShowHint(
            EHintType::Discovery, [self]() -> eng::Transform* { return self ? self->HintPosition() : nullptr; },
            [self]() -> std::shared_ptr<eng::Sprite> { return self ? self->_sprite : nullptr; }, nullptr);
    }
    _culturalRelic = &relic;
}

eng::Transform* DiscoveryGamePlayScene::HintPosition() { return RandomBarrierTransform(world(), _destroyableBarriers); }

void DiscoveryGamePlayScene::OnUpdate() {
    ClickAnimation* tool = _clickAnimation.get();
    // Touches are not read at all while play is off, so _touches keeps its last contents.
    if (!_canPlay || tool == nullptr) return;
    ReadTouches(_touches);
    UpdateDiggingTool(*tool, _touches, _snowfield);
}

// Covers the entrance and the barriers together, so neither can be clicked while the other is
// locked by SetCantPlay.
void DiscoveryGamePlayScene::SetButtonsInteractable(bool interactable) {
    if (Entrance* entrance = _entrance.get()) entrance->SetInteractable(interactable);
    for (const auto& barrier : _destroyableBarriers)
        if (DestroyableBarrier* b = barrier.get()) b->SetInteractable(interactable);
}

void DiscoveryGamePlayScene::SetCantPlay() {
    GamePlayScene::SetCantPlay();
    SetButtonsInteractable(false);
}

void DiscoveryGamePlayScene::SetCanPlay() {
    GamePlayScene::SetCanPlay();
    SetButtonsInteractable(true);
}

bool DiscoveryGamePlayScene::EntranceCovered() const {
    Entrance* entrance = _entrance.get();
    // With no entrance there is nothing to cover, so callers that care must test for the entrance
    // themselves.
    if (entrance == nullptr) return false;
    for (const auto& barrier : _destroyableBarriers) {
        DestroyableBarrier* b = barrier.get();
        // A barrier at zero health no longer counts as cover, even while its object still exists.
        // One barrier that contains the entrance is enough to hide it.
        if (b != nullptr && b->Health() > 0 && RectUtility::Contains(b->transform(), entrance->transform())) return true;
    }
    return false;
}

void DiscoveryGamePlayScene::OnDestroyableBarriersDestroyed(DestroyableBarrier* barrier) {
    if (barrier == nullptr) return;
    // Removed before the cover test below, so the barrier that has just broken cannot count as
    // hiding the entrance.
    std::erase_if(_destroyableBarriers, [barrier](const eng::Ref<DestroyableBarrier>& b) { return b.get() == barrier; });
    // The flag lets the "found" sound play once, however many more barriers are broken afterwards.
    if (_isEntranceFound || _entrance.get() == nullptr || EntranceCovered()) return;
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Discovery_EntranceFound);
    _isEntranceFound = true;
}

void DiscoveryGamePlayScene::OnEntranceSelected() {
    // Tests the cover afresh instead of reading _isEntranceFound, which changes only when a
    // barrier breaks; an entrance that was never covered can therefore be entered straight away.
    if (EntranceCovered()) return;
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Discovery_EnterEntrance, &object());
    // Locked at once, so a second click during the cheer cannot start the ending again.
    if (Entrance* entrance = _entrance.get()) entrance->SetInteractable(false);
    BexoScene* bexo = Bexo();
    // Without the guide there is no cheer to wait for, so the stage ends immediately.
    if (bexo == nullptr) {
        Finish(ETransitionSceneMethod::DiscoveryDig);
        return;
    }
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Cheers, 0, EBexoTool::Unknown);
    bexo->SetSkeletonAnimationFinishedCallback(SkeletonAnimationFinished(this, &DiscoveryGamePlayScene::OnCheered));
}

bool DiscoveryGamePlayScene::OnCheered() {
    Finish(ETransitionSceneMethod::DiscoveryDig);
    return false;
}

// Both endings, with and without the cheer, pass through here, so the guide's animation is reset
// before the base class starts the transition.
void DiscoveryGamePlayScene::Finish(ETransitionSceneMethod method) {
    if (BexoScene* bexo = Bexo()) bexo->PlayBexoAnimation(EBexoAnimation::Unknown, -1, EBexoTool::Unknown);
    GamePlayScene::Finish(method);
}

}  // namespace rv
