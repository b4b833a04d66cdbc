/*
 * Runs the dig stage: relic pictures are dealt to random slots, barriers are tapped away, and each
 * uncovered piece is dug out and flies to a target. A dug piece steps through its own states in
 * fixedUpdate and finally calls back into the stage, which drops it from `_diggableItemPieces`.
 * That list is the measure of progress: the slider is drawn from it, and once it is empty the
 * stage waits a moment and finishes. The last piece stays listed until the cheer is over, which
 * holds the stage open.
 */
#include "game/restoration/dig_game_play_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/io/scene_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/data/cultural_relic.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/framework/rect_utility.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/click_animation.h"
#include "game/restoration/destroyable_barrier.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/fly.h"
#include "game/restoration/hint_animation.h"

namespace rv {

namespace {
// Dealing a picture gives up after this many fresh misses.
constexpr int kMaxFreshMisses = 9;
}  // namespace

// --- a piece -----------------------------------------------------------------------

void DiggableItemPiece::describe(eng::FieldList& f) {
    f.add("_health", &DiggableItemPiece::_health, 6)
        .add("_flyDuration", &DiggableItemPiece::_flyDuration, 1.0f)
        .add("_maxSpeed", &DiggableItemPiece::_maxSpeed, kMaxFlySpeed)
        .add("_target", &DiggableItemPiece::_target);
}

void DiggableItemPiece::Init() {
    _isActive = false;
    if (!_hooked) {
        if (auto* button = object().component<eng::Button>()) {
            button->addClickAction(eng::bind(*this, &DiggableItemPiece::OnDig));
            _hooked = true;
        }
    }
    // A slot starts fully transparent and is made visible by SetImage when a picture is dealt to
    // it.
    if (auto* image = object().component<eng::Image>()) image->color = {1, 1, 1, 0};
}

void DiggableItemPiece::SetImage(std::shared_ptr<eng::Sprite> sprite) {
    auto* image = object().component<eng::Image>();
    if (image == nullptr) return;
    image->sprite = sprite;
    image->color = eng::Color::white();
    // The slot counts as taken even when the sprite is null, so a piece with a missing picture can
    // still be dug out and the stage can still end.
    _isActive = true;
    if (!sprite) return;
    const eng::Rect slot = transform().rect();
    const eng::Rect texels = sprite->pixelRect();
    // Only a picture smaller than the slot both ways takes its own size. In a 100 by 100 slot, a
    // 60 by 80 picture is shown at 60 by 80, while a 60 by 120 one keeps the slot's size.
    if (texels.width() < slot.width() && texels.height() < slot.height()) image->setNativeSize();
}

void DiggableItemPiece::SetInteractable(bool interactable) {
    if (auto* button = object().component<eng::Button>()) button->interactable = interactable;
}

bool DiggableItemPiece::Covered() const {
    eng::SceneObject* parent = object().parent();
    if (parent == nullptr) return false;
    // Barriers are looked up under the piece's own parent. One with no health left is skipped,
    // because it can still be in the scene for a moment after it breaks.
    for (DestroyableBarrier* barrier : parent->componentsInChildren<DestroyableBarrier>(false))
        if (barrier->Health() > 0 && RectUtility::Contains(barrier->transform(), transform())) return true;
    return false;
}

void DiggableItemPiece::OnDig() {
    if (_state != LittleStateMachine::Unknown) return;
    if (_health > 0) --_health;
    // Taps on a covered piece still use up its health, which then rests at 0. A piece of health 6
    // tapped six times under a barrier is picked up by the first tap after that barrier is gone.
    if (_health != 0 || Covered()) return;
    _state = LittleStateMachine::ReadyToScale;
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Dig_PickUp, &object());
    SetInteractable(false);
}

// Carries a picked piece along, one state per fixed step. ReadyToScale, Expand, AfterScale and
// ReadyToFly last one step each, Fly repeats until the target reports arrival, and Stop reports
// the piece and removes it. An unpicked piece rests in Unknown and does nothing here.
void DiggableItemPiece::fixedUpdate() {
    switch (_state) {
        case LittleStateMachine::ReadyToScale:
            SetInteractable(false);
            // The flying picture must not catch touches meant for what lies under it.
            if (auto* image = object().component<eng::Image>()) image->raycastTarget = false;
            if (FlyTarget* target = _target.get()) object().setParent(&target->object(), true);
            _state = LittleStateMachine::Expand;
            break;
        case LittleStateMachine::Expand: _state = LittleStateMachine::AfterScale; break;
        case LittleStateMachine::AfterScale: _state = LittleStateMachine::ReadyToFly; break;
        case LittleStateMachine::ReadyToFly: _state = LittleStateMachine::Fly; break;
        case LittleStateMachine::Fly: {
            FlyTarget* target = _target.get();
            // With no target the piece goes straight to Stop, so it still counts as collected.
            if (target == nullptr) {
                _state = LittleStateMachine::Stop;
                break;
            }
            SmoothTowards(transform(), target->transform(), _currentSpeed, _flyDuration, _maxSpeed,
                          world().time().deltaTime());
            if (target->IsArrived(transform())) _state = LittleStateMachine::Stop;
            break;
        }
        case LittleStateMachine::Stop: {
            // The state is reset before the callback, so the piece is reported once. The callback
            // is copied first, so the call does not depend on the member staying unchanged.
            _state = LittleStateMachine::Unknown;
            const Function<DiggableItemPiece*> selected = _onSelectedCallback;
            selected(this);
            if (_isActive) world().destroy(object());
            break;
        }
        default: break;
    }
}

// --- the stage ---------------------------------------------------------------------

void DigGamePlayScene::describe(eng::FieldList& f) {
    GamePlayScene::describe(f);
    f.add("_pickaxe", &DigGamePlayScene::_pickaxe).add("_slider", &DigGamePlayScene::_slider);
}

void DigGamePlayScene::describeScene(eng::SceneFieldHints& h) { h.texture("_pickaxe", &DigGamePlayScene::_pickaxe); }

void DigGamePlayScene::Init(CulturalRelic& relic) {
    BexoScene* bexo = Bexo();
    eng::SceneObject* dray = bexo ? bexo->GetDray() : nullptr;
    bool first = true;
    for (DiggableItemPiece* piece : object().componentsInChildren<DiggableItemPiece>(true)) {
        // This has to come before the dealing further down: it clears the active flag by which
        // GenerateItemPiece tells free slots from taken ones.
        piece->Init();
        if (!first) continue;
        first = false;
        // Only the first piece's target is kept and hung under the dray; the stage puts it back
        // when the digging is over.
        _flyTarget = piece->GetFlyTarget();
        if (FlyTarget* target = _flyTarget.get(); target && dray) {
            target->object().setParent(dray, true);
            target->transform().setAnchoredPosition({0, 0});
        }
    }
    _count = 0;
    const ELocation location = relic.GetData()._location;
    _snowfield = location == ELocation::Snowfield;
    _destroyableBarriers.clear();
    for (DestroyableBarrier* barrier : object().componentsInChildren<DestroyableBarrier>(true)) {
        _destroyableBarriers.emplace_back(barrier);
        barrier->Init();
        barrier->SetOnDestroyedCallback(Function<DestroyableBarrier*>(this, &DigGamePlayScene::OnBarrierDestroyed));
        // In other locations the barrier keeps the sound type it already has.
        if (location == ELocation::Desert) barrier->SetSoundType(ESoundType::SFX_Dig_01_Dirt);
        else if (location == ELocation::Snowfield) barrier->SetSoundType(ESoundType::SFX_Dig_02_Ice);
    }
    _clickAnimation = object().componentInChildren<ClickAnimation>(true);
    if (_pickaxe) _sprite = eng::Sprite::over(_pickaxe);
    if (ClickAnimation* tool = _clickAnimation.get(); tool && _sprite) {
        tool->Init(false, ECurrentStage::Dig, false);
        tool->SetTexture(_sprite, false);
    }
    if (HintAnimation* hint = Hint()) {
        // The hint's functions hold a reference to the stage, not a bare pointer, so they give
        // null if the stage is gone when the hint asks.
        const eng::Ref<DigGamePlayScene> self(this);
        hint->ShowHint(
            EHintType::Dig, [self]() -> eng::Transform* { return self ? self->HintPosition() : nullptr; },
            [self]() -> std::shared_ptr<eng::Sprite> { return self ? self->_sprite : nullptr; }, nullptr);
    }
    GenerateItemPiece(relic);
    _culturalRelic = &relic;
    _timer.Reset();
    _stage = DigStage::Dig;
}

eng::Transform* DigGamePlayScene::HintPosition() { return RandomBarrierTransform(world(), _destroyableBarriers); }

void DigGamePlayScene::GenerateItemPiece(CulturalRelic& relic) {
    const CulturalRelicData& data = relic.GetData();
    const std::vector<std::string>& pictures =
        data._gameMode == EGameMode::WoodwareAndLacquerware ? data._bodyPiece : data._itemPiece;
    std::vector<DiggableItemPiece*> slots = object().componentsInChildren<DiggableItemPiece>(true);
    _diggableItemPieces.clear();
    if (slots.empty()) return;
    const int slotCount = static_cast<int>(slots.size());
    for (const std::string& picture : pictures) {
        // Holds the different taken slots drawn for this picture; drawing the same one again does
        // not count. With 5 slots, all taken, the fifth different miss ends the dealing; with 20
        // slots the tenth does, even if a free one was not drawn.
        std::vector<int> misses;
        int index = world().random().range(0, slotCount);
        while (slots[index]->IsActive()) {
            if (std::find(misses.begin(), misses.end(), index) == misses.end()) {
                misses.push_back(index);
                // Every slot full stops the dealing too: with fewer slots than
                // the miss limit the draw would otherwise never end.
                if (static_cast<int>(misses.size()) > kMaxFreshMisses || static_cast<int>(misses.size()) == slotCount) {
                    eng::log::warning("dig", "no free slot found for \"" + picture + "\"; the rest are not dealt");
                    return;
                }
            }
            index = world().random().range(0, slotCount);
        }
        DiggableItemPiece* slot = slots[index];
        std::shared_ptr<eng::Sprite> sprite = eng::findSprite(world(), picture);
        if (!sprite) eng::log::warning("dig", "relic piece picture \"" + picture + "\" is missing");
        slot->SetImage(std::move(sprite));
        _diggableItemPieces.emplace_back(slot);
        slot->SetOnSelectedCallback(
            Function<DiggableItemPiece*>(this, &DigGamePlayScene::OnDiggableItemPieceSelected));
        // Counts the pieces really dealt, which is the slider's full length, so pictures left over
        // when dealing stops early do not hold it back.
        ++_count;
    }
    // Slots without a picture are switched off, so their invisible buttons take no taps.
    for (DiggableItemPiece* slot : slots)
        if (!slot->IsActive()) slot->object().setActive(false);
}

void DigGamePlayScene::OnBarrierDestroyed(DestroyableBarrier* barrier) {
    // The hint picks its place from this list, so a broken barrier must leave it at once.
    std::erase_if(_destroyableBarriers, [barrier](const eng::Ref<DestroyableBarrier>& b) { return b.get() == barrier; });
}

void DigGamePlayScene::OnDiggableItemPieceSelected(DiggableItemPiece* item) {
    if (item == nullptr) return;
    BexoScene* bexo = Bexo();
    // Every piece but the last leaves the list at once. With 3 pieces the slider goes 0, 1/3, 2/3
    // as two are collected, and reaches 1 only when the cheer for the third is over.
    if (_diggableItemPieces.size() > 1) {
        if (bexo) bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Compliment, 0, EBexoTool::Unknown);
        std::erase_if(_diggableItemPieces, [item](const eng::Ref<DiggableItemPiece>& p) { return p.get() == item; });
        return;
    }
    _lastPiece = item;
    if (bexo == nullptr) {
        // Without Bexo there is no animation whose end could be waited for, so the last step is
        // taken directly.
        OnLastPieceCheered();
        return;
    }
    bexo->PlayBexoAnimation(EBexoAnimation::Bexo_Cheers, 0, EBexoTool::Unknown);
    bexo->SetSkeletonAnimationFinishedCallback(SkeletonAnimationFinished(this, &DigGamePlayScene::OnLastPieceCheered));
}

bool DigGamePlayScene::OnLastPieceCheered() {
    // The piece itself is gone by now; its place in the list is what counts.
    DiggableItemPiece* last = _lastPiece.get();
    // The two tests cover both ways in. Called directly, the piece is still alive and matches
    // `last`; called after the cheer, it has been destroyed and its empty reference is caught by
    // the first test.
    std::erase_if(_diggableItemPieces, [last](const eng::Ref<DiggableItemPiece>& p) { return !p || p.get() == last; });
    return true;
}

void DigGamePlayScene::OnUpdate() {
    // While play is not allowed the slider, the tool and the closing wait all stand still; a piece
    // already picked flies on, since it moves in its own fixedUpdate.
    if (!_canPlay) return;
    // The count is checked because it is the divisor; it is 0 when nothing was dealt.
    if (eng::Slider* slider = _slider.get(); slider && _count > 0)
        slider->setValueWithoutNotify(
            std::clamp(1.0f - static_cast<float>(_diggableItemPieces.size()) / static_cast<float>(_count), 0.0f, 1.0f));
    if (ClickAnimation* tool = _clickAnimation.get()) {
        ReadTouches(_touches);
        UpdateDiggingTool(*tool, _touches, _snowfield);
    }
    switch (_stage) {
        case DigStage::Dig:
            if (!_diggableItemPieces.empty()) break;
            // The target may be hanging under the dray since Init, so it is brought back under the
            // stage before the stage ends.
            if (FlyTarget* target = _flyTarget.get()) target->object().setParent(&object(), true);
            _stage = DigStage::Wait;
            _timer.SetTime(kWaitBeforeFinish);
            break;
        case DigStage::Wait:
            _timer.Update(world().time().deltaTime());
            if (_timer.OutOfTime()) _stage = DigStage::Continue;
            break;
        case DigStage::Continue:
            // Cleared before Finish, so a further update cannot finish the stage twice.
            _stage = DigStage::Unknown;
            _timer.Reset();
            Finish(ETransitionSceneMethod::DigClean);
            break;
        default: break;
    }
}

void DigGamePlayScene::SetButtonsInteractable(bool interactable) {
    // A picked piece has switched its own button off. Leaving it out here keeps SetCanPlay from
    // making it tappable again in flight.
    for (DiggableItemPiece* piece : object().componentsInChildren<DiggableItemPiece>(true))
        if (piece->State() == DiggableItemPiece::LittleStateMachine::Unknown) piece->SetInteractable(interactable);
    for (DestroyableBarrier* barrier : object().componentsInChildren<DestroyableBarrier>(true))
        barrier->SetInteractable(interactable);
}

void DigGamePlayScene::SetCantPlay() {
    GamePlayScene::SetCantPlay();
    // Pieces and barriers take taps through their own buttons, not through OnUpdate, so stopping
    // play has to switch those off too.
    SetButtonsInteractable(false);
}

void DigGamePlayScene::SetCanPlay() {
    GamePlayScene::SetCanPlay();
    SetButtonsInteractable(true);
}

}  // namespace rv
