#pragma once

#include <string>

#include "base/signal.h"
#include "framework/core/save/saveable.h"

namespace karvex::pvp {

/// Who the local player is to the game server and to other players.
struct MultiplayerPlayerData : core::ISimpleSavable, core::ISimpleLoadable {
    std::string id;
    std::string userId;
    std::string publicId;
    std::string name;
    std::string clanId;
    std::string clanName;
    /// The player's country as an upper-case region code, when one was set; see `Flag`.
    std::string countryCode;
    /// Set by a new game. Anyone else has progress that the server must be given.
    bool isNewPlayer = false;
    bool playerExistsOnMetagameOnline = false;
    /// The PvP rank points, which decide the patent.
    int rankPoints = 0;
    int wins = 0;
    int losses = 0;

    /// Old and new rank points.
    Signal<int, int> OnPvpScoreChanged;

    /// Known to the game server.
    bool Registered() const { return !id.empty(); }
    /// The country the player shows: the one set, else the device's region.
    std::string Flag() const;
    int PvpScore() const { return rankPoints; }
    /// Never below 0.
    void SetPvpScore(int points);

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;
};

}  // namespace karvex::pvp
