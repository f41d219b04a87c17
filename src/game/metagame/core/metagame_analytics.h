#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/tracked.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::metagame {

/// Reports the life of the game-server connection: attempts, losses, failed routes and bans. The one that counts this
/// run's losses is the analytics facade's (`analytics::Analytics::MetagameAnalytics`). Tracked only because the
/// sockets' disconnection events name it as the owner of its subscriptions to them, which a signal asks of its owners.
class MetagameAnalytics : public Tracked, public analytics::AnalyticsSender {
public:
    /// The reachability is the caller's text, normally the device's reachability name.
    void ConnectionProcessStarted(const std::string& internetReachability, int currentCount, int maxTriesCount);
    void ConnectionProcessSucceeded(const std::string& internetReachability, int triesCount,
                                    const std::string& serverVersion);
    void ConnectionProcessFailed(const std::string& internetReachability, int triesCount,
                                 const std::string& serverVersion, const std::string& reason);
    void ConnectionGaveUp(int triesCount);
    void SocketDisconnected(net::DisconnectReason reason, const std::optional<net::NetworkError>& error,
                            bool wasConnecting);
    void SocketDisconnectionStart(net::DisconnectionOrigin origin, net::PelornNetWorkState currentState);
    void CriticalRouteFailed(const std::string& route, const std::string& errorCode, const std::string& errorMessage);
    void RouteFailed(const std::string& route, const std::string& errorCode, const std::string& errorMessage);
    void ConnectionState(const std::string& internetReachability, bool isConnectedWithMetagame);
    void WeaponPurchaseFailed(const std::string& weaponName, const std::string& currency, bool weaponSalesAreSynced);
    void CheaterDetected(bool isBanPermanent);

private:
    int _sessionSocketsDisconnectionCount = 0;
};

/// Reports the steps of one attempt to connect, as one interaction.
class MetagameConnectionProcessAnalytics : public analytics::AnalyticsSender {
public:
    KARVEX_ENUM(Step, ProcessStarted, SocketConnectionSucceeded, SocketConnectionFailed, AuthenticationSucceeded,
                AuthenticationFailed, DecisionOfMigrating, PlayerCreationSucceeded, PlayerCreationFailed,
                PlayerMigrationSucceeded, CantMigratePlayerDueToCloudSaveState, PlayerMigrationFailed,
                ProfileSyncSucceeded, ProfileSyncFailed, ProcessInvalidated);

    static constexpr const char* keyProcessIsValid = "processIsValid";
    static constexpr const char* keyFailReason = "failReason";
    static constexpr const char* keyCloudSaveState = "cloudSaveState";
    static constexpr const char* keyServerDecision = "serverDecision";
    static constexpr const char* keyClientDecision = "clientDecision";
    static constexpr const char* migrateString = "migrate";
    static constexpr const char* createString = "create";

    /// Each step logs its event, named after it, with "processIsValid" first; the start opens a new interaction.
    void ProcessStarted(bool processIsValid);
    void SocketConnectionSucceeded(bool processIsValid) { LogStep(Step::SocketConnectionSucceeded, processIsValid); }
    void SocketConnectionFailed(bool processIsValid) { LogStep(Step::SocketConnectionFailed, processIsValid); }
    void AuthenticationSucceeded(bool processIsValid) { LogStep(Step::AuthenticationSucceeded, processIsValid); }
    void AuthenticationFailed(bool processIsValid) { LogStep(Step::AuthenticationFailed, processIsValid); }
    void PlayerCreationSucceeded(bool processIsValid) { LogStep(Step::PlayerCreationSucceeded, processIsValid); }
    void PlayerCreationFailed(bool processIsValid, const analytics::Value& failReason) {
        LogStep(Step::PlayerCreationFailed, processIsValid, {{keyFailReason, failReason}});
    }
    void PlayerMigrationSucceeded(bool processIsValid) { LogStep(Step::PlayerMigrationSucceeded, processIsValid); }
    void CantMigratePlayerDueToCloudSaveState(bool processIsValid, const analytics::Value& cloudSaveState) {
        LogStep(Step::CantMigratePlayerDueToCloudSaveState, processIsValid, {{keyCloudSaveState, cloudSaveState}});
    }
    void PlayerMigrationFailed(bool processIsValid, const analytics::Value& failReason) {
        LogStep(Step::PlayerMigrationFailed, processIsValid, {{keyFailReason, failReason}});
    }
    void ProfileSyncSucceeded(bool processIsValid) { LogStep(Step::ProfileSyncSucceeded, processIsValid); }
    void ProfileSyncFailed(bool processIsValid) { LogStep(Step::ProfileSyncFailed, processIsValid); }
    void ProcessInvalidated(bool processIsValid) { LogStep(Step::ProcessInvalidated, processIsValid); }
    void DecisionOfMigrating(bool processIsValid, bool serverShouldMigrate, bool clientShouldMigrate);

private:
    void LogStep(Step step, bool processIsValid, const analytics::Parameters& details = {});
};

}  // namespace karvex::metagame
