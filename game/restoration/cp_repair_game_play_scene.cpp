/*
 * Runs the repair through three states in a fixed order: repair, complement and check. The base
 * class does the work of each (placing, finishing tool, check button), and its true result is what
 * moves the machine on. The scene's OnUpdate drives the machine, and `_steps` counts progress
 * inside complement and check. The button press comes in from outside the machine and only
 * advances that counter.
 */
#include "game/restoration/cp_repair_game_play_scene.h"

#include "engine/core/scene_object.h"
#include "game/restoration/discovery_game_play_scene.h"

namespace rv {

void CPRepairGamePlayScene::describe(eng::FieldList& f) {
    RepairGamePlayScene::describe(f);
    f.add("_chineseBrush", &CPRepairGamePlayScene::_chineseBrush);
}

void CPRepairGamePlayScene::Init(CulturalRelic& relic) {
    RepairGamePlayScene::Init(relic);
    InitTool(_chineseBrush);
    _stateMachine = std::make_unique<LittleStateMachine>(*this);
    _stateMachine->Init();
    // The machine starts at once, so its states have to be initialised on the line before.
    _stateMachine->StartRepair();
}

void CPRepairGamePlayScene::OnUpdate() {
    RepairGamePlayScene::OnUpdate();
    if (_stateMachine) _stateMachine->OnUpdate();
}

void CPRepairGamePlayScene::OnCheckPressed() {
    // A press counts only in the check state with the counter at 1. An earlier press is dropped,
    // and a second one finds 2 and changes nothing; the next StepCheck call sees the new value.
    if (_stateMachine && _stateMachine->IsState(_stateMachine->check) && _stateMachine->_steps == 1)
        _stateMachine->_steps = 2;
}

CPRepairGamePlayScene::LittleStateMachine::LittleStateMachine(CPRepairGamePlayScene& scene) : _gamePlayScene(&scene) {
    RV_REGISTER_STATE(repair);
    RV_REGISTER_STATE(complement);
    RV_REGISTER_STATE(check);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_RepairBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_RepairUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_RepairEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_ComplementBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_ComplementUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_ComplementEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CheckBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CheckUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CheckEnd);
}

void CPRepairGamePlayScene::LittleStateMachine::State_RepairUpdate() {
    CPRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    ReadTouches(s->_touches);
    if (s->UpdatePlacing(s->_touches)) SwitchState(complement);
}

void CPRepairGamePlayScene::LittleStateMachine::State_ComplementBegin() {
    CPRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->ReadyToFinish(s->_chineseBrush);
    // The counter starts from 0 here and again when check begins, since both states use the same
    // field.
    _steps = 0;
}

void CPRepairGamePlayScene::LittleStateMachine::State_ComplementUpdate() {
    CPRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    ReadTouches(s->_touches);
    if (s->StepFinishingTool(_steps)) SwitchState(check);
}

void CPRepairGamePlayScene::LittleStateMachine::State_ComplementEnd() {
    CPRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    // The brush is needed only for the complement, so its object is switched off before the check.
    if (eng::SceneObject* tool = s->_chineseBrush.get()) tool->setActive(false);
}

void CPRepairGamePlayScene::LittleStateMachine::State_CheckUpdate() {
    CPRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr || !s->StepCheck(_steps)) return;
    // The check state is left before Finish, so later updates no longer step the check and cannot
    // finish the stage again.
    SwitchState(nullptr);
    s->Finish(ETransitionSceneMethod::Unknown);
}

void CPRepairGamePlayScene::LittleStateMachine::State_CheckEnd() {
    if (CPRepairGamePlayScene* s = _gamePlayScene.get()) s->ClearCheckActions();
    // At -1 a late press cannot match the 1 that OnCheckPressed looks for.
    _steps = -1;
}

}  // namespace rv
