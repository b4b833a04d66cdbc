/*
 * Plays a character's skeleton animations and carries a relic's picture across the room to its
 * exhibit. Init comes first, because the animation calls look the skeleton up through the
 * reference it stores. PlayBexoAnimation hands back a fresh event that the skeleton's complete
 * listener raises, while update keeps the sleeping loop going. A delivery needs SetMuseumItem and
 * NeedUpdateItem, after which OnUpdate takes _stage from BeforeUpdateItem to UpdateItem and moves
 * the picture until FinishDelivery resets everything and calls back.
 */
#include "game/museum/bexo.h"

#include <algorithm>

#include "engine/core/callback.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/skeleton/skin.h"
#include "game/data/cultural_relic.h"
#include "game/effects/sound_manager.h"
#include "game/framework/rect_utility.h"
#include "game/museum/museum_item.h"
#include "engine/tween/smooth_damp.h"

namespace rv {

// The default names repeat the member initialisers in the header, so change both together.
void Bexo::describe(eng::FieldList& f) {
    f.add("_dray", &Bexo::_dray);
    f.add("_culturalRelicImage", &Bexo::_culturalRelicImage);
    f.add("_bexoCheers", &Bexo::_bexoCheers, std::string("Bexo_Cheers"));
    f.add("_bexoIdleStand", &Bexo::_bexoIdleStand, std::string("Bexo_Idle_Stand"));
    f.add("_bexoIdleBoring", &Bexo::_bexoIdleBoring, std::string("Bexo_Idle_Boring"));
    f.add("_bexoCompliment", &Bexo::_bexoCompliment, std::string("Bexo_Compliment"));
    f.add("_bexoDrilling", &Bexo::_bexoDrilling, std::string("Bexo_Drilling"));
    f.add("_bexoSleeping", &Bexo::_bexoSleeping, std::string("Bexo_Sleeping"));
    f.add("_bexoLaughing", &Bexo::_bexoLaughing, std::string("Bexo_Laughing"));
    f.add("_bexoHoldTool", &Bexo::_bexoHoldTool, std::string("Bexo_HoldTool"));
    f.add("_bexoSpeak", &Bexo::_bexoSpeak, std::string("Bexo_Speak"));
}

eng::AnimationState* Bexo::AnimationState() const {
    auto* graphic = _skeletonAnimation.get();
    return graphic ? graphic->animationState() : nullptr;
}

eng::Skeleton* Bexo::Skeleton() const {
    auto* graphic = _skeletonAnimation.get();
    return graphic ? graphic->skeleton() : nullptr;
}

void Bexo::Init() {
    // Init may run again. The old listener goes before the reference is replaced; left in place,
    // it could raise the event of an animation requested during the same completion.
    if (auto* state = AnimationState(); state && _completeListener != 0) state->removeCompleteListener(_completeListener);
    _completeListener = 0;
    _skeletonAnimation = object().component<eng::SkeletonComponent>();
    if (auto* state = AnimationState())
        _completeListener =
            state->addCompleteListener(eng::bind(*this, [](Bexo& self, const eng::TrackEntry&) { self.OnAnimationComplete(); }));
    _bexoAnimation = EBexoAnimation::Unknown;
    _museumItem = nullptr;
    _stage = EStage::Unknown;
    // The home pose for ResetPosition. A later Init takes wherever the character then stands as
    // home.
    _position = transform().localPosition();
    _rotation = transform().localRotation();
    PlayBexoAnimation(EBexoAnimation::Bexo_Idle_Stand, true, EBexoTool::Unknown);
}

// Unknown shares the idle-stand name. A value outside the enum gives null, which leaves the
// running animation alone.
const std::string* Bexo::AnimationName(EBexoAnimation animation) const {
    switch (animation) {
        case EBexoAnimation::Bexo_Idle_Stand: return &_bexoIdleStand;
        case EBexoAnimation::Bexo_Idle_Boring: return &_bexoIdleBoring;
        case EBexoAnimation::Bexo_Compliment: return &_bexoCompliment;
        case EBexoAnimation::Bexo_Cheers: return &_bexoCheers;
        case EBexoAnimation::Bexo_Drilling: return &_bexoDrilling;
        case EBexoAnimation::Bexo_Sleeping: return &_bexoSleeping;
        case EBexoAnimation::Bexo_Laughing: return &_bexoLaughing;
        case EBexoAnimation::Bexo_HoldTool: return &_bexoHoldTool;
        case EBexoAnimation::Bexo_Speak: return &_bexoSpeak;
        case EBexoAnimation::Unknown: return &_bexoIdleStand;
    }
    return nullptr;
}

// Replaces the pending event, so a caller still holding the previous one is no longer notified.
// Without a skeleton the new event is returned but nothing raises it, and _bexoAnimation keeps its
// value.
BexoFinishedEvent Bexo::PlayBexoAnimation(EBexoAnimation animation, bool loop, EBexoTool tool) {
    _onSkeletonAnimationFinished = std::make_shared<Event<>>();
    auto* state = AnimationState();
    if (!state) return _onSkeletonAnimationFinished;

    if (const std::string* name = AnimationName(animation)) {
        // Unknown means standing idle, which repeats even when the caller passes false, as
        // OnDeactive does.
        if (animation == EBexoAnimation::Unknown) loop = true;
        if (animation == EBexoAnimation::Bexo_HoldTool) TakeToolSkin(tool);
        eng::TrackEntryHandle entry = state->setAnimation(0, *name, loop);
        // _bexoAnimation still holds the previous request here. The first hold-tool request plays
        // from 0.55 to 1.65; one directly after it starts at 1.65 with no end set, so it runs on
        // past the repeating part.
        if (animation == EBexoAnimation::Bexo_HoldTool && entry) {
            // A second request in a row finishes the action; the first one
            // reaches for the tool and keeps it up.
            if (_bexoAnimation == EBexoAnimation::Bexo_HoldTool) {
                entry->setAnimationStart(kHoldToolLoopEnd);
            } else {
                entry->setAnimationStart(kHoldToolLoopStart);
                entry->setAnimationEnd(kHoldToolLoopEnd);
            }
        }
        if (animation == EBexoAnimation::Bexo_Sleeping) {
            _sleepRoutineRunning = true;
            _sleepEntry = {};
            // Must follow setAnimation, since it picks up the entry now on track 0. Passing true
            // skips the check of _bexoAnimation, which is not Bexo_Sleeping yet on a first
            // request.
            StepSleepRoutine(true);
        }
    }
    // Set last because the hold-tool branch above compares with the previous animation.
    _bexoAnimation = animation;
    // Assets no longer referenced are released when their last holder lets go.
    return _onSkeletonAnimationFinished;
}

// The shovel is stored in the default skin under Tool02. A new skin offers it as Tool in slot
// Tool, so the hold-tool animation needs no variant per tool. Other tool values leave the skin as
// it is.
void Bexo::TakeToolSkin(EBexoTool tool) {
    eng::Skeleton* skeleton = Skeleton();
    if (!skeleton) return;
    if (tool == EBexoTool::Pickaxe) {
        skeleton->setSkin("default");
    } else if (tool == EBexoTool::Shovel) {
        const eng::SkeletonData& data = skeleton->data();
        auto custom = std::make_shared<eng::Skin>("custom");
        if (auto shovel = data.defaultSkin->attachment(data.findSlot("Tool02"), "Tool02"))
            custom->setAttachment(data.findSlot("Tool"), "Tool", std::move(shovel));
        skeleton->setSkin(std::move(custom));
    }
}

// A looping animation completes again and again; the first completion takes the event, and later
// ones stop at the null check until another animation is requested.
void Bexo::OnAnimationComplete() {
    if (!_onSkeletonAnimationFinished) return;
    // Forget it first: a listener may ask for the next animation.
    BexoFinishedEvent finished = std::move(_onSkeletonAnimationFinished);
    _onSkeletonAnimationFinished = nullptr;
    finished->Invoke();
}

void Bexo::update() {
    if (_sleepRoutineRunning) StepSleepRoutine(false);
}

void Bexo::StepSleepRoutine(bool firstFrame) {
    if (firstFrame) {
        // The entry is remembered so that later frames rewind this one and not whatever plays on
        // the track by then.
        if (auto* state = AnimationState()) _sleepEntry = state->current(0);
    } else if (_bexoAnimation != EBexoAnimation::Bexo_Sleeping) {
        _sleepRoutineRunning = false;
        return;
    }
    // Track time runs from 0 to 1.0 once, then repeats 0.6 to 1.0. A frame landing on 1.03 goes
    // back to exactly 0.6; the extra 0.03 is dropped.
    if (eng::TrackEntry* entry = _sleepEntry.get(); entry && entry->trackTime() >= kSleepLoopEnd)
        entry->setTrackTime(kSleepLoopStart);
}

// Enabling the component again does not resume the routine; only a new sleep request starts it.
void Bexo::onDisable() { _sleepRoutineRunning = false; }

void Bexo::onDestroy() {
    if (auto* state = AnimationState(); state && _completeListener != 0) state->removeCompleteListener(_completeListener);
}

void Bexo::HoldDray() {
    eng::SceneObject* dray = _dray.get();
    if (!dray) return;
    dray->setParent(&object(), true);
    // Set after the change of parent, because the offset is measured from the character.
    dray->transform().setLocalPosition({-200, -38, 0});
}

// Hands the cart to the parent of the character's parent, so it no longer follows the character.
// With no parent to ask, it is given none.
void Bexo::ReleaseDray() {
    eng::SceneObject* dray = _dray.get();
    if (!dray) return;
    eng::SceneObject* parent = object().parent();
    dray->setParent(parent ? parent->parent() : nullptr, true);
}

void Bexo::SetCulturalRelic(const CulturalRelic* relic) {
    eng::Image* image = _culturalRelicImage.get();
    if (!image) return;
    if (relic) {
        // Undoes the clear tint that an earlier null relic left; without it the new sprite would
        // stay invisible.
        image->color = eng::Color::white();
        image->sprite = eng::findSprite(world(), relic->GetData()._completePicture);
    } else {
        image->color = eng::Color::clear();
        image->sprite = nullptr;
    }
}

// Turns on from the current rotation, so a second call faces the character forward again.
void Bexo::TurnBack() {
    transform().setLocalRotation(transform().localRotation() * eng::Quat::fromEuler(0, 180, 0));
}

void Bexo::ResetPosition() {
    transform().setLocalRotation(_rotation);
    transform().setLocalPosition(_position);
}

// --- delivery -------------------------------------------------------------------

void Bexo::SetMuseumItem(MuseumItem* item) {
    if (!_museumItem) _museumItem = item;
}

void Bexo::NeedUpdateItem() {
    // Ignored while a delivery is pending or under way, so a repeated call neither restarts it nor
    // replays the sound.
    if (_stage == EStage::Unknown) _stage = EStage::BeforeUpdateItem;
}

void Bexo::SetCulturalRelicOnPositionCallback(Function<> callback) {
    // An empty callback is ignored; it does not clear one set earlier.
    if (callback) _onCulturalRelicOnPositionCallback = std::move(callback);
}

void Bexo::OnUpdate(float dt) {
    if (_stage == EStage::BeforeUpdateItem) {
        // Read before the picture first moves, since FinishDelivery puts it back here. This frame
        // only prepares; the gliding starts with the next one.
        if (eng::Image* image = _culturalRelicImage.get()) _relicImageHome = image->transform().localPosition();
        if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Home_AutoPutDown);
        _stage = EStage::UpdateItem;
        return;
    }
    if (_stage != EStage::UpdateItem) return;
    MuseumItem* item = _museumItem.get();
    eng::Image* image = _culturalRelicImage.get();
    if (!item || !image) {
        _stage = EStage::Unknown;
        return;
    }
    const eng::Vec3 from = image->transform().position();
    const eng::Vec3 to = item->transform().position();
    // Works on world positions in x and y only. _currentSpeed is both read and updated by the
    // call, so it must outlive the frame.
    const eng::Vec2 p =
        eng::smoothDamp({from.x, from.y}, {to.x, to.y}, _currentSpeed, kDeliverySmoothTime, dt, kDeliveryMaxSpeed);
    image->transform().setPosition({p.x, p.y, 0});
    // The exhibit is hidden until the delivery ends, so its box may not
    // follow a change of screen size; arriving at its place counts as well.
    const eng::Rect box = image->transform().worldBox();
    // Half the shorter side of the picture: a 200 by 120 box counts as arrived within 60 units of
    // the exhibit's position.
    const float reach = std::min(box.width(), box.height()) * 0.5f;
    if (RectUtility::Contains(image->transform(), item->transform()) || (eng::Vec2{to.x, to.y} - p).length() <= reach)
        FinishDelivery();
}

// A delivery still in BeforeUpdateItem is left pending and begins with the next OnUpdate. The idle
// animation is requested after FinishDelivery, so it replaces any animation the callback started.
void Bexo::OnDeactive() {
    if (_stage != EStage::UpdateItem) return;
    FinishDelivery();
    PlayBexoAnimation(EBexoAnimation::Unknown, false, EBexoTool::Unknown);
}

void Bexo::FinishDelivery() {
    if (eng::Image* image = _culturalRelicImage.get()) {
        image->transform().setLocalPosition(_relicImageHome);
        image->transform().setLocalScale({1, 1, 1});
    }
    SetCulturalRelic(nullptr);
    // Item and stage are cleared before the callback runs, because SetMuseumItem and
    // NeedUpdateItem ignore calls while the old values stand.
    _museumItem = nullptr;
    _stage = EStage::Unknown;
    // Forgotten before the call: the callback may set up the next delivery.
    const Function<> callback = std::move(_onCulturalRelicOnPositionCallback);
    _onCulturalRelicOnPositionCallback = {};
    if (callback) callback();
}

}  // namespace rv
