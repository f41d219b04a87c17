#pragma once

#include <functional>
#include <vector>

namespace karvex::metagame {

/// Actions that wait for the next successful connection. Each runs once.
class MetagameAuthenticatedActionsBuffer {
public:
    void BufferAction(std::function<void()> action);
    /// Runs what was buffered, in order; what those actions buffer waits for the next call.
    void ExecuteActions();

private:
    std::vector<std::function<void()>> _onSyncedActions;
};

}  // namespace karvex::metagame
