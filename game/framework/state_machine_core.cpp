#include "game/framework/state_machine_core.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"

namespace rv {
namespace {

constexpr std::string_view kSuffixes[] = {"Begin", "Update", "End"};
constexpr std::string_view kLowerPrefix = "state_";

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

// Compares piece by piece, without building the name: binding runs for every
// state machine while the game starts.
bool startsWithIgnoringCase(std::string_view lower, std::string_view text) {
    return lower.size() >= text.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char t, char l) { return lowerAscii(t) == l; });
}

// Whether a lower-cased method name is State_<field><suffix>.
bool namesState(std::string_view lowerName, std::string_view field, std::string_view suffix) {
    if (lowerName.size() != kLowerPrefix.size() + field.size() + suffix.size()) return false;
    if (!lowerName.starts_with(kLowerPrefix)) return false;
    lowerName.remove_prefix(kLowerPrefix.size());
    if (!startsWithIgnoringCase(lowerName, field)) return false;
    lowerName.remove_prefix(field.size());
    return startsWithIgnoringCase(lowerName, suffix);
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
    auto found = std::find_if(_stateMethods.begin(), _stateMethods.end(),
                              [&](const StateMethod& m) { return namesState(m.lowerName, fieldName, suffix); });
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
            return std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                               [&](std::string_view suffix) { return namesState(method.lowerName, field.name, suffix); });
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
