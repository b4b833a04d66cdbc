/*
 * Runs the cleaning of one relic as a chain of stages, with three tools used one after another.
 * For each tool the hand brings it, the dirt is made ready for it, the stage waits until
 * everything is clean, and the tool flies off before the next one comes. Init starts the chain and
 * OnUpdate moves it on by at most one stage per frame, ahead of the base class's own update. After
 * the third tool a timer runs out and Finish ends the scene.
 */
#include "game/restoration/bc_clean_game_play_scene.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/effects/sound_manager.h"

namespace rv {

void BCCleanGamePlayScene::describe(eng::FieldList& f) {
    CleanGamePlayScene::describe(f);
    f.add("_imageLV1", &BCCleanGamePlayScene::_imageLV1)
        .add("_imageLV2", &BCCleanGamePlayScene::_imageLV2)
        .add("_imageLV3", &BCCleanGamePlayScene::_imageLV3);
}

void BCCleanGamePlayScene::describeScene(eng::SceneFieldHints& h) {
    h.sprite("_imageLV1", &BCCleanGamePlayScene::_imageLV1);
    h.sprite("_imageLV2", &BCCleanGamePlayScene::_imageLV2);
    h.sprite("_imageLV3", &BCCleanGamePlayScene::_imageLV3);
}

void BCCleanGamePlayScene::Init(CulturalRelic& relic) {
    CleanGamePlayScene::Init(relic);
    // Until this is set the stage is Unknown, for which Step does nothing.
    _state = ECleanStage::BeforeReadyToClean;
}

void BCCleanGamePlayScene::OnUpdate() {
    // Holds back the stages and the base update together, so neither runs ahead of the other.
    if (!_canPlay) return;
    Step();
    CleanGamePlayScene::OnUpdate();
}

// Shows the next tool in the HUD and sends for the hand, then parks in `next`, the stage that
// waits for the hand to arrive.
void BCCleanGamePlayScene::BringTool(const std::shared_ptr<eng::Sprite>& sprite, ECleanStage next) {
    UpdateHUDState(sprite);
    ShowHand(true);
    _state = next;
}

void BCCleanGamePlayScene::Step() {
    switch (_state) {
        case ECleanStage::BeforeReadyToClean: BringTool(_imageLV1, ECleanStage::ReadyToClean); break;
        case ECleanStage::ReadyToClean:
            // Checked again each frame; the tool is handed over and the dirt made ready only once
            // the hand is in place.
            if (!HandOnPosition()) break;
            GiveTool(_imageLV1);
            SetAllReadyToClean(ECleanStage::Clean_LV1, false, ESoundType::SFX_Clean_Brush, EParticleType::FX_CleanBubble);
            SetToolTip(EParticlePosition::Brush);
            _state = ECleanStage::Clean_LV1;
            break;
        case ECleanStage::Clean_LV1:
            if (!CheckIfAllClean(false, -1)) break;
            ToolFlyaway();
            _state = ECleanStage::Clean_LV1_Finished;
            break;
        case ECleanStage::Clean_LV1_Finished:
            // Waits for both the hand in position and the old tool off the screen, so two tools
            // never overlap.
            if (HandAndToolOut()) BringTool(_imageLV2, ECleanStage::BeforeClean_LV2);
            break;
        case ECleanStage::BeforeClean_LV2:
            if (!HandOnPosition()) break;
            GiveTool(_imageLV2);
            SetAllReadyToClean(ECleanStage::Clean_LV2, false, ESoundType::SFX_Clean_01_Awl, EParticleType::FX_DiggClean);
            SetToolTip(EParticlePosition::Awl);
            _state = ECleanStage::Clean_LV2;
            break;
        case ECleanStage::Clean_LV2:
            if (!CheckIfAllClean(false, -1)) break;
            ToolFlyaway();
            _state = ECleanStage::Clean_LV2_Finished;
            break;
        case ECleanStage::Clean_LV2_Finished:
            if (HandAndToolOut()) BringTool(_imageLV3, ECleanStage::BeforeClean_LV3);
            break;
        case ECleanStage::BeforeClean_LV3:
            if (!HandOnPosition()) break;
            GiveTool(_imageLV3);
            // Unlike the first two layers, this one passes no sound or effect here and sets them
            // on the tool instead, so later stages have to take them off again.
            SetAllReadyToClean(ECleanStage::Clean_LV3, false, ESoundType::Unknown, EParticleType::Unknown);
            SetToolSound(ESoundType::SFX_Clean_01_AirGun);
            SetToolParticle(EParticleType::FX_BlowAir);
            SetToolTip(EParticlePosition::AirGun);
            _state = ECleanStage::Clean_LV3;
            break;
        case ECleanStage::Clean_LV3:
            if (!CheckIfAllClean(false, -1)) break;
            // The sound ends as soon as the layer is clean, while the particle setting stays until
            // the tool has left the screen.
            SetToolSound(ESoundType::Unknown);
            ToolFlyaway();
            if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_General_CompleteScene);
            _state = ECleanStage::Clean_LV3_Finished;
            break;
        case ECleanStage::Clean_LV3_Finished:
            if (!HandAndToolOut()) break;
            UpdateHUDState(nullptr);
            SetToolParticle(EParticleType::Unknown);
            SetToolTip(EParticlePosition::Unknown);
            _state = ECleanStage::AfterClean;
            break;
        case ECleanStage::AfterClean:
            // The timer advances only in this stage, so the pause starts after the last tool is
            // gone.
            _timer.Update(world().time().deltaTime());
            if (!_timer.OutOfTime()) break;
            // Left before Finish is called, so later frames fall into the default case and Finish
            // is not called a second time. Init starts the chain anew.
            _state = ECleanStage::Unknown;
            _timer.Reset();
            Finish(ETransitionSceneMethod::CleanRepair);
            break;
        default: break;
    }
}

}  // namespace rv
