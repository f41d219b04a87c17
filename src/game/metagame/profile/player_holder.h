#pragma once

#include <functional>
#include <string>

#include "base/enum.h"

#include "framework/core/save/saveable.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/records/player_profile.h"
#include "game/profilehub/name_policy.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::metagame {

/// Keeps and saves the player's identity and name on the game server. Staging has an identity of its own.
class MetagamePlayerHolder : public Tracked, public core::ISaveable {
public:
    /// The keys of the two copies in the saved section.
    KARVEX_ENUM(SaveTag, Player, PlayerStag);

    /// The current copy is the PvP manager's own record, so that the PvP layer and the game server see one player.
    MetagamePlayerHolder(pvp::MultiplayerPlayerData& legacyMultiplayerPlayer, bool isStag);

    Signal<> NameChanged;

    /// Set by the initializer once the handlers are made; none before.
    metagame::PlayerHandler* PlayerHandler() const { return _playerHandler; }
    void SetPlayerHandler(metagame::PlayerHandler& handler) { _playerHandler = &handler; }

    /// The copy of the current environment: the PvP manager's record.
    pvp::MultiplayerPlayerData& Player() { return _isStag ? *_playerStag : *_player; }
    /// While there is none it proposes one to the server, and answers empty until that is accepted.
    std::string PlayerName();
    void ChangeName(const std::string& newName, std::function<void(profilehub::NamePolicyResult)> callback);
    void SetLevel(int level);
    void GetPlayerPublicProfile(const std::string& publicId, metagame::PlayerHandler::PublicProfileCallback callback);
    void DeleteAccount(SuccessCallback callback);

    void CreatePlayerIds(const PlayerIdentifiers& identifiers);
    void PlayerSyncedCallback(const PlayerProfile& profile);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void SetName(const std::string& name);

    pvp::MultiplayerPlayerData* _legacyMultiplayerPlayer;
    Ref<metagame::PlayerHandler> _playerHandler;
    bool _isStag;
    // The production and staging copies: the current one is the PvP manager's record, the other one is held here.
    pvp::MultiplayerPlayerData* _player;
    pvp::MultiplayerPlayerData* _playerStag;
    pvp::MultiplayerPlayerData _otherEnvironmentPlayer;
};

}  // namespace karvex::metagame
