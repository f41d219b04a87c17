/*
 * Carries one connection attempt from the socket to a synced profile as a chain of callbacks, each
 * step starting the next when its answer arrives. The first authentication leads to the profile
 * sync, to a failure, or to creating or migrating the player, after which a second authentication
 * must succeed. Failures leave through Fail and success through OnProfileSynced. _processInfo
 * gathers what both outcomes hand to the client, and _isValid, once cleared, stays cleared.
 */
#include "game/metagame/connection/connection_process.h"

#include "engine/scene/time.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/local_profile_sync.h"

namespace karvex::metagame {
namespace {

using Process = MetagameConnectionProcess;
using Analytics = MetagameConnectionProcessAnalytics;

}  // namespace

// Nothing may start in here: Then calls shared_from_this, which throws until a shared_ptr owns the
// process. StartProcess is a separate call for that reason.
MetagameConnectionProcess::MetagameConnectionProcess(MetagameSocketConnector& metagameSocketConnector,
                                                     MetagamePlayer& metagamePlayer, Authentication& authentication,
                                                     const Ref<LocalProfileBuilder>& localProfileBuilder,
                                                     LocalProfileSync& localProfileSync,
                                                     MetagameCloudSaveStateChecker& cloudSaveStateChecker,
                                                     Succeeded connectionSuccess, Failed connectionFailed)
    : _metagameSocketConnector(&metagameSocketConnector),
      _metagamePlayer(&metagamePlayer),
      _authentication(&authentication),
      _localProfileBuilder(localProfileBuilder),
      _localProfileSync(&localProfileSync),
      _cloudSaveStateChecker(&cloudSaveStateChecker),
      _connectionSuccess(std::move(connectionSuccess)),
      _connectionFailed(std::move(connectionFailed)) {}

void MetagameConnectionProcess::StartProcess() {
    // A failure before the first answer thus reports the version "uninitialized" and no ban.
    _processInfo = {};
    _isProcessing = true;
    _analytics.ProcessStarted(_isValid);
    _metagameSocketConnector->ConnectSocket(Then(&Process::OnSocketConnected),
                                            Then(&Process::OnSocketConnectionFailed));
}

// Makes IsProcessing false at once, even with a callback still pending, so that the client's
// Connect can begin a replacement without waiting for this attempt to end.
void MetagameConnectionProcess::Invalidate() {
    _isValid = false;
    _analytics.ProcessInvalidated(_isValid);
}

// Built anew for each authentication, so a second request carries its own time stamp and playing
// time.
AuthenticationPayload MetagameConnectionProcess::BuildAuthenticationPayload(const std::string& userId) const {
    return {
        .userId = userId,
        .rcSyncParams = RemoteConfigSyncParams::Current(),
        .playingTime = _metagamePlayer->PlayingSeconds(),
        .timestamp = DateTime(Time::UtcTicks(), DateTimeKind::Utc).ToUnixMilliseconds(),
    };
}

void MetagameConnectionProcess::OnSocketConnectionFailed() {
    _analytics.SocketConnectionFailed(_isValid);
    Fail(ConnectFailReason::Default);
}

void MetagameConnectionProcess::OnSocketConnected() {
    // Ends without calling either callback: the client invalidated the process on hearing of the
    // loss, and plans the next attempt itself.
    if (!_isValid) return;
    _analytics.SocketConnectionSucceeded(_isValid);
    const std::string userId = _metagamePlayer->UserIdWithDashes();
    _authentication->Authenticate(BuildAuthenticationPayload(userId), Then(&Process::OnFirstAnswer, userId));
}

void MetagameConnectionProcess::OnFirstAnswer(const std::string& userId, const AuthenticateInformation& answer) {
    // The ban details come from this answer alone; OnFinalAnswer replaces only the version.
    _processInfo = {answer.MetagameVersion, answer.IsBanPermanent, answer.BanExpirationDate, answer.BanReason};
    switch (answer.Result) {
        case AuthenticationResult::FailedPlayerNotFound:
        case AuthenticationResult::FailedPlayerNotMigrated:
            return RegisterPlayer(answer.Result == AuthenticationResult::FailedPlayerNotMigrated);
        // These two keep their own reasons because the client announces them and does not retry,
        // whereas it retries after Default.
        case AuthenticationResult::FailedPlayerCheater: return Fail(ConnectFailReason::Cheater);
        case AuthenticationResult::FailedAttemptingToMigrate: return Fail(ConnectFailReason::AttemptingToMigrate);
        // A success or a plain failure takes the road of the second answer: the version that it copies is the one
        // just copied, and the rest is alike.
        case AuthenticationResult::Success:
        case AuthenticationResult::FailedOther: return OnFinalAnswer(userId, answer);
    }
}

/// The client's own view decides between creating and migrating; the server's is only reported.
void MetagameConnectionProcess::RegisterPlayer(bool serverShouldMigrate) {
    // For example, if the server answers "not found" but the client sees progress to migrate,
    // serverShouldMigrate is false, shouldMigrate is true, and the player is migrated.
    const bool shouldMigrate = _metagamePlayer->ShouldMigrate();
    _analytics.DecisionOfMigrating(_isValid, serverShouldMigrate, shouldMigrate);
    if (!shouldMigrate) {
        // The analytics method is bound as the first argument, so creation and migration share the
        // same two handlers and differ only in what they report.
        return _metagamePlayer->CreatePlayerIfNotExists(
            _localProfileBuilder, Then(&Process::OnRegistered, &Analytics::PlayerCreationSucceeded),
            Then(&Process::OnRegistrationFailed, &Analytics::PlayerCreationFailed));
    }
    // Checked before any migration is requested. The client treats this failure like Default and
    // tries again, by when the state may have changed.
    if (const auto state = _cloudSaveStateChecker->GetCloudSaveMigrationState();
        state != CloudSaveMigrationState::CanMigrate) {
        _analytics.CantMigratePlayerDueToCloudSaveState(_isValid, state);
        return Fail(ConnectFailReason::CloudSaveState);
    }
    _metagamePlayer->MigratePlayer(_localProfileBuilder,
                                   Then(&Process::OnRegistered, &Analytics::PlayerMigrationSucceeded),
                                   Then(&Process::OnRegistrationFailed, &Analytics::PlayerMigrationFailed));
}

// Authenticates again with the id that the registration handed back, not the one read when the
// socket connected.
void MetagameConnectionProcess::OnRegistered(RegisteredStep step, const std::string& userId) {
    (_analytics.*step)(_isValid);
    if (_isValid)
        _authentication->Authenticate(BuildAuthenticationPayload(userId), Then(&Process::OnFinalAnswer, userId));
}

void MetagameConnectionProcess::OnRegistrationFailed(FailedStep step, ConnectFailReason reason) {
    (_analytics.*step)(_isValid, reason);
    // The reason passes through unchanged, so the registration can itself bring about a failure
    // that the client does not retry.
    Fail(reason);
}

// Reached straight from the first answer or after a registration. A second "not found" ends here
// as a Default failure, so one attempt registers the player at most once.
void MetagameConnectionProcess::OnFinalAnswer(const std::string& userId, const AuthenticateInformation& answer) {
    _processInfo.MetagameServerVersion = answer.MetagameVersion;
    if (answer.Result != AuthenticationResult::Success) {
        _analytics.AuthenticationFailed(_isValid);
        return Fail(ConnectFailReason::Default);
    }
    _analytics.AuthenticationSucceeded(_isValid);
    if (_isValid) _localProfileSync->SyncLocalProfile(userId, Then(&Process::OnProfileSynced));
}

void MetagameConnectionProcess::OnProfileSynced(bool success) {
    if (success) {
        _analytics.ProfileSyncSucceeded(_isValid);
    } else {
        _analytics.ProfileSyncFailed(_isValid);
    }
    if (!success) return Fail(ConnectFailReason::Default);
    _isProcessing = false;
    // A sync that ends after the socket was lost must not put the client online: the attempt that replaced this one
    // may be under way on a socket that has yet to authenticate.
    if (_isValid) _connectionSuccess(_processInfo);
}

// The flag is cleared before the callback because the client may call Connect from inside it, and
// Connect does nothing while a process is processing. The client may also replace this process
// there; the running callback's shared_ptr keeps it alive until the call returns.
void MetagameConnectionProcess::Fail(ConnectFailReason reason) {
    _isProcessing = false;
    _connectionFailed(reason, _processInfo);
}

}  // namespace karvex::metagame
