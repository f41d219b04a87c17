#pragma once

#include <functional>
#include <string>

#include "base/tracked.h"
#include "framework/net/socket/socket_handler.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

enum class AuthenticationResult {
    Success,
    FailedPlayerNotFound,
    FailedPlayerNotMigrated,
    FailedPlayerCheater,
    FailedAttemptingToMigrate,
    FailedOther,
};

/// What the server made of an attempt to authenticate.
struct AuthenticateInformation {
    AuthenticationResult Result = AuthenticationResult::FailedOther;
    std::string MetagameVersion;
    CheaterResponseData Ban;
    /// The server's configuration for this player; null after a failure.
    JsonValue RemoteConfigPayload;
};

/// Tells the server who the player is, straight on the socket.
class Authentication : public Tracked {
public:
    using Callback = std::function<void(const AuthenticateInformation&)>;

    explicit Authentication(net::ISocketHandler& socket) : _socket(socket) {}

    /// Raised with every answer, before the caller hears it.
    Signal<const AuthenticateInformation&> Authenticated;

    void Authenticate(const std::string& userId, int playingSeconds, Callback callback);
    static AuthenticationResult ParseRequestResult(const std::string& statusCode, const std::string& message);

private:
    net::ISocketHandler& _socket;
};

}  // namespace karvex::metagame
