#pragma once

#include <optional>

#include "framework/core/tasks/routine_helper.h"
#include "game/metagame/connection/connecting_player.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/profile/cloud_save_state_checker.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/player_creator.h"

namespace karvex::metagame {

class MetagamePlayerHolder;

/// The application's player, for the attempts to connect.
class MetagamePlayer : public Tracked, public IConnectingPlayer {
public:
    MetagamePlayer(MetagamePlayerHolder& holder, core::IRoutineHelper& routineHelper);

    /// Gives it the client that was built on it, before the first attempt.
    void Init(IMetagameCommunication& communication);

    std::string UserIdWithDashes() const override;
    int PlayingSeconds() const override;
    bool ShouldMigrate() const override;
    CloudSaveMigrationState GetCloudSaveMigrationState() const override;
    void CreatePlayerIfNotExists(Registered creationSucceed, Failed creationFailed) override;
    void MigratePlayer(Registered migrationSucceed, Failed migrationFailed) override;
    void SyncLocalProfile(const std::string& userId, std::function<void(bool)> callback) override;

    /// The holder takes the ids, the name and the squad of the server's profile.
    void SetupNameAndIds(const PlayerProfile& playerProfile);
    void SetThatPlayerExistsOnMetagameOnline();

private:
    MetagamePlayerHolder& _holder;
    Ref<core::IRoutineHelper> _routineHelper;
    Ref<IMetagameCommunication> _communication;
    MetagamePlayerCreator _creator;
    MetagameCloudSaveStateChecker _cloudSaveStateChecker;
    std::optional<LocalProfileSync> _localProfileSync;
};

}  // namespace karvex::metagame
