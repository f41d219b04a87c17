#pragma once

#include <functional>
#include <string>

#include "base/enum.h"
#include "base/ref.h"
#include "base/tracked.h"
#include "game/metagame/profile/player_creator.h"

namespace karvex::metagame {

class LocalProfileBuilder;
class MetagamePlayerHolder;

KARVEX_ENUM(ConnectFailReason, Default, CloudSaveState, Cheater, AttemptingToMigrate);

/// The local player, as an attempt to connect sees them: whether the server should create or migrate them, and the
/// registration itself.
class MetagamePlayer : public Tracked {
public:
    using Registered = std::function<void(const std::string& userId)>;
    using Failed = std::function<void(ConnectFailReason)>;

    explicit MetagamePlayer(MetagamePlayerHolder& metagamePlayerHolder);
    virtual ~MetagamePlayer() = default;

    // The connection's tests put several players of their own in place of the application's, which has one user id
    // and one profile; so these can be overridden.
    virtual std::string UserIdWithDashes() const;
    /// The profile's whole playing time, the fraction dropped.
    virtual int PlayingSeconds() const;
    /// Whether the player has progress from before the server knew them.
    virtual bool ShouldMigrate() const;
    virtual void CreatePlayerIfNotExists(const Ref<LocalProfileBuilder>& localProfileBuilder,
                                         Registered creationSucceed, Failed creationFailed);
    virtual void MigratePlayer(const Ref<LocalProfileBuilder>& localProfileBuilder, Registered migrationSucceed,
                               Failed migrationFailed);

    /// The holder takes the ids, the name and the squad of the server's profile.
    void SetupNameAndIds(const PlayerProfile& playerProfile);
    void SetThatPlayerExistsOnMetagameOnline();

private:
    MetagamePlayerHolder& _metagamePlayerHolder;
    MetagamePlayerCreator _metagamePlayerCreator;
};

}  // namespace karvex::metagame
