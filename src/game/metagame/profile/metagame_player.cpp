/*
 * Registers the local player with the server and records the result in the holder it was given.
 * Creation and migration follow one path: the builder describes the local profile, the creator
 * sends it, and on success the identifiers go into the holder before the caller's callback runs. A
 * failure reaches the caller as a ConnectFailReason.
 */
#include "game/metagame/profile/metagame_player.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"

namespace karvex::metagame {

MetagamePlayer::MetagamePlayer(MetagamePlayerHolder& metagamePlayerHolder)
    : _metagamePlayerHolder(metagamePlayerHolder) {}

std::string MetagamePlayer::UserIdWithDashes() const {
    return App::UserIdWithDashes();
}

// Migration does not read the time through here: the creator takes it from the application itself,
// so an override leaves the request's playTime unchanged.
int MetagamePlayer::PlayingSeconds() const {
    return static_cast<int>(App::User().TotalPlayingTime().TotalSeconds());
}

bool MetagamePlayer::ShouldMigrate() const {
    return !_metagamePlayerHolder.Player().isNewPlayer;
}

void MetagamePlayer::CreatePlayerIfNotExists(const Ref<LocalProfileBuilder>& localProfileBuilder,
                                             Registered creationSucceed, Failed creationFailed) {
    // Neither callback is checked for being empty, so both must be set. The creator gives no cause
    // here, hence Default even for a cheater answer.
    _metagamePlayerCreator.CreateNewPlayer(localProfileBuilder->BuildLocalPlayerCreationProfile(),
                                           Guard(this,
                                                 [=, this](const PlayerIdentifiers& identifiers) {
                                                     _metagamePlayerHolder.CreatePlayerIds(identifiers);
                                                     creationSucceed(identifiers.userId);
                                                 }),
                                           Guard(this, [=] { creationFailed(ConnectFailReason::Default); }));
}

void MetagamePlayer::MigratePlayer(const Ref<LocalProfileBuilder>& localProfileBuilder, Registered migrationSucceed,
                                   Failed migrationFailed) {
    const std::string userId = UserIdWithDashes();
    const auto onAnswer = [=, this](const PlayerIdentifiers& identifiers, MigrationReturnType result) {
        // The creator passes identifiers with failures too, so both failures return before the
        // holder can take them.
        if (result == MigrationReturnType::Cheater) return migrationFailed(ConnectFailReason::Cheater);
        if (result == MigrationReturnType::Fail) return migrationFailed(ConnectFailReason::Default);
        _metagamePlayerHolder.CreatePlayerIds(identifiers);
        migrationSucceed(identifiers.userId);
    };
    _metagamePlayerCreator.Migrate(userId, localProfileBuilder->BuildLocalPlayerProfile(), Guard(this, onAnswer));
}

void MetagamePlayer::SetupNameAndIds(const PlayerProfile& playerProfile) {
    _metagamePlayerHolder.PlayerSyncedCallback(playerProfile);
}

// The sync calls this after SetupNameAndIds, once the fetched profile has a user id.
void MetagamePlayer::SetThatPlayerExistsOnMetagameOnline() {
    _metagamePlayerHolder.Player().playerExistsOnMetagameOnline = true;
}

}  // namespace karvex::metagame
