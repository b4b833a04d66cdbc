#pragma once
// The plain state machine, for objects that are not scene components (the game
// flow, the game modes, the little per-stage machines). The owner builds it,
// calls InitStates() once, switches into the first state and calls
// UpdateState() once per frame.
#include <string>

#include "game/framework/state_machine_core.h"

namespace rv {

class StateMachine : public StateMachineCore {
public:
    enum class EStateType { Begin = 0, Update = 1, End = 2, Unknown = 268435455 };
    enum class EInsertType { Before = 0, After = 1, Unknown = 268435455 };

    virtual ~StateMachine() = default;

    // Binds every registered state by name; states flagged SkipAutoInit are
    // named but keep the actions they already have.
    void InitStates() { BindStates(true); }

    // The current state's name, or "None" without a current state.
    std::string GetCurStateName() const;

    // Adds `newAction` to one of the state's actions, before or after what
    // is already there; an empty slot simply takes it.
    static void InsertNewAction(State& state, State::Action newAction, EStateType type, EInsertType insertType);
    // Replaces one of the state's actions; an empty action clears it.
    static void ReplaceOldAction(State& state, State::Action newAction, EStateType type);

protected:
    StateMachine() = default;
};

}  // namespace rv
