#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/net/socket/routes.h"
#include "framework/net/socket/socket_handler.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {

KARVEX_ENUM(AuthenticationResult, Success, FailedPlayerNotFound, FailedPlayerNotMigrated, FailedPlayerCheater,
            FailedAttemptingToMigrate, FailedOther);

/// What the server made of an attempt to authenticate.
struct AuthenticateInformation {
    AuthenticationResult Result = AuthenticationResult::FailedOther;
    std::string MetagameVersion;
    bool IsBanPermanent = false;
    DateTime BanExpirationDate;  // UTC
    std::string BanReason;
    /// The server's configuration for this player; null after a failure.
    JsonValue RemoteConfigPayload;
};

/// The device and game facts that the remote configuration's download sends, each the query parameter of the same name
/// or null when there is none, and the player's A/B tests, by name: their versions and their groups.
struct RemoteConfigSyncParams {
    std::optional<std::string> fresh_install;
    std::optional<std::string> bundle_id;
    std::optional<std::string> platform;
    std::optional<std::string> lib_v;
    std::optional<std::string> game_v;
    std::optional<std::string> os_v;
    std::optional<std::string> region;
    std::optional<std::string> language;
    std::optional<std::string> build_n;
    std::optional<std::string> activation_date;
    std::optional<std::string> device_type;
    std::optional<std::string> adid;
    std::optional<std::string> fiu;
    OrderedMap<std::string, int> abt;
    OrderedMap<std::string, std::string> abtg;

    /// As the remote configuration and the A/B tests stand now.
    static RemoteConfigSyncParams Current();
    void Describe(Fields& fields);
};

/// The body of the authenticate request.
struct AuthenticationPayload {
    std::string userId;  // with dashes
    /// The facts by which the server chooses this player's configuration.
    RemoteConfigSyncParams rcSyncParams;
    int playingTime = 0;         // whole seconds
    std::int64_t timestamp = 0;  // UTC milliseconds since the Unix epoch

    void Describe(Fields& fields);
};

struct AuthenticationResponse : BasePayloadResponse {
    std::string version;
    JsonValue remoteConfig;

    void Describe(Fields& fields);
};

/// Sends the authenticate request straight on the socket, outside the scheduler's queue, which stays blocked until
/// the connection is complete.
class AuthenticationSocketHandler {
public:
    using Callback = std::function<void(const AuthenticateInformation&)>;

    static constexpr const char* codePlayerDoesntExists = "KVX-AUTH-001";
    static constexpr const char* codePlayerNotMigrated = "KVX-AUTH-002";
    static constexpr const char* codePlayerCheater = "KVX-AUTH-003";
    static constexpr const char* codePlayerAttemptingToMigrate = "KVX-AUTH-004";
    static constexpr const char* RouteAuthenticate = "authenticate";
    static constexpr const char* msgAlreadyAuthenticated = "session already authenticated";

    explicit AuthenticationSocketHandler(net::ISocketHandler& socketHandler);

    /// The callback hears the answer or the error, read alike.
    void Authenticate(const AuthenticationPayload& payload, Callback callback);
    static AuthenticationResult ParseRequestResult(const std::string& statusCode, const std::string& message);

private:
    net::ISocketHandler& _socketHandler;
    net::RouteBuilder _routesBuilder;
};

/// Hears every answer to an authentication, before the connection attempt that asked for it.
class IAuthenticationListener {
public:
    virtual ~IAuthenticationListener() = default;
    virtual void Authenticated(const AuthenticateInformation& information) = 0;
};

class IAuthenticationListenerRegister {
public:
    virtual ~IAuthenticationListenerRegister() = default;
    /// The listener stays registered for the client's lifetime, and must outlive it.
    virtual void RegisterNewListener(IAuthenticationListener& listener) = 0;
};

/// Tells the server who the player is.
class Authentication : public Tracked, public IAuthenticationListenerRegister {
public:
    using Callback = AuthenticationSocketHandler::Callback;

    explicit Authentication(net::ISocketHandler& socket) : _authenticationSocketHandler(socket) {}

    /// Listeners hear each answer in the order they were registered; a listener registered twice hears it twice.
    void RegisterNewListener(IAuthenticationListener& listener) override {
        _authenticationListeners.push_back(&listener);
    }

    void Authenticate(const AuthenticationPayload& payload, Callback callback);

private:
    core::TagLogger _logger{"authentication"};
    AuthenticationSocketHandler _authenticationSocketHandler;
    std::vector<IAuthenticationListener*> _authenticationListeners;
};

}  // namespace karvex::metagame
