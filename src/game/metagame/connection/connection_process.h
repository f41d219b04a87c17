#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "game/metagame/connection/authentication.h"
#include "game/metagame/connection/socket_connector.h"
#include "game/metagame/core/metagame_analytics.h"
#include "game/metagame/profile/cloud_save_state_checker.h"
#include "game/metagame/profile/metagame_player.h"

namespace karvex::metagame {

class LocalProfileBuilder;
class LocalProfileSync;

struct ConnectionProcessInformation {
    std::string MetagameServerVersion = "uninitialized";
    bool IsBanPermanent = false;
    DateTime BanExpirationDate;  // UTC
    std::string BanReason;
};

/// One attempt to go online: connect the socket, authenticate, register the player if the server does not know them,
/// and sync the profile. It lives until its last answer has come, and never retries.
class MetagameConnectionProcess : public std::enable_shared_from_this<MetagameConnectionProcess> {
public:
    using Succeeded = std::function<void(const ConnectionProcessInformation&)>;
    using Failed = std::function<void(ConnectFailReason, const ConnectionProcessInformation&)>;

    MetagameConnectionProcess(MetagameSocketConnector& metagameSocketConnector, MetagamePlayer& metagamePlayer,
                              Authentication& authentication, const Ref<LocalProfileBuilder>& localProfileBuilder,
                              LocalProfileSync& localProfileSync, MetagameCloudSaveStateChecker& cloudSaveStateChecker,
                              Succeeded connectionSuccess, Failed connectionFailed);

    void StartProcess();
    /// For when the socket is lost: no further step starts and success is never reported, though a failure still is.
    void Invalidate();
    bool IsProcessing() const { return _isProcessing && _isValid; }

private:
    using RegisteredStep = void (MetagameConnectionProcessAnalytics::*)(bool processIsValid);
    using FailedStep = void (MetagameConnectionProcessAnalytics::*)(bool processIsValid,
                                                                    const analytics::Value& failReason);

    /// A callback that keeps the process alive.
    template <class Method, class... Bound>
    auto Then(Method method, Bound... bound) {
        return std::bind_front(method, shared_from_this(), std::move(bound)...);
    }

    void OnSocketConnected();
    void OnSocketConnectionFailed();
    AuthenticationPayload BuildAuthenticationPayload(const std::string& userId) const;
    void OnFirstAnswer(const std::string& userId, const AuthenticateInformation& answer);
    void RegisterPlayer(bool serverShouldMigrate);
    void OnRegistered(RegisteredStep step, const std::string& userId);
    void OnRegistrationFailed(FailedStep step, ConnectFailReason reason);
    void OnFinalAnswer(const std::string& userId, const AuthenticateInformation& answer);
    void OnProfileSynced(bool success);
    void Fail(ConnectFailReason reason);

    Ref<MetagameSocketConnector> _metagameSocketConnector;
    Ref<MetagamePlayer> _metagamePlayer;
    Ref<Authentication> _authentication;
    Ref<LocalProfileBuilder> _localProfileBuilder;
    MetagameConnectionProcessAnalytics _analytics;
    Ref<LocalProfileSync> _localProfileSync;
    Ref<MetagameCloudSaveStateChecker> _cloudSaveStateChecker;
    Succeeded _connectionSuccess;
    Failed _connectionFailed;
    bool _isValid = true;
    bool _isProcessing = false;
    ConnectionProcessInformation _processInfo;
};

}  // namespace karvex::metagame
