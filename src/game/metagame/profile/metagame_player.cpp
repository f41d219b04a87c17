#include "game/metagame/profile/metagame_player.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"

namespace karvex::metagame {

MetagamePlayer::MetagamePlayer(MetagamePlayerHolder& holder, core::IRoutineHelper& routineHelper)
    : _holder(holder), _routineHelper(&routineHelper) {}

void MetagamePlayer::Init(IMetagameCommunication& communication) {
    _communication = &communication;
    _localProfileSync.emplace(PlayerSyncHandler(communication), ItemSyncHandler(communication), *_routineHelper, *this,
                              _holder, communication);
}

std::string MetagamePlayer::UserIdWithDashes() const {
    return App::UserIdWithDashes();
}

int MetagamePlayer::PlayingSeconds() const {
    return static_cast<int>(App::User().TotalPlayingTime().TotalSeconds());
}

bool MetagamePlayer::ShouldMigrate() const {
    return !_holder.Player().isNewPlayer;
}

CloudSaveMigrationState MetagamePlayer::GetCloudSaveMigrationState() const {
    return _cloudSaveStateChecker.GetCloudSaveMigrationState();
}

void MetagamePlayer::CreatePlayerIfNotExists(Registered creationSucceed, Failed creationFailed) {
    _creator.CreateNewPlayer(LocalProfileBuilder::BuildLocalPlayerCreationProfile(),
                             Guard(this,
                                   [=, this](const PlayerIdentifiers& identifiers) {
                                       _holder.CreatePlayerIds(identifiers);
                                       creationSucceed(identifiers.userId);
                                   }),
                             Guard(this, [=] { creationFailed(ConnectFailReason::Default); }));
}

void MetagamePlayer::MigratePlayer(Registered migrationSucceed, Failed migrationFailed) {
    const std::string userId = UserIdWithDashes();
    const auto onAnswer = [=, this](const PlayerIdentifiers& identifiers, MigrationReturnType result) {
        if (result == MigrationReturnType::Cheater) return migrationFailed(ConnectFailReason::Cheater);
        if (result == MigrationReturnType::Fail) return migrationFailed(ConnectFailReason::Default);
        _holder.CreatePlayerIds(identifiers);
        migrationSucceed(identifiers.userId);
    };
    _creator.Migrate(userId, LocalProfileBuilder::BuildLocalPlayerProfile(), Guard(this, onAnswer));
}

void MetagamePlayer::SyncLocalProfile(const std::string& userId, std::function<void(bool)> callback) {
    if (!_localProfileSync) {
        if (callback) callback(false);
        return;
    }
    _localProfileSync->SyncLocalProfile(userId, std::move(callback));
}

void MetagamePlayer::SetupNameAndIds(const PlayerProfile& playerProfile) {
    _holder.PlayerSyncedCallback(playerProfile);
}

void MetagamePlayer::SetThatPlayerExistsOnMetagameOnline() {
    _holder.Player().playerExistsOnMetagameOnline = true;
}

}  // namespace karvex::metagame
