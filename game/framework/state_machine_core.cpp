#include "game/framework/state_machine_core.h"

#include <algorithm>
#include <cctype>

namespace rv {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

void StateMachineCore::SwitchState(State* newState, bool force) {
    if (newState == _state && !force) return;
    if (_state != nullptr) {
        _newState = newState;
        _state->End();
        // The end action may itself have switched; record what it left behind.
        _previousState = _state;
    }
    _state = newState;
    if (_state != nullptr) _state->Begin();
}

void StateMachineCore::UpdateState() {
    if (_state != nullptr) _state->Update();
}

void StateMachineCore::RegisterState(std::string fieldName, std::unique_ptr<State>& field) {
    _stateFields.push_back({std::move(fieldName), &field});
}

void StateMachineCore::AddMethod(std::string methodName, State::Action call) {
    _stateMethods.push_back({lowerCase(methodName), std::move(call)});
}

State::Action StateMachineCore::FindMethod(std::string_view fieldName, std::string_view suffix) const {
    const std::string wanted = lowerCase("State_" + std::string(fieldName) + std::string(suffix));
    auto found = std::find_if(_stateMethods.begin(), _stateMethods.end(),
                              [&](const StateMethod& m) { return m.lowerName == wanted; });
    return found == _stateMethods.end() ? State::Action{} : found->call;
}

void StateMachineCore::BindStates(bool honourSkipAutoInit) {
    for (const StateField& entry : _stateFields) {
        State* state = entry.field->get();
        if (state == nullptr) continue;
        state->name = entry.name;
        if (honourSkipAutoInit && state->SkipAutoInit()) continue;
        state->SetBeginAction(FindMethod(entry.name, "Begin"));
        state->SetEndAction(FindMethod(entry.name, "End"));
        state->SetUpdateAction(FindMethod(entry.name, "Update"));
    }
}

}  // namespace rv
