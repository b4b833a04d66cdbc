#pragma once
// Calligraphy and painting: the fragments are placed, the finished picture is
// touched up with the Chinese brush (complement), and a check button ends the
// level; stepped by a little state machine.
#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "game/framework/state_machine.h"
#include "game/restoration/repair_game_play_scene.h"

namespace rv {

class CPRepairGamePlayScene : public RepairGamePlayScene {
public:
    static constexpr std::string_view typeName = "CPRepairGamePlayScene";
    static void describe(eng::FieldList& f);

    class LittleStateMachine : public StateMachine {
    public:
        explicit LittleStateMachine(CPRepairGamePlayScene& scene);
        void Init() { InitStates(); }
        void StartRepair() { SwitchState(repair); }
        void OnUpdate() { UpdateState(); }
        int Steps() const { return _steps; }

        std::unique_ptr<State> repair = std::make_unique<State>();
        std::unique_ptr<State> complement = std::make_unique<State>();
        std::unique_ptr<State> check = std::make_unique<State>();

    private:
        void State_RepairBegin() {}
        void State_RepairUpdate();
        void State_RepairEnd() {}
        void State_ComplementBegin();
        void State_ComplementUpdate();
        void State_ComplementEnd();
        void State_CheckBegin() { _steps = 0; }
        void State_CheckUpdate();
        void State_CheckEnd();

        eng::Ref<CPRepairGamePlayScene> _gamePlayScene;
        int _steps = -1;
        friend class CPRepairGamePlayScene;
    };

    void Init(CulturalRelic& relic) override;
    void OnUpdate() override;
    const LittleStateMachine* Machine() const { return _stateMachine.get(); }

    // Authored: the finishing tool (its picture is the tool under the finger).
    eng::Ref<eng::SceneObject> _chineseBrush;

protected:
    void OnCheckPressed() override;

private:
    std::unique_ptr<LittleStateMachine> _stateMachine;
};

}  // namespace rv
