#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/tracked.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::metagame {

/// Reports the life of the game-server connection: attempts, losses, failed routes and bans.
class MetagameAnalytics : public Tracked, public analytics::AnalyticsSender {
public:
    /// The one that counts this run's losses.
    static MetagameAnalytics& Instance();

    void ConnectionProcessStarted(int currentCount, int maxTriesCount);
    void ConnectionProcessSucceeded(int triesCount, const std::string& serverVersion);
    void ConnectionProcessFailed(int triesCount, const std::string& serverVersion, const std::string& reason);
    void ConnectionGaveUp(int triesCount);
    void ConnectionState(bool isConnectedWithMetagame);
    void SocketDisconnected(net::DisconnectReason reason, const std::optional<net::NetworkError>& error,
                            bool wasConnecting);
    void SocketDisconnectionStart(net::DisconnectionOrigin origin, net::PelornNetWorkState currentState);
    void CriticalRouteFailed(const std::string& route, const std::string& errorCode, const std::string& errorMessage);
    void RouteFailed(const std::string& route, const std::string& errorCode, const std::string& errorMessage);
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

    /// Logs the step's event, named after the step, with "processIsValid" first. Opens a new interaction when the step
    /// is the process's start.
    void LogStep(Step step, bool processIsValid, const analytics::Parameters& details = {});
    void DecisionOfMigrating(bool processIsValid, bool serverShouldMigrate, bool clientShouldMigrate);
};

}  // namespace karvex::metagame
