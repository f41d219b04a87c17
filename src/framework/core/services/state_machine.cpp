#include "framework/core/services/state_machine.h"

#include <utility>

#include "base/log.h"

namespace karvex::core {

void StateMachine::AddTransition(const std::string& transition, std::function<void()> doTransition) {
    _transitionActions.try_emplace(transition, std::move(doTransition));
}

void StateMachine::RemoveTransition(const std::string& transition) {
    _transitionActions.erase(transition);
}

void StateMachine::Transition(const std::string& toState) {
    const auto entry = _transitionActions.find(toState);
    if (entry == _transitionActions.end()) {
        Log::Warning("Tried to transition to a not-existing state");
        return;
    }
    _previousState = std::exchange(_currentState, entry->first);
    // A copy, since the action may remove its own state.
    if (const std::function<void()> onEnter = entry->second) onEnter();
}

}  // namespace karvex::core
