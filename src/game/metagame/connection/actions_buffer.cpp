#include "game/metagame/connection/actions_buffer.h"

#include <utility>

#include "base/log.h"

namespace karvex::metagame {

void MetagameAuthenticatedActionsBuffer::BufferAction(std::function<void()> action) {
    _onSyncedActions.push_back(std::move(action));
}

void MetagameAuthenticatedActionsBuffer::ExecuteActions() {
    // One failing action keeps none of the others from running.
    for (const auto& action : std::exchange(_onSyncedActions, {})) Log::Catching(action);
}

}  // namespace karvex::metagame
