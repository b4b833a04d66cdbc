#pragma once
// The state machine as a scene component (the entry component, draggable
// pieces, panels). It binds and switches like the plain machine, except that
// binding ignores SkipAutoInit and states can also be asked for by name.
#include <string_view>

#include "engine/core/component.h"
#include "game/framework/state_machine_core.h"

namespace rv {

class MonoStateMachine : public eng::Component, public StateMachineCore {
public:
    // Binds every registered state by name, SkipAutoInit or not.
    void InitStates() { BindStates(false); }

    using StateMachineCore::IsState;
    // Whether the current state's name is exactly `name` (case-sensitive).
    bool IsState(std::string_view name) const { return CurrentState() != nullptr && CurrentState()->name == name; }
};

}  // namespace rv
