#pragma once

#include <string>

#include "base/signal.h"

namespace karvex::core {

/// The id under which the platform's services know the player, kept in the preferences.
class PlayerProfile {
public:
    static std::string PlayerId();
    /// An empty or unchanged id is ignored.
    static void SetPlayerId(const std::string& id);
    static Signal<>& PlayerIdChanged();
};

}  // namespace karvex::core
