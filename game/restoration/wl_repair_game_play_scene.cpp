/*
 * Runs the level as a three-state machine that the scene builds in Init and drives from OnUpdate.
 * Placing leads to varnishing, varnishing to the check, and the check to Finish. The states hold
 * little logic of their own: they read touches into the scene's _touches and hand _steps to the
 * scene's step methods, whose true result moves the machine on. The check press arrives from
 * outside the update, through OnCheckPressed, and is passed on as a change of _steps.
 */
#include "game/restoration/wl_repair_game_play_scene.h"

#include "engine/core/scene_object.h"
#include "game/restoration/discovery_game_play_scene.h"

namespace rv {

void WLRepairGamePlayScene::describe(eng::FieldList& f) {
    RepairGamePlayScene::describe(f);
    f.add("_brush", &WLRepairGamePlayScene::_brush);
}

// The base scene and the brush are set up before the machine starts, since its states use both.
// Until this has run _stateMachine is null, which OnUpdate and OnCheckPressed allow for.
void WLRepairGamePlayScene::Init(CulturalRelic& relic) {
    RepairGamePlayScene::Init(relic);
    InitTool(_brush);
    _stateMachine = std::make_unique<LittleStateMachine>(*this);
    _stateMachine->Init();
    _stateMachine->StartRepair();
}

void WLRepairGamePlayScene::OnUpdate() {
    RepairGamePlayScene::OnUpdate();
    if (_stateMachine) _stateMachine->OnUpdate();
}

// A press counts only in the check state at step 1, which it turns into 2 for the next
// State_CheckUpdate to see. A second press finds 2 and changes nothing.
void WLRepairGamePlayScene::OnCheckPressed() {
    if (_stateMachine && _stateMachine->IsState(_stateMachine->check) && _stateMachine->_steps == 1)
        _stateMachine->_steps = 2;
}

WLRepairGamePlayScene::LittleStateMachine::LittleStateMachine(WLRepairGamePlayScene& scene) : _gamePlayScene(&scene) {
    RV_REGISTER_STATE(repair);
    RV_REGISTER_STATE(varnish);
    RV_REGISTER_STATE(check);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_RepairBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_RepairUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_RepairEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_VarnishBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_VarnishUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_VarnishEnd);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CheckBegin);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CheckUpdate);
    RV_REGISTER_STATE_METHOD(LittleStateMachine, State_CheckEnd);
}

void WLRepairGamePlayScene::LittleStateMachine::State_RepairUpdate() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    ReadTouches(s->_touches);
    if (s->UpdatePlacing(s->_touches)) SwitchState(varnish);
}

// The counter starts again at 0 here because StepFinishingTool works from it on the following
// updates.
void WLRepairGamePlayScene::LittleStateMachine::State_VarnishBegin() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    s->ReadyToFinish(s->_brush);
    _steps = 0;
}

void WLRepairGamePlayScene::LittleStateMachine::State_VarnishUpdate() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    ReadTouches(s->_touches);
    if (s->StepFinishingTool(_steps)) SwitchState(check);
}

void WLRepairGamePlayScene::LittleStateMachine::State_VarnishEnd() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    if (eng::SceneObject* tool = s->_brush.get()) tool->setActive(false);
}

void WLRepairGamePlayScene::LittleStateMachine::State_CheckUpdate() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr || !s->StepCheck(_steps)) return;
    // Leaving the state before finishing keeps a later update from stepping the check again and
    // calling Finish twice.
    SwitchState(nullptr);
    s->Finish(ETransitionSceneMethod::Unknown);
}

// With _steps back at -1, a late press no longer matches step 1.
void WLRepairGamePlayScene::LittleStateMachine::State_CheckEnd() {
    if (WLRepairGamePlayScene* s = _gamePlayScene.get()) s->ClearCheckActions();
    _steps = -1;
}

}  // namespace rv
