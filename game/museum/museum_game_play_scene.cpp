/*
 * Runs the museum room: its movable objects, decorations, guide, scrolling and way back to the
 * map. Init gathers the objects below this one and routes the exhibits' callbacks through this
 * class to whoever set the outer ones. OnUpdate then reads the touches once per frame and hands
 * them to each part in a fixed order. _scrollFinger and the items' TouchId together say which
 * fingers are taken, and FingerFree is the one place that asks both. _bexoAnimation remembers what
 * the guide is doing, and the timers decide when it stands, gets bored or falls asleep.
 */
#include "game/museum/museum_game_play_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/shell/ui_manager.h"
#include "game/data/cultural_relic.h"
#include "game/effects/particle_manager.h"
#include "game/effects/sound_manager.h"
#include "game/museum/museum_decoration.h"
#include "game/museum/museum_item.h"

namespace rv {

namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.2f;      // up or down
// One round is three pulses of 0.4 seconds, 1.2 in all, followed by 2 seconds of rest.
constexpr int kPulsesPerRound = 3;
constexpr float kPulseRest = 2;
constexpr float kGuideBelowExhibit = 1.8f;  // world units below the exhibit
constexpr float kBoredTime = 3;
constexpr float kSleepMin = 5, kSleepMax = 10;
// The screen that covers the change from a level's last stage to the room.
constexpr const char* kTransitionScreen = "TransitionScene";

// The two idle poses count as one state: neither may replace the other, and a touch ends both.
bool IsBoredOrAsleep(EBexoAnimation a) {
    return a == EBexoAnimation::Bexo_Idle_Boring || a == EBexoAnimation::Bexo_Sleeping;
}

}  // namespace

void MuseumGamePlayScene::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_bexo", &MuseumGamePlayScene::_bexo)
        .add("_workRoom", &MuseumGamePlayScene::_workRoom)
        .add("_color", &MuseumGamePlayScene::_color)
        .add("_backToLevelButton", &MuseumGamePlayScene::_backToLevelButton)
        .add("_backToLevelLadder", &MuseumGamePlayScene::_backToLevelLadder)
        .add("_bubble", &MuseumGamePlayScene::_bubble)
        .add("_exit", &MuseumGamePlayScene::_exit)
        .add("_exitList", &MuseumGamePlayScene::_exitList)
        .add("_arrow", &MuseumGamePlayScene::_arrow)
        .add("_idleTime", &MuseumGamePlayScene::_idleTime, 15.f)
        .add("_bexoIdleTime", &MuseumGamePlayScene::_bexoIdleTime, 15.f);
}

void MuseumGamePlayScene::Init() {
    _culturalRelicUnlocked = nullptr;
    _interactiveItems.clear();
    _museumItems.clear();
    // The objects record their authored places before registering hides the room.
    for (InteractiveItem* item : object().componentsInChildren<InteractiveItem>()) {
        item->Init();
        // Exhibits go into both lists: _interactiveItems for movement and touches, _museumItems
        // for what concerns relics.
        if (auto* exhibit = dynamic_cast<MuseumItem*>(item)) {
            exhibit->SetOnSelectedCallback(Function<CulturalRelic*>(this, &MuseumGamePlayScene::OnSelectedCallback));
            exhibit->SetOnSelectedToColorCallback(
                Function<CulturalRelic*>(this, &MuseumGamePlayScene::OnSelectedToColorCallback));
            exhibit->SetOnReleasedCallback(Function<MuseumItem*>(this, &MuseumGamePlayScene::OnReleasedCallback));
            exhibit->SetColorRectTransform(_color.get());
            exhibit->SetArrow(_arrow.get());
            _museumItems.emplace_back(exhibit);
        }
        item->ExitToCheck(_exit.get());
        item->ExitList(_exitList);
        _interactiveItems.emplace_back(item);
    }
    _decorations.clear();
    for (MuseumDecoration* decoration : object().componentsInChildren<MuseumDecoration>()) {
        decoration->Init();
        _decorations.emplace_back(decoration);
    }
    if (_arrow) _arrow->setActive(false);
    UIController::Init();
    if (eng::Button* button = _backToLevelButton.get())
        button->addClickAction(eng::bind(*this, &MuseumGamePlayScene::OnBackToLevelButton));
    if (eng::Button* ladder = _backToLevelLadder.get())
        ladder->addClickAction(eng::bind(*this, &MuseumGamePlayScene::OnBackToLevelLadder));
    if (Bexo* bexo = _bexo.get()) {
        bexo->Init();
        // The cart stands on the floor at the guide's side until a delivery moves them.
        bexo->HoldDray();
        bexo->SetCulturalRelic(nullptr);
    }
    // Unknown differs from the standing pose, so the first OnDeactive after Init puts the guide
    // into it.
    _bexoAnimation = EBexoAnimation::Unknown;
    _needAnimationTimer = false;
    _timer.Reset();
    _bexoIdleTimer.Reset();
    _bexoIdleTimer.SetTime(_bexoIdleTime);
    _idleTimer.Reset();
    _idleTimer.SetTime(_idleTime);
    // Set last: until then OnDeactive skips its clean-up, so hiding the room during set-up does
    // not touch the guide or the timers.
    _isInit = true;
}

// --- exhibits ---------------------------------------------------------------------

MuseumItem* MuseumGamePlayScene::GetMuseumItem(const CulturalRelic* relic) const {
    // Relics are matched by id, not by address, so another object for the same relic finds the
    // exhibit too. An exhibit without a relic is passed over.
    if (!relic) return nullptr;
    for (const auto& item : _museumItems)
        if (item && item->GetCulturalRelic() && item->GetCulturalRelic()->GetID() == relic->GetID()) return item.get();
    return nullptr;
}

// Only marks the exhibit. The scroll and the guide's move happen in the next OnActive, so this has
// to be called before the room is shown; OnDeactive clears the mark.
void MuseumGamePlayScene::NeedAdjustPosition(const CulturalRelic* relic) {
    if (!relic) return;
    for (const auto& item : _museumItems)
        if (item && item->GetCulturalRelic() && item->GetCulturalRelic()->GetID() == relic->GetID())
            _culturalRelicUnlocked = item.get();
}

// Without a work room, the scene's own rectangle stands in.
eng::Rect MuseumGamePlayScene::RoomArea() const {
    return _workRoom ? _workRoom->transform().rect() : transform().rect();
}

// Has each exhibit check its state against the user's data, except that of the given relic, which
// is left for UnlockMuseumItem. A null relic leaves none out.
void MuseumGamePlayScene::UnlockedFromData(const User* user, const CulturalRelic* relic) {
    const eng::Rect room = RoomArea();
    for (const auto& item : _museumItems) {
        if (!item) continue;
        const CulturalRelic* own = item->GetCulturalRelic();
        if (relic && own && own->GetID() == relic->GetID()) continue;
        item->CheckUnlocked(user, room);
    }
}

// False when no exhibit has this relic, but the guide still lets go of the cart and plays its
// compliment. The time of 0 plays it once, after which the finished event brings back the standing
// pose.
bool MuseumGamePlayScene::UnlockMuseumItem(const CulturalRelic* relic) {
    bool found = false;
    if (relic)
        for (const auto& item : _museumItems)
            if (item && item->GetCulturalRelic() && item->GetCulturalRelic()->GetID() == relic->GetID()) {
                item->Unlocked();
                found = true;
            }
    if (Bexo* bexo = _bexo.get()) bexo->ReleaseDray();
    PlayBexoAnimation(EBexoAnimation::Bexo_Compliment, 0);
    return found;
}

void MuseumGamePlayScene::SetOnItemSelectedCallback(Function<CulturalRelic*> callback) {
    // An empty callback is ignored and the earlier one stays. SetBackToLevelCallback differs:
    // there an empty one takes the way back away.
    if (callback) _onItemSelectedCallback = std::move(callback);
}
void MuseumGamePlayScene::SetOnItemReleasedCallback(Function<MuseumItem*> callback) {
    if (callback) _onItemReleasedCallback = std::move(callback);
}
void MuseumGamePlayScene::SetOnItemSelectedToColorCallback(Function<CulturalRelic*> callback) {
    if (callback) _onItemSelectedToColorCallback = std::move(callback);
}

void MuseumGamePlayScene::SetBackToLevelCallback(Function<> callback) {
    if (callback) {
        // Undoes the disabling done by the last press, so a new callback makes both ways back
        // usable again.
        if (eng::Button* button = _backToLevelButton.get()) button->interactable = true;
        if (eng::Button* ladder = _backToLevelLadder.get()) ladder->interactable = true;
    }
    _backToLevelCallback = std::move(callback);
}

void MuseumGamePlayScene::OnSelectedCallback(CulturalRelic* relic) {
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Home_ClickRelic);
    if (_onItemSelectedCallback) _onItemSelectedCallback(relic);
}
void MuseumGamePlayScene::OnReleasedCallback(MuseumItem* item) {
    if (_onItemReleasedCallback) _onItemReleasedCallback(item);
}
void MuseumGamePlayScene::OnSelectedToColorCallback(CulturalRelic* relic) {
    if (_onItemSelectedToColorCallback) _onItemSelectedToColorCallback(relic);
}

// --- back to the map -------------------------------------------------------------

void MuseumGamePlayScene::OnBackToLevelButton() {
    if (!_backToLevelCallback) return;
    // The other control is switched off, so the button and the ladder cannot both start the way
    // back.
    if (eng::Button* ladder = _backToLevelLadder.get()) ladder->interactable = false;
    BackToLevel();
}

void MuseumGamePlayScene::OnBackToLevelLadder() {
    if (!_backToLevelCallback) return;
    if (eng::Button* button = _backToLevelButton.get()) button->interactable = false;
    BackToLevel();
}

void MuseumGamePlayScene::BackToLevel() {
    if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Home_ToMap);
    // A copy is called because the callback may lead to SetBackToLevelCallback, which would
    // replace the stored function while it is still running.
    const Function<> callback = _backToLevelCallback;
    callback();
}

// --- showing and hiding ------------------------------------------------------------

void MuseumGamePlayScene::OnActive() {
    if (_culturalRelicUnlocked) AdjustPosition();
    UIController::OnActive();
}

// The furthest the room may move to either side: 500 for a room 3000 wide on a screen 2000 wide.
// The absolute value keeps the limit from being negative when the room is the narrower one, as the
// clamp in SetScroll needs a lower bound that is not above the upper.
float MuseumGamePlayScene::ScrollLimit() const {
    if (!_workRoom) return 0;
    const float roomWidth = _workRoom->transform().rect().width();
    const float screenWidth = transform().rect().width();
    return std::fabs(roomWidth - screenWidth) * 0.5f;
}

float MuseumGamePlayScene::Scroll() const { return _workRoom ? _workRoom->transform().localPosition().x : 0; }

void MuseumGamePlayScene::SetScroll(float x) {
    if (!_workRoom) return;
    const float limit = ScrollLimit();
    // A NaN would pass through the clamp unchanged and end up in the transform, so any value that
    // is not finite becomes 0 first.
    x = std::clamp(std::isfinite(x) ? x : 0.f, -limit, limit);
    eng::Transform& room = _workRoom->transform();
    room.setLocalPosition({x, room.localPosition().y, room.localPosition().z});
}

void MuseumGamePlayScene::AdjustPosition() {
    MuseumItem* item = _culturalRelicUnlocked.get();
    if (!item) return;
    // An exhibit at x 700 asks for a scroll of -700; with a limit of 500 the room stops at -500.
    // Scrolling comes before the positions are read below, so that the guide is placed by where
    // the exhibit ends up.
    SetScroll(-item->transform().localPosition().x);
    if (Bexo* bexo = _bexo.get()) {
        bexo->HoldDray();
        // The guide stands on the floor below the exhibit, its cart under it.
        const eng::Vec3 exhibit = item->transform().position();
        const eng::Vec3 guide = bexo->transform().position();
        // The guide may move down but never up. With the exhibit at y 1 and the guide at -0.5, it
        // goes to -0.8; with the exhibit at y 3 it keeps -0.5.
        bexo->transform().setPosition({exhibit.x, std::min(guide.y, exhibit.y - kGuideBelowExhibit), guide.z});
    }
}

void MuseumGamePlayScene::OnDeactive() {
    if (_isInit) {
        _culturalRelicUnlocked = nullptr;
        if (Bexo* bexo = _bexo.get()) {
            // A delivery still waiting for the screen to clear starts and ends at once.
            if (bexo->Stage() == Bexo::EStage::BeforeUpdateItem) bexo->OnUpdate(0);
            bexo->OnDeactive();
        }
        _needAnimationTimer = false;
        _bexoIdleTimer.Reset();
        _idleTimer.Reset();
        _timer.Reset();
        // The lift of this finger may go unseen while the room is hidden, so the scroll is dropped
        // now.
        _scrollFinger = -1;
        StopPulse();
        if (_arrow) _arrow->setActive(false);
        if (_bexoAnimation != EBexoAnimation::Bexo_Idle_Stand) PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1);
    }
    UIController::OnDeactive();
}

// --- the guide ---------------------------------------------------------------------

void MuseumGamePlayScene::PlayBexoAnimation(EBexoAnimation animation, float time) {
    // Someone bored or asleep has to stand up, or do something else, before the other idle pose
    // can start.
    if (IsBoredOrAsleep(animation) && IsBoredOrAsleep(_bexoAnimation)) return;
    Bexo* bexo = _bexo.get();
    // The time selects how the animation ends. Below 0 it stays until another replaces it; above 0
    // OnUpdate returns the guide to standing after that many seconds; at 0 the guide's finished
    // event does so.
    if (time < 0) {
        if (bexo) bexo->PlayBexoAnimation(animation, true, EBexoTool::Unknown);
        _needAnimationTimer = false;
    } else if (time > 0) {
        _timer.SetTime(time);
        _timer.Reset();
        if (bexo) bexo->PlayBexoAnimation(animation, true, EBexoTool::Unknown);
        _needAnimationTimer = true;
    } else {
        if (bexo)
            if (BexoFinishedEvent finished = bexo->PlayBexoAnimation(animation, false, EBexoTool::Unknown)) {
                // Without an event nothing brings the standing pose back by itself; a later call
                // has to.
                finished->Add(Function<>(this, &MuseumGamePlayScene::OnSkeletonAnimationFinished));
                _finished = finished;
            }
        _needAnimationTimer = false;
    }
    // Recorded even when there is no guide, so the idle logic follows the same course.
    _bexoAnimation = animation;
}

void MuseumGamePlayScene::OnSkeletonAnimationFinished() { PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1); }

// The effect is stopped by the guide's object, the same one it is started with in UpdateIdle.
void MuseumGamePlayScene::StopDizzy() {
    if (ParticleManager::Exist() && _bexo) ParticleManager::Instance()->Stop(EParticleType::FX_Dizzy, &_bexo->object());
}

// --- every frame ---------------------------------------------------------------------

bool MuseumGamePlayScene::Covered() const {
    // Without a UI manager the room counts as uncovered, so a delivery is not held up.
    const UIManager* ui = UIManager::Instance();
    return ui && ui->IsActive(kTransitionScreen);
}

// A finger does one thing at a time: it scrolls the room or holds one object. Decorations and the
// guide do not claim a finger.
bool MuseumGamePlayScene::FingerFree(int id) const {
    if (id == _scrollFinger) return false;
    for (const auto& item : _interactiveItems)
        if (item && item->TouchId() == id) return false;
    return true;
}

// The order of the steps matters. Items come first, so a finger that lifts one is no longer free
// for a decoration or a scroll. Decorations come before the scroll, which claims a fresh finger
// and would silence them. The tap on the guide comes before the idle step, which wakes a sleeping
// guide; the other way round, the waking touch would also make it laugh.
void MuseumGamePlayScene::OnUpdate() {
    const float dt = world().time().deltaTime();
    if (_needAnimationTimer) {
        _timer.Update(dt);
        if (_timer.OutOfTime()) {
            StopDizzy();
            PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1);
            // The wait for the next idle pose starts over, so 3 seconds of boredom are followed by
            // a full _bexoIdleTime of standing.
            _bexoIdleTimer.Reset();
            _timer.SetTime(0);
            _timer.Reset();
            _needAnimationTimer = false;
        }
    }
    TouchController::Instance().UpdateTouchControl(_touches);
    // The delivery waits until the transition has uncovered the room, so
    // the child sees the relic glide from the cart to its place.
    if (Bexo* bexo = _bexo.get(); bexo && !Covered()) bexo->OnUpdate(dt);
    const auto fingerFree = [this](int id) { return FingerFree(id); };
    bool itemTaken = false;
    for (const auto& item : _interactiveItems) {
        if (!item) continue;
        const bool wasHeld = item->IsHeld();
        item->OnUpdate(_touches, dt, fingerFree);
        // True only for an object picked up in this very frame, not for one already held.
        itemTaken = itemTaken || (!wasHeld && item->IsHeld());
    }
    UpdateDrawOrder();
    UpdateArrow();
    UpdateDecorations(_touches, dt);
    UpdateScroll(_touches, itemTaken);
    UpdateBexoTap(_touches);
    UpdateIdle(_touches, dt);
}

void MuseumGamePlayScene::UpdateScroll(const std::vector<TouchControlData>& touches, bool itemTaken) {
    // Picking an object up stops the room under it: the scrolling finger
    // scrolls no more until it is lifted and comes down again.
    if (itemTaken) _scrollFinger = -1;
    const TouchControlData* scrolling = nullptr;
    for (const TouchControlData& touch : touches)
        if (touch._id == _scrollFinger) scrolling = &touch;
    // Once the old finger is gone, the search below can take a new one in the same frame.
    if (_scrollFinger >= 0 && (!scrolling || scrolling->_status == TouchStatus::Up)) _scrollFinger = -1;
    if (_scrollFinger < 0) {
        // A finger that comes down on the room itself (not on an object)
        // scrolls it; a held object keeps the room still.
        for (const auto& item : _interactiveItems)
            if (item && item->IsHeld()) return;
        for (const TouchControlData& touch : touches)
            if (touch._status == TouchStatus::Start && FingerFree(touch._id)) {
                _scrollFinger = touch._id;
                // Both starting values are kept, and each frame's scroll is worked out from them
                // rather than added up, so no error builds up over a long drag.
                _scrollFingerStartX = touch._position.x;
                _scrollStart = Scroll();
                return;
            }
        return;
    }
    const UIManager* ui = UIManager::Instance();
    // Turns screen pixels into layout units: with a reference width of 2048 on a screen 1024
    // pixels wide, 50 pixels of finger travel scroll the room by 100.
    const float perPixel = ui && ui->Width() > 0 ? ui->ReferenceSize().x / ui->Width() : 1.f;
    SetScroll(_scrollStart + (scrolling->_position.x - _scrollFingerStartX) * perPixel);
}

void MuseumGamePlayScene::UpdateDrawOrder() {
    // The movable objects keep the block of places among their siblings they
    // were authored in: within it, those resting lower in the room are drawn
    // in front of those resting higher, and a held one in front of them all.
    _drawOrder.clear();
    const eng::Transform* parent = nullptr;
    int first = 0;
    for (const auto& item : _interactiveItems) {
        if (!item) continue;
        if (_drawOrder.empty()) {
            parent = item->transform().parent();
            first = item->object().siblingIndex();
        }
        // Sibling places only compare under one parent, so the first object's parent decides and
        // objects elsewhere keep their place.
        if (item->transform().parent() != parent) continue;
        _drawOrder.push_back(item.get());
        first = std::min(first, item->object().siblingIndex());
    }
    // Sorted from back to front by resting place, not by current position, so a landing object
    // takes its final place in the order at once. The sort is stable, so objects at the same
    // height do not swap from frame to frame.
    std::stable_sort(_drawOrder.begin(), _drawOrder.end(), [](const InteractiveItem* a, const InteractiveItem* b) {
        if (a->IsHeld() != b->IsHeld()) return b->IsHeld();
        return a->TargetPosition().y > b->TargetPosition().y;
    });
    for (std::size_t i = 0; i < _drawOrder.size(); ++i) {
        // Places are handed out from the lowest one found: with first at 4, three objects get 4, 5
        // and 6. Going upwards, a later move does not disturb the places already given.
        const int place = first + static_cast<int>(i);
        if (_drawOrder[i]->object().siblingIndex() != place) _drawOrder[i]->object().setSiblingIndex(place);
    }
}

void MuseumGamePlayScene::UpdateArrow() {
    eng::SceneObject* arrow = _arrow.get();
    if (!arrow) return;
    // The arrow to the colour area shows only while the area leads somewhere.
    bool shown = false;
    // The loop does not stop at the first hit, so each exhibit gets its UpdateColorHint call on
    // every frame.
    if (_onItemSelectedToColorCallback)
        for (const auto& item : _museumItems)
            if (item && item->UpdateColorHint()) shown = true;
    if (arrow->activeSelf() != shown) arrow->setActive(shown);
}

void MuseumGamePlayScene::UpdateDecorations(const std::vector<TouchControlData>& touches, float dt) {
    for (const TouchControlData& touch : touches) {
        // A finger that has just picked up an object in front of a decoration does not set the
        // decoration off as well.
        if (touch._status != TouchStatus::Start || !FingerFree(touch._id)) continue;
        const eng::Vec2 screen{touch._position.x, touch._position.y};
        // The one drawn on top answers.
        for (auto it = _decorations.rbegin(); it != _decorations.rend(); ++it)
            if (*it && (*it)->Under(screen)) {
                (*it)->OnTouch();
                // Ends the search for this finger only; a second finger can set off another
                // decoration in the same frame.
                break;
            }
    }
    for (const auto& decoration : _decorations)
        if (decoration) decoration->OnUpdate(dt);
}

void MuseumGamePlayScene::UpdateBexoTap(const std::vector<TouchControlData>& touches) {
    Bexo* bexo = _bexo.get();
    // The hit test below works on a rectangle, so a guide without one does not react to taps.
    if (!bexo || !bexo->transform().isRect()) return;
    for (const TouchControlData& touch : touches) {
        if (touch._status != TouchStatus::Start) continue;
        if (!eng::rectangleContainsScreenPoint(bexo->transform(), {touch._position.x, touch._position.y},
                                               eng::Camera::main(world())))
            continue;
        // A bored guide laughs too; a sleeping one is only woken by the touch.
        if (_bexoAnimation == EBexoAnimation::Bexo_Idle_Stand || _bexoAnimation == EBexoAnimation::Bexo_Idle_Boring ||
            _bexoAnimation == EBexoAnimation::Unknown)
            PlayBexoAnimation(EBexoAnimation::Bexo_Laughing, 0);
        // The first finger found on the guide settles the matter. Other animations, such as a
        // compliment, are left to play on.
        return;
    }
}

void MuseumGamePlayScene::UpdateIdle(const std::vector<TouchControlData>& touches, float dt) {
    // Any touch, wherever it lands, counts as activity and restarts both waits: _idleTimer for the
    // pulsing button and _bexoIdleTimer for the guide.
    if (!touches.empty()) {
        StopPulse();
        _idleTimer.Reset();
        if (IsBoredOrAsleep(_bexoAnimation)) {
            StopDizzy();
            PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, -1);
        }
        _bexoIdleTimer.Reset();
        return;
    }
    _idleTimer.Update(dt);
    // Once the wait is over, the pulse advances on every frame until the next touch stops it.
    if (_idleTimer.OutOfTime()) UpdatePulse(dt);
    _bexoIdleTimer.Update(dt);
    // The second test keeps a new pose and a second dizzy effect from starting while the guide is
    // already bored or asleep.
    if (!_bexoIdleTimer.OutOfTime() || IsBoredOrAsleep(_bexoAnimation)) return;
    if (_random.range(0, 2) == 0) {
        PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Boring, kBoredTime);
    } else {
        if (ParticleManager::Exist() && _bexo && _bubble)
            ParticleManager::Instance()->Play(_bubble->transform().position(), EParticleType::FX_Dizzy,
                                              &_bexo->object());
        // The time is above 0, so the guide wakes by itself after 5 to 10 seconds, and OnUpdate
        // then stops the effect too.
        PlayBexoAnimation(EBexoAnimation::Bexo_Sleeping, _random.range(kSleepMin, kSleepMax));
    }
}

void MuseumGamePlayScene::UpdatePulse(float dt) {
    eng::Button* button = _backToLevelButton.get();
    if (!button) return;
    _pulsing = true;
    _pulseTime += dt;
    const float pulses = kPulsesPerRound * 2 * kPulseHalf;
    // The position within the 3.2 second cycle; from 1.2 seconds on, the scale stays at 1.
    const float t = std::fmod(_pulseTime, pulses + kPulseRest);
    float s = 1;
    if (t < pulses) {
        const float phase = std::fmod(t, 2 * kPulseHalf) / kPulseHalf;  // 0..2
        // The phase rises from 0 to 1 and then falls back. At t 0.3 it is 1.5, which gives 1 + 0.2
        // * 0.5 = 1.1, the same as at t 0.1 on the way up.
        s = 1 + (kPulseScale - 1) * (phase <= 1 ? phase : 2 - phase);
    }
    button->transform().setLocalScale({s, s, 1});
}

void MuseumGamePlayScene::StopPulse() {
    // Called on every frame with a touch, so it leaves the button's scale alone unless a pulse has
    // changed it.
    if (!_pulsing) return;
    _pulsing = false;
    _pulseTime = 0;
    if (eng::Button* button = _backToLevelButton.get()) button->transform().setLocalScale({1, 1, 1});
}

}  // namespace rv
