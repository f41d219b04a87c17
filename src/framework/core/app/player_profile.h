#pragma once

#include <string>
#include <utility>

#include "base/signal.h"

namespace karvex::core {

/// The id under which the platform's services know the player, kept in the preferences.
class PlayerProfile {
public:
    /// One piece of the player's information: kept under a preference key, and cached once read.
    class PlayerInfo {
    public:
        explicit PlayerInfo(std::string key) : Key(std::move(key)) {}

        /// Read from the preferences while the cache is empty; an empty stored value is read again at each access.
        const std::string& Info();
        /// Stores, saves and announces a new value; an empty or unchanged one is ignored.
        void SetInfo(const std::string& info);

        /// The preference key.
        const std::string Key;
        Signal<> Changed;

    private:
        std::string currentInfo;
    };

    /// The player's id, under "Vorn.Core.PlayerProfile.PlayerId".
    static PlayerInfo& playerId();
    static std::string PlayerId();
    /// An empty or unchanged id is ignored.
    static void SetPlayerId(const std::string& id);
    /// Raised by each change of `playerId`.
    static Signal<>& PlayerIdChanged();
};

}  // namespace karvex::core
