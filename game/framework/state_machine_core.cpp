#include "game/framework/state_machine_core.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/core/log.h"

namespace rv {
namespace {

constexpr std::string_view kSuffixes[] = {"Begin", "Update", "End"};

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
    std::string lowerName = lowerCase(methodName);
    _stateMethods.push_back({std::move(methodName), std::move(lowerName), std::move(call)});
}

State::Action StateMachineCore::FindMethod(std::string_view fieldName, std::string_view suffix) const {
    const std::string wanted = lowerCase("State_" + std::string(fieldName) + std::string(suffix));
    auto found = std::find_if(_stateMethods.begin(), _stateMethods.end(),
                              [&](const StateMethod& m) { return m.lowerName == wanted; });
    return found == _stateMethods.end() ? State::Action{} : found->call;
}

void StateMachineCore::BindStates(bool honourSkipAutoInit) {
    ReportUnmatchedMethods();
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

// A state method whose name matches no state field never runs: almost always
// a misspelt state or method name. It is an error in debug builds and a
// warning in release builds; binding goes on either way.
void StateMachineCore::ReportUnmatchedMethods() const {
    for (const StateMethod& method : _stateMethods) {
        const bool matched = std::any_of(_stateFields.begin(), _stateFields.end(), [&](const StateField& field) {
            const std::string prefix = lowerCase("State_" + field.name);
            return std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                               [&](std::string_view suffix) { return method.lowerName == prefix + lowerCase(suffix); });
        });
        if (matched) continue;
        const std::string message = "state method '" + method.name +
                                    "' matches no state field (State_<field>Begin, Update or End); it never runs";
#ifdef NDEBUG
        eng::log::warning("state", message);
#else
        eng::log::error("state", message);
#endif
    }
}

}  // namespace rv
