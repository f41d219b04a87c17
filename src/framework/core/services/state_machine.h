#pragma once

#include <functional>
#include <map>
#include <string>

namespace karvex::core {

/// Named states, each with an action that runs on entering it. The names are empty before the first transitions.
class StateMachine {
public:
    /// A name that is already there keeps its first action.
    void AddTransition(const std::string& transition, std::function<void()> doTransition);
    void RemoveTransition(const std::string& transition);
    void Transition(const std::string& toState);

    const std::string& CurrentState() const { return _currentState; }
    const std::string& PreviousState() const { return _previousState; }

private:
    std::string _currentState;
    std::string _previousState;
    std::map<std::string, std::function<void()>> _transitionActions;
};

}  // namespace karvex::core
