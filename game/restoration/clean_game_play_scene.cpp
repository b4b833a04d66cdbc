/*
 * Shared machinery of the cleaning stage. Init deals the relic's pictures onto numbered slots and
 * starts the idle hint. Each OnUpdate passes the frame's touches to the pieces, then to the tool
 * picture under the finger. Pieces react only while _stopClean is false and the tool is not
 * waiting to be replaced. A variant calls ShowHand(true) to bring a tool, GiveTool to hand it
 * over, SetAllReadyToClean to open cleaning and CheckIfAllClean to test for the end.
 */
#include "game/restoration/clean_game_play_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/effects/sound_manager.h"
#include "game/restoration/bexo_scene.h"
#include "game/restoration/discovery_game_play_scene.h"
#include "game/restoration/game_scene.h"
#include "game/restoration/hint_animation.h"

namespace rv {

void CleanGamePlayScene::Init(CulturalRelic& relic) {
    _timer.Reset();
    // Any other container, or none, makes the cast yield null and leaves the default wait of three
    // seconds.
    const auto* container = dynamic_cast<const CleanScene*>(_gameScene.get());
    _timer.SetTime(container ? container->WaitTime() : kDefaultWaitTime);
    _clickAnimation = object().componentInChildren<ClickAnimation>(true);
    if (ClickAnimation* tool = _clickAnimation.get()) tool->Init(true, ECurrentStage::Clean, true);
    if (HintAnimation* hint = Hint()) {
        // The hint keeps these functions, so they hold a reference that turns null once the scene
        // is gone, not a bare pointer.
        const eng::Ref<CleanGamePlayScene> self(this);
        hint->ShowHint(
            EHintType::Clean, [self]() -> eng::Transform* { return self ? self->RandomPieceTransform() : nullptr; },
            [self]() -> std::shared_ptr<eng::Sprite> { return self ? self->GuideToolSprite() : nullptr; }, nullptr);
    }
    _isMoveOut = false;
    _isOutOfScreen = true;
    _stopClean = true;
    GenerateItemPiece(relic);
}

eng::Transform* CleanGamePlayScene::RandomPieceTransform() {
    if (_dirtyItemPieces.empty()) return nullptr;
    // The upper bound is excluded: three pieces give index 0, 1 or 2.
    const int i = world().random().range(0, static_cast<int>(_dirtyItemPieces.size()));
    DirtyItemPiece* piece = _dirtyItemPieces[static_cast<std::size_t>(i)].get();
    return piece ? &piece->transform() : nullptr;
}

std::shared_ptr<eng::Sprite> CleanGamePlayScene::GuideToolSprite() {
    BexoScene* bexo = Bexo();
    eng::Image* tool = bexo ? bexo->Tool() : nullptr;
    return tool ? tool->sprite : nullptr;
}

// Shuffles the relic's picture names and gives the picture at position i to the slot numbered i +
// 1. With three pictures and slots 1 to 5, slots 1 to 3 are filled in random order, and slots that
// do not report themselves active afterwards are switched off.
void CleanGamePlayScene::GenerateItemPiece(CulturalRelic& relic) {
    const CulturalRelicData& data = relic.GetData();
    std::vector<DirtyItemPiece*> slots;
    // The stage is built while its container is hidden: a slot takes part when
    // its own object is switched on in the template.
    for (DirtyItemPiece* piece : object().componentsInChildren<DirtyItemPiece>(true))
        if (piece->object().activeSelf()) slots.push_back(piece);
    const bool useButton = data._gameMode == EGameMode::CalligraphyAndPainting;
    for (DirtyItemPiece* slot : slots) slot->Init(useButton);

    // This is a copy, so the draws below can empty it without touching the relic's data.
    std::vector<std::string> remaining =
        data._gameMode == EGameMode::WoodwareAndLacquerware ? data._bodyPiece : data._itemPiece;
    std::vector<std::string> shuffled;
    while (!remaining.empty()) {
        const int i = world().random().range(0, static_cast<int>(remaining.size()));
        shuffled.push_back(std::move(remaining[static_cast<std::size_t>(i)]));
        remaining.erase(remaining.begin() + i);
    }

    _dirtyItemPieces.clear();
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        std::shared_ptr<eng::Sprite> sprite = eng::findSprite(world(), shuffled[i]);
        if (!sprite) eng::log::warning("clean", "relic piece picture \"" + shuffled[i] + "\" is missing");
        bool placed = false;
        // The search does not stop at the first match: slots sharing a number all get the picture,
        // and each counts as a piece to clean.
        for (DirtyItemPiece* slot : slots)
            if (slot->Index() == static_cast<int>(i) + 1) {
                slot->SetImage(sprite);
                _dirtyItemPieces.emplace_back(slot);
                placed = true;
            }
        if (!placed)
            eng::log::warning("clean", "no slot numbered " + std::to_string(i + 1) + " for \"" + shuffled[i] +
                                           "\" in " + object().name() + "; the picture is not shown");
    }
    for (DirtyItemPiece* slot : slots)
        if (!slot->IsActive()) slot->object().setActive(false);
}

void CleanGamePlayScene::OnUpdate() {
    ReadTouches(_touches);
    ClickAnimation* tool = _clickAnimation.get();
    // The flag is raised when a tool has flown off and lowered by GiveTool, so the pieces stay
    // still while the finger has no valid tool.
    const bool toolTaken = tool != nullptr && tool->NeedReset();
    for (const eng::Ref<DirtyItemPiece>& ref : _dirtyItemPieces) {
        DirtyItemPiece* piece = ref.get();
        if (piece == nullptr) continue;
        if (toolTaken || _stopClean) {
            piece->StopClean();
        } else {
            piece->StartClean();
            piece->OnUpdate(_touches);
        }
    }
    // The first touch after the hand has arrived and cleaning is open sends the hand away;
    // _isMoveOut then keeps this from repeating.
    if (!_stopClean && !_touches.empty() && !_isOutOfScreen && !_isMoveOut) ShowHand(false);
    // No sprite is passed, so the tool picture stays as it is and the last argument has no effect.
    UpdateClickAnimation(&_touches, nullptr, true);
}

void CleanGamePlayScene::SetAllReadyToClean(ECleanStage stage, bool useButton, ESoundType soundType,
                                            EParticleType particleType) {
    for (const eng::Ref<DirtyItemPiece>& ref : _dirtyItemPieces) {
        DirtyItemPiece* piece = ref.get();
        if (piece == nullptr) continue;
        // Set inside the loop, so cleaning stays stopped when there is no live piece to clean.
        _stopClean = false;
        piece->ReadyToClean(stage, useButton);
        piece->Sound(soundType);
        piece->Particle(particleType);
    }
}

bool CleanGamePlayScene::CheckIfAllClean(bool useButton, int buttonClicks) {
    bool all = true;
    for (const eng::Ref<DirtyItemPiece>& ref : _dirtyItemPieces)
        if (DirtyItemPiece* piece = ref.get()) all = piece->IsCleanFinished(useButton, buttonClicks) && all;
    return all;
}

// Changes the picture in the guide's hand, not the one under the finger; an empty sprite clears
// it.
void CleanGamePlayScene::UpdateHUDState(std::shared_ptr<eng::Sprite> sprite) {
    if (BexoScene* bexo = Bexo()) bexo->SetTool(std::move(sprite));
}

// HandOnPosition compares two flags. Moving in sets out-of-screen true and move-out false, which
// differ until OnHandIn clears the first; moving out sets false and true, which differ until
// OnHandOut. After Init they differ as well, so no position is reported before the first move
// ends.
void CleanGamePlayScene::ShowHand(bool show) {
    BexoScene* bexo = Bexo();
    if (bexo == nullptr) return;
    if (show) {
        _isMoveOut = false;
        _isOutOfScreen = true;
        _stopClean = true;
        bexo->SetHandOnPositionCallback(Function<>(this, &CleanGamePlayScene::OnHandIn));
        if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_Clean_GiveTool);
        // BexoScene drops this request while another move is running, so ShowHand is meant for
        // when its stage is Unknown.
        bexo->MoveHandIntoScreen();
    } else {
        _isOutOfScreen = false;
        _isMoveOut = true;
        bexo->SetHandOnPositionCallback(Function<>(this, &CleanGamePlayScene::OnHandOut));
        bexo->MoveHandOutOfScreen();
    }
}

void CleanGamePlayScene::UpdateClickAnimation(const std::vector<TouchControlData>* touches,
                                              std::shared_ptr<eng::Sprite> sprite, bool needReset) {
    ClickAnimation* tool = _clickAnimation.get();
    if (tool == nullptr) return;
    if (sprite) tool->SetTexture(std::move(sprite), needReset);
    if (touches == nullptr) return;
    tool->OnUpdate(*touches);
    if (HintAnimation* hint = Hint()) hint->UpdateTimer(*touches);
}

void CleanGamePlayScene::SetToolSound(ESoundType sound) {
    if (ClickAnimation* tool = _clickAnimation.get()) tool->SetSound(sound);
}

void CleanGamePlayScene::SetToolParticle(EParticleType particle) {
    if (ClickAnimation* tool = _clickAnimation.get()) tool->SetParticle(particle);
}

void CleanGamePlayScene::SetToolTip(EParticlePosition tip) {
    if (ClickAnimation* tool = _clickAnimation.get()) tool->SetParticlePosition(tip);
}

void CleanGamePlayScene::ToolFlyaway() {
    if (ClickAnimation* tool = _clickAnimation.get()) tool->Flyaway();
}

bool CleanGamePlayScene::ToolOutOfScreen() const {
    const ClickAnimation* tool = _clickAnimation.get();
    // A stage without a tool counts as having it off the screen, so code waiting for the fly-off
    // is not held up.
    return tool == nullptr || tool->IsOutOfScreen();
}

}  // namespace rv
