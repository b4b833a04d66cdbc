/*
 * Runs a place, wipe, fly off and check sequence as a state machine held in _stage. Each OnUpdate
 * reads the touches once into _touches, and Step passes that list to the inherited helper the
 * current stage needs, moving on by at most one stage per frame. Init arms the sequence.
 * OnCheckPressed is the one transition made outside Step, and Unknown marks the scene idle before
 * and after the run.
 */
#include "game/restoration/bc_repair_game_play_scene.h"

#include "engine/core/scene_object.h"
#include "game/restoration/discovery_game_play_scene.h"

namespace rv {

void BCRepairGamePlayScene::describe(eng::FieldList& f) {
    RepairGamePlayScene::describe(f);
    f.add("_sponges", &BCRepairGamePlayScene::_sponges);
}

void BCRepairGamePlayScene::Init(CulturalRelic& relic) {
    RepairGamePlayScene::Init(relic);
    InitTool(_sponges);
    _stage = RepairStage::ReadyToRepair;
}

void BCRepairGamePlayScene::OnUpdate() {
    RepairGamePlayScene::OnUpdate();
    if (_stage == RepairStage::Unknown) return;
    ReadTouches(_touches);
    if (CompleteItem* item = _completeItem.get()) item->OnUpdate(_touches);
    Step();
}

void BCRepairGamePlayScene::OnCheckPressed() {
    // Presses outside Check are dropped, and because the stage changes at once a second press does
    // nothing.
    if (_stage != RepairStage::Check) return;
    _stage = RepairStage::AfterCheck;
    ClearCheckActions();
}

void BCRepairGamePlayScene::Step() {
    switch (_stage) {
        case RepairStage::ReadyToRepair: _stage = RepairStage::Repair; break;
        case RepairStage::Repair:
            if (UpdatePlacing(_touches)) _stage = RepairStage::ReadyToClean;
            break;
        case RepairStage::ReadyToClean:
            ReadyToFinish(_sponges);
            _stage = RepairStage::BeforeClean;
            break;
        case RepairStage::BeforeClean:
            // The finished picture is not switched to cleaning until the hand has arrived, so this
            // stage may last many frames.
            if (!HandOnPosition()) break;
            if (CompleteItem* item = _completeItem.get()) item->StartClean();
            _stage = RepairStage::Clean;
            break;
        case RepairStage::Clean:
            if (!UpdateRubbing(_touches)) break;
            if (eng::SceneObject* sponge = _sponges.get()) sponge->setActive(false);
            _stage = RepairStage::AfterRepair;
            break;
        case RepairStage::AfterRepair:
            if (UpdateFlyOff(_touches)) _stage = RepairStage::ReadyToCheck;
            break;
        case RepairStage::ReadyToCheck:
            ShowCheck();
            _stage = RepairStage::Check;
            break;
        case RepairStage::Check: UpdateTimer(_touches); break;
        case RepairStage::AfterCheck:
            if (CompleteItem* item = _completeItem.get()) item->object().setActive(false);
            // The stage goes idle before Finish, so later updates return early and Finish runs
            // once per Init.
            _stage = RepairStage::Unknown;
            Finish(ETransitionSceneMethod::Unknown);
            break;
        default: break;
    }
}

}  // namespace rv
