#pragma once

#include <string>

#include "framework/core/save/saveable.h"

namespace karvex::pvp {

/// Who the local player is to the game server and to other players.
// TODO(pvp): add the flag, the rank points and the match record.
struct MultiplayerPlayerData : core::ISimpleSavable, core::ISimpleLoadable {
    std::string id;
    std::string userId;
    std::string publicId;
    std::string name;
    std::string clanId;
    std::string clanName;
    /// Set by a new game. Anyone else has progress that the server must be given.
    bool isNewPlayer = false;
    bool playerExistsOnMetagameOnline = false;

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;
};

}  // namespace karvex::pvp
