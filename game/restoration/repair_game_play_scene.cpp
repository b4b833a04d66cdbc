/*
 * Sets up the fragments, hint, name and check buttons of a repair stage, and supplies the steps a
 * derived stage calls in turn. After Init, placing is polled until it returns true; then the tool
 * is brought in and the rubbing, fly-off and check steps advance by at most one step per call. The
 * phases share the fragment lists, the two hand flags and the tool picture. A snapped fragment
 * first goes into the used list and leaves the waiting list later, and placing ends when the
 * waiting list is empty.
 */
#include "game/restoration/repair_game_play_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/app/shell/game_play_statics.h"
#include "game/app/shell/localization.h"
#include "game/data/cultural_relic.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/complete_item.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/hint_animation.h"

namespace rv {

namespace {

constexpr const char* kLog = "repair";

void Show(eng::SceneObject* object, bool shown) {
    if (object != nullptr) object->setActive(shown);
}

// Switches the whole object that carries the component, not just the component; an unset reference
// is ignored.
template <class T>
void ShowOwner(const eng::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->object().setActive(shown);
}

// Null when there is no sound manager, so callers skip the sound without having to ask Exist
// themselves.
SoundManager* Sounds() { return SoundManager::Exist() ? SoundManager::Instance() : nullptr; }

}  // namespace

void RepairGamePlayScene::describe(eng::FieldList& f) {
    GamePlayScene::describe(f);
    // The defaults 0.5 and 15 repeat the member initialisers in the header; keep both in step.
    f.add("_completeItem", &RepairGamePlayScene::_completeItem)
        .add("_checkButton", &RepairGamePlayScene::_checkButton)
        .add("_checkButton2", &RepairGamePlayScene::_checkButton2)
        .add("_introduceBoard", &RepairGamePlayScene::_introduceBoard)
        .add("_brushSize", &RepairGamePlayScene::_brushSize, 0.5f)
        .add("_idleTime", &RepairGamePlayScene::_idleTime, 15.0f)
        .add("_nameChineseSimplified", &RepairGamePlayScene::_nameChineseSimplified)
        .add("_nameEnglish", &RepairGamePlayScene::_nameEnglish)
        .add("_nameTraditional", &RepairGamePlayScene::_nameTraditional)
        .add("_nameText", &RepairGamePlayScene::_nameText);
}

// Sorts the finished picture's fragments into real pieces and decoys, then prepares the texts, the
// hint and the idle timer. The lists are emptied first, so a second call does not keep earlier
// fragments. Without a finished picture both lists stay empty, and UpdatePlacing then reports true
// on its first call.
void RepairGamePlayScene::Init(CulturalRelic& relic) {
    _itemPieceList.clear();
    _fakePieceList.clear();
    _usedItemPieceList.clear();
    CompleteItem* item = _completeItem.get();
    if (item == nullptr) eng::log::warning(kLog, object().name() + " has no finished picture; nothing can be repaired");
    if (item != nullptr) {
        item->Init(_brushSize);
        for (ImageFragment* fragment : item->object().componentsInChildren<ImageFragment>(true)) {
            if (!fragment->IsActive() || !fragment->object().activeSelf()) continue;
            fragment->object().setParent(&object(), true);
            fragment->transform().setLocalScale({1, 1, 1});
            // Having no target is what makes a fragment a decoy. Decoys get no snap callback, so
            // they do not enter the used list that way.
            if (fragment->Target() == nullptr) {
                _fakePieceList.emplace_back(fragment);
            } else {
                _itemPieceList.emplace_back(fragment);
                fragment->SetOnSelectedToPositionCallback(
                    Function<ImageFragment*>(this, &RepairGamePlayScene::OnSelectedToPosition));
            }
            fragment->Init();
        }
        if (eng::SceneObject* edge = item->GetEdge()) edge->setFirstSibling();
    }
    _clickAnimation = object().componentInChildren<ClickAnimation>(true);
    ShowOwner(_checkButton2, false);
    if (IntroduceBoard* board = _introduceBoard.get())
        board->Init(relic.GetData().Introduce([this](std::string_view key) { return Localization::Of(world()).GetText(key); }));
    ShowName(relic);
    if (HintAnimation* hint = Hint()) {
        // The callbacks hold a reference instead of a bare `this`: the hint may call them later,
        // and each tests the reference before touching the scene.
        const eng::Ref<RepairGamePlayScene> self(this);
        hint->ShowHint(
            EHintType::Repair_Before,
            [self]() -> eng::Transform* { return self ? self->RandomFragmentTransform() : nullptr; },
            []() -> std::shared_ptr<eng::Sprite> { return nullptr; },
            [self]() -> eng::Vec2 {
                const CompleteItem* complete = self ? self->_completeItem.get() : nullptr;
                if (complete == nullptr) return {};
                const eng::Vec3 at = complete->transform().position();
                return {at.x, at.y};
            });
    }
    _idleTimer.Reset();
    _idleTimer.SetTime(_idleTime);
    _culturalRelic = &relic;
}

// All three name pictures are hidden before one is shown, so calling again after a language change
// leaves no old picture up. Any language other than the Chinese ones gets the English picture,
// while the text is filled for every language.
void RepairGamePlayScene::ShowName(CulturalRelic& relic) {
    ShowOwner(_nameChineseSimplified, false);
    ShowOwner(_nameEnglish, false);
    ShowOwner(_nameTraditional, false);
    const ELanguage language = GamePlayStatics::_language;
    switch (language) {
        case ELanguage::Chinese:
        case ELanguage::ChineseSimplified: ShowOwner(_nameChineseSimplified, true); break;
        case ELanguage::ChineseTraditional: ShowOwner(_nameTraditional, true); break;
        default: ShowOwner(_nameEnglish, true); break;
    }
    if (eng::Text* text = _nameText.get())
        text->text = relic.GetData().Name([this](std::string_view key) { return Localization::Of(world()).GetText(key); });
}

// Picks among the real pieces still waiting, since UpdatePlacing removes placed ones; the hint
// therefore does not point at a decoy. Null when none are left or the chosen piece no longer
// exists.
eng::Transform* RepairGamePlayScene::RandomFragmentTransform() {
    if (_itemPieceList.empty()) return nullptr;
    const int i = world().random().range(0, static_cast<int>(_itemPieceList.size()));
    ImageFragment* fragment = _itemPieceList[static_cast<std::size_t>(i)].get();
    return fragment ? &fragment->transform() : nullptr;
}

void RepairGamePlayScene::OnUpdate() {
    if (IntroduceBoard* board = _introduceBoard.get()) board->OnUpdate();
}

// Snap callback of the real pieces. The piece is parented to its target before its local position
// is zeroed, because zero has to mean the target's origin. It is only noted as used here: erasing
// it from the waiting list could break the loop in UpdatePlacing that is walking that list.
void RepairGamePlayScene::OnSelectedToPosition(ImageFragment* fragment) {
    if (fragment == nullptr) return;
    DragableTarget* target = fragment->Target();
    if (target == nullptr) {
        fragment->ResetPosition();
        return;
    }
    if (SoundManager* sounds = Sounds()) sounds->Play(ESoundType::SFX_Repair_Attached);
    fragment->object().setParent(&target->object(), true);
    fragment->transform().setLocalPosition({0, 0, 0});
    fragment->transform().setLocalScale({1, 1, 1});
    _usedItemPieceList.emplace_back(fragment);
}

void RepairGamePlayScene::UpdateHUDState(std::shared_ptr<eng::Sprite> sprite) {
    if (BexoScene* bexo = Bexo()) bexo->SetTool(std::move(sprite));
}

// The two flags differ while the hand travels and agree once it rests, which is what
// HandOnPosition tests. Moving in sets out=true, moveOut=false, and OnHandIn then clears out;
// moving out sets out=false, moveOut=true, and OnHandOut then sets out. Without the guide both
// stay as they were, so nobody waits for a hand that cannot arrive.
void RepairGamePlayScene::ShowHand(bool show) {
    BexoScene* bexo = Bexo();
    if (bexo == nullptr) return;
    if (show) {
        _isOutOfScreen = true;
        _isMoveOut = false;
        // Flags and callback are set before the move starts, so that even a move ending at once is
        // recorded correctly.
        bexo->SetHandOnPositionCallback(Function<>(this, &RepairGamePlayScene::OnHandIn));
        if (SoundManager* sounds = Sounds()) sounds->Play(ESoundType::SFX_Clean_GiveTool);
        bexo->MoveHandIntoScreen();
    } else {
        _isOutOfScreen = false;
        _isMoveOut = true;
        bexo->SetHandOnPositionCallback(Function<>(this, &RepairGamePlayScene::OnHandOut));
        bexo->MoveHandOutOfScreen();
    }
}

void RepairGamePlayScene::UpdateTimer(const std::vector<TouchControlData>& touches) {
    if (!touches.empty()) {
        if (_sequence && _sequence.isPlaying()) {
            // Rewinding before the pause puts the button back to its starting size instead of
            // freezing it half grown.
            _sequence.rewind();
            _sequence.pause();
        }
        _idleTimer.Reset();
        return;
    }
    _idleTimer.Update(world().time().deltaTime());
    if (!_idleTimer.OutOfTime()) return;
    if (_sequence) {
        // The pulse is built once and reused. The isPlaying test matters because the timer can
        // stay expired over many frames, and a restart on each would hold the button at the start
        // of its pulse.
        if (!_sequence.isPlaying()) _sequence.restart();
        return;
    }
    BuildPulse();
}

void RepairGamePlayScene::BuildPulse() {
    eng::Button* button = _checkButton2.get();
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    if (button == nullptr || tweens == nullptr) return;
    // Six yoyo loops of 0.2 s make three swells in 1.2 s and, being even in number, end at the
    // original scale. With the 2 s pause one round lasts 3.2 s and repeats without end. Auto-kill
    // is off so that UpdateTimer can rewind and restart the same sequence.
    _tweener = eng::tweenScale(*tweens, button->object().ref(), {1.2f, 1.2f, 1}, 0.2f).setLoops(6, eng::LoopType::Yoyo);
    _tweener.setAutoKill(false);
    _sequence = tweens->sequence();
    _sequence.append(_tweener).appendInterval(2).setLoops(-1).setAutoKill(false);
    _sequence.setOwner(*this);
    _sequence.play();
}

// Empties the caller's `touches` once a fragment is selected, so anything that needs this frame's
// touches must read them earlier, as the hint does here. Real pieces are updated before decoys and
// so get the finger first.
bool RepairGamePlayScene::UpdatePlacing(std::vector<TouchControlData>& touches) {
    if (HintAnimation* hint = Hint()) hint->UpdateTimer(touches);
    for (auto* list : {&_itemPieceList, &_fakePieceList})
        for (const eng::Ref<ImageFragment>& ref : *list) {
            ImageFragment* fragment = ref.get();
            if (fragment == nullptr) continue;
            fragment->OnUpdate(touches);
            // One fragment carried at a time: the others see no finger this frame.
            if (fragment->IsSelected()) touches.clear();
        }
    // Done after the loop so the list does not change while it is walked. Pieces that no longer
    // exist are dropped too, or they would keep the step from ever ending.
    if (!_usedItemPieceList.empty())
        std::erase_if(_itemPieceList, [this](const eng::Ref<ImageFragment>& f) {
            return !f || std::find(_usedItemPieceList.begin(), _usedItemPieceList.end(), f) != _usedItemPieceList.end();
        });
    if (!_itemPieceList.empty()) return false;
    for (const eng::Ref<ImageFragment>& decoy : _fakePieceList) ShowOwner(decoy, false);
    if (auto* scroll = object().componentInChildren<eng::ScrollView>(true)) scroll->object().setActive(false);
    return true;
}

// The tool object only lends its sprite to the picture that follows the finger, and is then
// hidden, even when there is no such picture.
void RepairGamePlayScene::InitTool(const eng::Ref<eng::SceneObject>& toolObject) {
    eng::SceneObject* tool = toolObject.get();
    ClickAnimation* picture = _clickAnimation.get();
    if (tool != nullptr && picture != nullptr) {
        picture->Init(true, ECurrentStage::Unknown, false);
        if (eng::Image* image = tool->component<eng::Image>()) picture->SetTexture(image->sprite, false);
    }
    Show(tool, false);
}

void RepairGamePlayScene::ReadyToFinish(const eng::Ref<eng::SceneObject>& toolObject) {
    if (CompleteItem* item = _completeItem.get()) {
        item->ShowCompletePictureBeforeClean();
        // Cleaning is held back until StepFinishingTool sees the hand at rest and calls
        // StartClean.
        item->StopClean();
    }
    if (ClickAnimation* picture = _clickAnimation.get()) picture->SetParticle(EParticleType::FX_CleanBubble);
    eng::Image* toolImage = toolObject ? toolObject->component<eng::Image>() : nullptr;
    std::shared_ptr<eng::Sprite> sprite = toolImage ? toolImage->sprite : nullptr;
    UpdateHUDState(sprite);
    ShowHand(true);
    if (HintAnimation* hint = Hint()) {
        const eng::Ref<RepairGamePlayScene> self(this);
        hint->ShowHint(
            EHintType::Repair_After,
            [self]() -> eng::Transform* {
                const CompleteItem* item = self ? self->_completeItem.get() : nullptr;
                // The cast only undoes the const added by the local pointer above; the reference
                // itself yields a non-const item.
                return item ? &const_cast<CompleteItem*>(item)->transform() : nullptr;
            },
            [sprite]() { return sprite; }, nullptr);
    }
}

bool RepairGamePlayScene::UpdateRubbing(const std::vector<TouchControlData>& touches) {
    // Sends the hand away at the first touch after it has arrived. ShowHand(false) sets
    // _isMoveOut, so later touches do not send it again.
    if (!touches.empty() && !_isOutOfScreen && !_isMoveOut) ShowHand(false);
    if (ClickAnimation* picture = _clickAnimation.get()) picture->OnUpdate(touches);
    if (HintAnimation* hint = Hint()) hint->UpdateTimer(touches);
    CompleteItem* item = _completeItem.get();
    // From here on the effects play on every call that finds the picture clean, so the caller must
    // stop calling after the first true.
    if (item == nullptr || !item->IsCleanCompleted()) return false;
    if (SoundManager* sounds = Sounds()) {
        sounds->Play(ESoundType::SFX_Repair_Confetti);
        sounds->Play(ESoundType::SFX_General_CompleteScene);
    }
    if (ParticleManager::Exist()) {
        ParticleManager::Instance()->Play(touches, EParticleType::FX_Confetti, &object());
        ParticleManager::Instance()->Play(transform().position(), EParticleType::FX_ShineStar, &object());
    }
    if (ClickAnimation* picture = _clickAnimation.get()) picture->Flyaway();
    item->ShowCompletePictureAfterClean();
    return true;
}

// A missing picture counts as already flown off, so the stage does not wait for it.
bool RepairGamePlayScene::UpdateFlyOff(const std::vector<TouchControlData>& touches) {
    ClickAnimation* picture = _clickAnimation.get();
    if (picture == nullptr) return true;
    picture->OnUpdate(touches);
    if (!picture->IsOutOfScreen()) return false;
    picture->ClearTexture();
    return true;
}

// Call once per check phase: each call adds another click action to both buttons, and a press
// would then run OnCheckPressed twice. ClearCheckActions takes them off again.
void RepairGamePlayScene::ShowCheck() {
    if (GameScene* container = _gameScene.get()) container->HideBackButton();
    for (const eng::Ref<eng::Button>* ref : {&_checkButton, &_checkButton2})
        if (eng::Button* button = ref->get()) {
            button->addClickAction(eng::bind(*this, &RepairGamePlayScene::OnCheckPressed));
            button->object().setActive(true);
        }
    if (IntroduceBoard* board = _introduceBoard.get()) board->ChangeState();
}

void RepairGamePlayScene::ClearCheckActions() {
    for (const eng::Ref<eng::Button>* ref : {&_checkButton, &_checkButton2})
        if (eng::Button* button = ref->get()) button->removeAllClickActions();
}

// The caller must refresh _touches before each call, as this method does not read them itself,
// unlike StepCheck. `steps` starts at 0 and remains 2 after the fly-off.
bool RepairGamePlayScene::StepFinishingTool(int& steps) {
    CompleteItem* item = _completeItem.get();
    switch (steps) {
        case 0:
            if (!HandOnPosition()) return false;
            if (item != nullptr) item->StartClean();
            steps = 1;
            return false;
        case 1:
            // The item is updated first, so that UpdateRubbing judges cleanliness with this
            // frame's rubbing included.
            if (item != nullptr) item->OnUpdate(_touches);
            if (UpdateRubbing(_touches)) steps = 2;
            return false;
        case 2: return UpdateFlyOff(_touches);
        default: return false;
    }
}

bool RepairGamePlayScene::StepCheck(int& steps) {
    switch (steps) {
        case 0:
            ShowCheck();
            steps = 1;
            return false;
        case 1:
            ReadTouches(_touches);
            UpdateTimer(_touches);
            // Nothing here leaves this step; `steps` has to be the variable that the derived
            // class's OnCheckPressed sets to 2.
            return false;
        case 2:
            if (CompleteItem* item = _completeItem.get()) item->object().setActive(false);
            return true;
        default: return false;
    }
}

}  // namespace rv
