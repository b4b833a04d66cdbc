#include "game/restoration/wl_repair_game_play_scene.h"

#include "engine/core/scene_object.h"
#include "game/restoration/discovery_game_play_scene.h"

namespace rv {

void WLRepairGamePlayScene::describe(eng::FieldList& f) {
    RepairGamePlayScene::describe(f);
    f.add("_brush", &WLRepairGamePlayScene::_brush);
}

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
    CompleteItem* item = s->_completeItem.get();
    switch (_steps) {
        case 0:
            if (!s->HandOnPosition()) return;
            if (item != nullptr) item->StartClean();
            _steps = 1;
            return;
        case 1:
            if (item != nullptr) item->OnUpdate(s->_touches);
            if (s->UpdateRubbing(s->_touches)) _steps = 2;
            return;
        case 2:
            if (s->UpdateFlyOff(s->_touches)) SwitchState(check);
            return;
        default: return;
    }
}

void WLRepairGamePlayScene::LittleStateMachine::State_VarnishEnd() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    if (eng::SceneObject* tool = s->_brush.get()) tool->setActive(false);
}

void WLRepairGamePlayScene::LittleStateMachine::State_CheckUpdate() {
    WLRepairGamePlayScene* s = _gamePlayScene.get();
    if (s == nullptr) return;
    switch (_steps) {
        case 0:
            s->ShowCheck();
            _steps = 1;
            return;
        case 1:
            ReadTouches(s->_touches);
            s->UpdateTimer(s->_touches);
            return;
        case 2:
            if (CompleteItem* item = s->_completeItem.get()) item->object().setActive(false);
            SwitchState(nullptr);
            s->Finish(ETransitionSceneMethod::Unknown);
            return;
        default: return;
    }
}

void WLRepairGamePlayScene::LittleStateMachine::State_CheckEnd() {
    if (WLRepairGamePlayScene* s = _gamePlayScene.get()) s->ClearCheckActions();
    _steps = -1;
}

}  // namespace rv
