#include "game/metagame/profile/metagame_player.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/profile.h"

namespace karvex::metagame {

MetagamePlayer::MetagamePlayer(MetagamePlayerHolder& holder, Component& routineHost)
    : _holder(holder), _routineHost(&routineHost) {}

void MetagamePlayer::Init(IMetagameCommunication& communication) {
    _communication = &communication;
    _localProfileSync.emplace(PlayerSyncHandler(communication), ItemSyncHandler(communication), *_routineHost, *this,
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
    const auto onAnswer = [=, this](const PlayerIdentifiers& identifiers, MigrationReturnType result) {
        if (result != MigrationReturnType::Success) return creationFailed(ConnectFailReason::Default);
        _holder.CreatePlayerIds(identifiers);
        creationSucceed(identifiers.userId);
    };
    _creator.CreateNewPlayer(LocalProfileBuilder::BuildLocalPlayerCreationProfile(), Guard(this, onAnswer));
}

void MetagamePlayer::MigratePlayer(Registered migrationSucceed, Failed migrationFailed) {
    MigrationRequest request{UserIdWithDashes(), LocalProfileBuilder::BuildLocalPlayerProfile(), PlayingSeconds()};
    // A device that has never written a cloud save has no metadata of its own: both keys then say "none".
    if (!App::CloudSave().IsFreshInstall()) {
        const profile::CloudSaveProfileMetadata& cloud = App::CloudSave().LocalMetadata();
        request.cloudSaveSequenceNumber = std::to_string(cloud.Version);
        request.cloudSaveDeviceId = cloud.Head;
    }
    const auto onAnswer = [=, this](const PlayerIdentifiers& identifiers, MigrationReturnType result) {
        if (result == MigrationReturnType::Cheater) return migrationFailed(ConnectFailReason::Cheater);
        if (result == MigrationReturnType::Fail) return migrationFailed(ConnectFailReason::Default);
        _holder.CreatePlayerIds(identifiers);
        migrationSucceed(identifiers.userId);
    };
    _creator.Migrate(request, Guard(this, onAnswer));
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
