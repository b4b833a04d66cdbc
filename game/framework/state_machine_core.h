#pragma once
// What the plain and the component state machine share: the table through
// which a machine class lists its state fields and state methods, binding the
// states by name, and switching between them.
//
// Binding rule: a state held in the field `idle` gets the name "idle" and runs
// the methods State_IdleBegin, State_IdleUpdate and State_IdleEnd of its
// machine; names are compared without regard to letter case, and a method
// that is missing leaves that action empty. Every class of a machine lists
// its own state fields and state methods in its constructor, with
// RV_REGISTER_STATE and RV_REGISTER_STATE_METHOD, so the table holds exactly
// the fields and methods that take part in binding. A registered method that
// matches no state field is reported when the states are bound (an error in
// debug builds, a warning in release builds).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/state.h"

#define RV_REGISTER_STATE(field) RegisterState(#field, field)
#define RV_REGISTER_STATE_METHOD(Class, method) RegisterMethod(#method, &Class::method)

namespace rv {

class StateMachineCore {
public:
    StateMachineCore(const StateMachineCore&) = delete;
    StateMachineCore& operator=(const StateMachineCore&) = delete;

    // Leaves the current state (its end action sees the destination in
    // NewState) and begins `newState`; none leaves the machine without a state.
    // Switching to the current state does nothing unless `force` is set.
    void SwitchState(State* newState, bool force = false);
    void SwitchState(const std::unique_ptr<State>& newState, bool force = false) { SwitchState(newState.get(), force); }

    void UpdateState();
    // Forgets the current state without running its end action.
    void CleanState() { _state = nullptr; }
    bool IsState(const State* theState) const { return _state != nullptr && _state == theState; }
    bool IsState(const std::unique_ptr<State>& theState) const { return IsState(theState.get()); }

protected:
    StateMachineCore() = default;
    ~StateMachineCore() = default;

    State* CurrentState() const { return _state; }
    State* PreviousState() const { return _previousState; }
    State* NewState() const { return _newState; }

    void RegisterState(std::string fieldName, std::unique_ptr<State>& field);
    template <class Machine>
    void RegisterMethod(std::string methodName, void (Machine::*method)()) {
        Machine* self = static_cast<Machine*>(this);
        AddMethod(std::move(methodName), [self, method] { (self->*method)(); });
    }

    // Names every registered state after its field and binds its actions.
    // States flagged SkipAutoInit keep their actions when `honourSkipAutoInit`.
    void BindStates(bool honourSkipAutoInit);

private:
    struct StateField {
        std::string name;
        std::unique_ptr<State>* field;
    };
    struct StateMethod {
        std::string name;
        std::string lowerName;
        State::Action call;
    };

    void AddMethod(std::string methodName, State::Action call);
    State::Action FindMethod(std::string_view fieldName, std::string_view suffix) const;
    void ReportUnmatchedMethods() const;

    std::vector<StateField> _stateFields;
    std::vector<StateMethod> _stateMethods;
    State* _state = nullptr;
    State* _previousState = nullptr;
    State* _newState = nullptr;
};

}  // namespace rv
