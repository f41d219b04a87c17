#pragma once

#include <functional>
#include <string>

#include "base/enum.h"

namespace karvex::metagame {

KARVEX_ENUM(ConnectFailReason, Default, CloudSaveState, Cheater, AttemptingToMigrate);
KARVEX_ENUM(CloudSaveMigrationState, CanMigrate, CantCloudSaveNotFetched, CantCloudSaveConflict,
            CantCloudSaveFastForward, Other);

/// The local player, as an attempt to connect sees them.
class IConnectingPlayer {
public:
    using Registered = std::function<void(const std::string& userId)>;
    using Failed = std::function<void(ConnectFailReason)>;

    virtual ~IConnectingPlayer() = default;

    virtual std::string UserIdWithDashes() const = 0;
    virtual int PlayingSeconds() const = 0;
    /// Whether the player has progress from before the server knew them.
    virtual bool ShouldMigrate() const = 0;
    virtual CloudSaveMigrationState GetCloudSaveMigrationState() const = 0;

    virtual void CreatePlayerIfNotExists(Registered creationSucceed, Failed creationFailed) = 0;
    virtual void MigratePlayer(Registered migrationSucceed, Failed migrationFailed) = 0;
    /// Brings the local profile and the server's into line. The callback may be empty.
    virtual void SyncLocalProfile(const std::string& userId, std::function<void(bool success)> callback) = 0;
};

}  // namespace karvex::metagame
