#pragma once
// Woodware and lacquerware: the fragments are placed, the finished picture is
// varnished with the brush, and a check button ends the level; stepped by a
// little state machine.
#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "game/framework/state_machine.h"
#include "game/restoration/repair_game_play_scene.h"

namespace rv {

class WLRepairGamePlayScene : public RepairGamePlayScene {
public:
    static constexpr std::string_view typeName = "WLRepairGamePlayScene";
    static void describe(eng::FieldList& f);

    class LittleStateMachine : public StateMachine {
    public:
        explicit LittleStateMachine(WLRepairGamePlayScene& scene);
        void Init() { InitStates(); }
        void StartRepair() { SwitchState(repair); }
        void OnUpdate() { UpdateState(); }
        int Steps() const { return _steps; }

        std::unique_ptr<State> repair = std::make_unique<State>();
        std::unique_ptr<State> varnish = std::make_unique<State>();
        std::unique_ptr<State> check = std::make_unique<State>();

    private:
        void State_RepairBegin() {}
        void State_RepairUpdate();
        void State_RepairEnd() {}
        void State_VarnishBegin();
        void State_VarnishUpdate();
        void State_VarnishEnd();
        void State_CheckBegin() { _steps = 0; }
        void State_CheckUpdate();
        void State_CheckEnd();

        eng::Ref<WLRepairGamePlayScene> _gamePlayScene;
        int _steps = -1;
        friend class WLRepairGamePlayScene;
    };

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;
    const LittleStateMachine* Machine() const { return _stateMachine.get(); }

    // Authored: the finishing tool (its picture is the tool under the finger).
    eng::Ref<eng::SceneObject> _brush;

protected:
    void OnCheckPressed() override;

private:
    std::unique_ptr<LittleStateMachine> _stateMachine;
};

}  // namespace rv
