/*
 * Runs a cleaning with two tools, the cup and then the tweezers, each as one state. Inside a state
 * `_steps` goes from waiting for the hand, to cleaning, to waiting for the tool to leave the
 * screen. The scene's OnUpdate drives the machine after the base class's update, and the machine
 * works back on the scene for tool, sound and progress. Init must come first because it builds the
 * machine; the last tweezers step finishes the stage.
 */
#include "game/restoration/cp_clean_game_play_scene.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/effects/sound_manager.h"

namespace rv {

void CPCleanGamePlayScene::describe(eng::FieldList& f) {
    CleanGamePlayScene::describe(f);
    f.add("_cup", &CPCleanGamePlayScene::_cup).add("_tweezers", &CPCleanGamePlayScene::_tweezers);
}

void CPCleanGamePlayScene::describeScene(eng::SceneFieldHints& h) {
    h.sprite("_cup", &CPCleanGamePlayScene::_cup);
    h.sprite("_tweezers", &CPCleanGamePlayScene::_tweezers);
}

void CPCleanGamePlayScene::Init(CulturalRelic& relic) {
    CleanGamePlayScene::Init(relic);
    _stateMachine = std::make_unique<LittleStateMachine>(*this);
    _stateMachine->Init();
}

void CPCleanGamePlayScene::OnUpdate() {
    CleanGamePlayScene::OnUpdate();
    if (!_canPlay || !_stateMachine) return;
    // The first state is entered here and not in Init, so the HUD change and the hand wait for the
    // first playable frame.
    if (_stateMachine->GetCurStateName() == "None") _stateMachine->StartClean();
    _stateMachine->OnUpdate();
}

CPCleanGamePlayScene::LittleStateMachine::LittleStateMachine(CPCleanGamePlayScene& scene) : _gamePlayScene(&scene) {
    RV_REGISTER_STATE(cup);
    RV_REGISTER_STATE(tweezers);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CupBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CupUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CupEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_TweezersBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_TweezersUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_TweezersEnd);
}

void CPCleanGamePlayScene::LittleStateMachine::State_CupBegin() {
    CPCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->UpdateHUDState(s->_cup);
    s->ShowHand(true);
    _steps = 0;
}

void CPCleanGamePlayScene::LittleStateMachine::State_CupUpdate() {
    CPCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    switch (_steps) {
        case 0:
            if (!s->HandOnPosition()) return;
            s->GiveTool(s->_cup);
            s->SetAllReadyToClean(ECleanStage::Clean_LV2, false, ESoundType::Unknown, EParticleType::Unknown);
            s->SetToolSound(ESoundType::SFX_Clean_02_WaterGun);
            s->SetToolParticle(EParticleType::FX_BlowAir);
            s->SetToolTip(EParticlePosition::Cup);
            _steps = 1;
            return;
        case 1:
            if (!s->CheckIfAllClean(false, -1)) return;
            // The sound ends with the cleaning, while the particle setting stays until the cup has
            // left the screen in the next step.
            s->SetToolSound(ESoundType::Unknown);
            s->ToolFlyaway();
            _steps = 2;
            return;
        case 2:
            if (!s->HandOnPosition() || !s->ToolOutOfScreen()) return;
            s->SetToolParticle(EParticleType::Unknown);
            SwitchState(tweezers);
            return;
        default: return;
    }
}

void CPCleanGamePlayScene::LittleStateMachine::State_TweezersBegin() {
    CPCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->UpdateHUDState(s->_tweezers);
    s->ShowHand(true);
    // Both states share `_steps`, and the cup leaves it at 2. Without this reset the tweezers
    // would begin in their leaving step and never be handed out.
    _steps = 0;
}

void CPCleanGamePlayScene::LittleStateMachine::State_TweezersUpdate() {
    CPCleanGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    switch (_steps) {
        case 0:
            if (!s->HandOnPosition()) return;
            s->GiveTool(s->_tweezers);
            s->SetAllReadyToClean(ECleanStage::Clean_LV3, true, ESoundType::Unknown, EParticleType::Unknown);
            s->SetToolTip(EParticlePosition::Tweezers);
            _steps = 1;
            return;
        case 1:
            // Taps must go beyond the limit of 1, so a piece comes clean on its second tap. The
            // flag is the same true that step 0 gave to SetAllReadyToClean; the cup passes false
            // in both places.
            if (!s->CheckIfAllClean(true, kTweezersClicks)) return;
            if (SoundManager::Exist()) SoundManager::Instance()->Play(ESoundType::SFX_General_CompleteScene);
            s->ToolFlyaway();
            s->_timer.Reset();
            _steps = 2;
            return;
        case 2:
            // The timer ticks from the first frame of this step, even while hand and tool are
            // still moving, so the stage ends when the slowest of the three conditions is met.
            s->_timer.Update(s->world().time().deltaTime());
            if (!s->HandOnPosition() || !s->ToolOutOfScreen() || !s->_timer.OutOfTime()) return;
            s->_timer.Reset();
            s->SetToolTip(EParticlePosition::Unknown);
            s->Finish(ETransitionSceneMethod::CleanRepair);
            // The value 3 falls to the default case, so Finish is not called again on later
            // frames.
            _steps = 3;  // finished: stays here
            return;
        default: return;
    }
}

}  // namespace rv
