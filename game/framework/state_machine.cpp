/*
 * Edits a state's actions slot by slot and names the current state. InsertNewAction reads the slot
 * through actionOf, joins old and new in one chain closure and writes it back through setActionOf,
 * while ReplaceOldAction only writes. A type other than Begin, Update or End changes nothing.
 */
#include "game/framework/state_machine.h"

namespace rv {
namespace {

// Each insertion nests another closure: adding B after A and then C before them gives chain(C,
// chain(A, B)), which runs C, A, B. An empty part is skipped.
State::Action chain(State::Action first, State::Action second) {
    return [first = std::move(first), second = std::move(second)] {
        if (first) first();
        if (second) second();
    };
}

const State::Action* actionOf(const State& state, StateMachine::EStateType type) {
    switch (type) {
        case StateMachine::EStateType::Begin: return &state.BeginAction();
        case StateMachine::EStateType::Update: return &state.UpdateAction();
        case StateMachine::EStateType::End: return &state.EndAction();
        default: return nullptr;
    }
}

void setActionOf(State& state, StateMachine::EStateType type, State::Action action) {
    switch (type) {
        case StateMachine::EStateType::Begin: state.SetBeginAction(std::move(action)); break;
        case StateMachine::EStateType::Update: state.SetUpdateAction(std::move(action)); break;
        case StateMachine::EStateType::End: state.SetEndAction(std::move(action)); break;
        default: break;
    }
}

}  // namespace

std::string StateMachine::GetCurStateName() const {
    return CurrentState() != nullptr ? CurrentState()->name : "None";
}

void StateMachine::InsertNewAction(State& state, State::Action newAction, EStateType type, EInsertType insertType) {
    const State::Action* current = actionOf(state, type);
    if (current == nullptr) return;
    if (!*current) {
        setActionOf(state, type, std::move(newAction));
        return;
    }
    // Copied rather than moved, since `current` points to a const view of the slot that
    // setActionOf overwrites next.
    State::Action old = *current;
    setActionOf(state, type,
                insertType == EInsertType::Before ? chain(std::move(newAction), std::move(old))
                                                  : chain(std::move(old), std::move(newAction)));
}

void StateMachine::ReplaceOldAction(State& state, State::Action newAction, EStateType type) {
    setActionOf(state, type, std::move(newAction));
}

}  // namespace rv
