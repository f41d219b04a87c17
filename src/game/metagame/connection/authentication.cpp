/*
 * Authenticates the player over the socket and reduces every reply to one AuthenticateInformation.
 * The socket handler sends the payload and reads either an answer or an error record; both
 * readings use ParseRequestResult, so a status code means the same on either path. Authentication
 * then passes the result to its listeners and, after them, to the caller's callback.
 * RemoteConfigSyncParams collects the remote config's query parameters and the A/B tests in a form
 * that can be serialised.
 */
#include "game/metagame/connection/authentication.h"

#include <algorithm>
#include <cstdlib>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/time.h"
#include "framework/net/socket/json_adapter.h"
#include "framework/net/socket/routes.h"
#include "framework/remoteconfig/ab_test.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::metagame {

RemoteConfigSyncParams RemoteConfigSyncParams::Current() {
    const net::NameValueCollection query = remoteconfig::RemoteConfig::GetQueryParameters();
    // A parameter missing from the query stays nullopt, which keeps it distinct from one that is
    // present but empty. Several values under one name are joined, so "a" and "b" become "a,b".
    const auto parameter = [&](const char* name) -> std::optional<std::string> {
        const auto* values = query.Find(name);
        return values ? std::optional(Join(*values, ",")) : std::nullopt;
    };
    // C++ requires designated initialisers to follow the order of declaration, so a new field
    // needs the same position here as in the struct.
    RemoteConfigSyncParams parameters{
        .fresh_install = parameter("fresh_install"),
        .bundle_id = parameter("bundle_id"),
        .platform = parameter("platform"),
        .lib_v = parameter("lib_v"),
        .game_v = parameter("game_v"),
        .os_v = parameter("os_v"),
        .region = parameter("region"),
        .language = parameter("language"),
        .build_n = parameter("build_n"),
        .activation_date = parameter("activation_date"),
        .device_type = parameter("device_type"),
        .adid = parameter("adid"),
        .fiu = parameter("fiu"),
    };
    // Both maps are keyed by the test's name, one holding its version and the other its group. If
    // a name came twice, the later test would replace the earlier in both.
    for (const remoteconfig::Test& test : remoteconfig::ABTest::GetTests()) {
        parameters.abt[test.name] = test.version;
        parameters.abtg[test.name] = test.group;
    }
    return parameters;
}

void RemoteConfigSyncParams::Describe(Fields& fields) {
    fields("fresh_install", fresh_install);
    fields("bundle_id", bundle_id);
    fields("platform", platform);
    fields("lib_v", lib_v);
    fields("game_v", game_v);
    fields("os_v", os_v);
    fields("region", region);
    fields("language", language);
    fields("build_n", build_n);
    fields("activation_date", activation_date);
    fields("device_type", device_type);
    fields("adid", adid);
    fields("fiu", fiu);
    fields("abt", abt);
    fields("abtg", abtg);
}

namespace {

// An answer may itself carry a failure code, so arriving here does not yet mean success. The ban
// fields are left at their defaults, as only ReadError fills them.
AuthenticateInformation ReadAnswer(const JsonValue& json) {
    const auto answer = net::JsonObjectInterfaceAdapter::ToClass<AuthenticationResponse>(json);
    return {
        .Result = AuthenticationSocketHandler::ParseRequestResult(answer.code, answer.msg),
        .MetagameVersion = answer.version,
        .RemoteConfigPayload = answer.remoteConfig,
    };
}

/// A value out of the calendar's range is taken as the nearest end of it, so that a bad record cannot stop the reading.
DateTime ReadBanEnd(const std::string& unixSeconds) {
    // Declared long long because std::clamp needs all its arguments to be of one type. Text that
    // does not start with a number is read by strtoll as 0 and so gives the start of the Unix
    // epoch; a number too large for the type saturates and ends up at the latest date.
    const long long latest = DateTime::MaxValue().ToUnixSeconds();
    return DateTime::FromUnixSeconds(std::clamp(std::strtoll(unixSeconds.c_str(), nullptr, 10), 0LL, latest));
}

// The result depends on the code and message alone, and metadata only adds details. Without a
// version from the server, MetagameVersion holds a marker that tells an error with no metadata
// from one whose metadata lacks the version.
AuthenticateInformation ReadError(const net::PelornError& error) {
    // The socket always hands over an error record, so there is no answer without one to read.
    AuthenticateInformation information{AuthenticationSocketHandler::ParseRequestResult(error.Code, error.Msg),
                                        "metadata_null"};
    if (!error.Metadata) return information;

    information.MetagameVersion = "metadata_missing_version";
    // Keys may come in any order, and unknown ones are skipped. A permanent ban needs the word
    // "true" in any case; a value such as "1" reads as false.
    for (const auto& [key, value] : *error.Metadata) {
        if (key == "serverVersion") information.MetagameVersion = value;
        if (key == "banned_until") information.BanExpirationDate = ReadBanEnd(value);
        if (key == "permanent_ban") information.IsBanPermanent = EqualsIgnoreCase(value, "true");
        if (key == "ban_reason") information.BanReason = value;
    }
    return information;
}

}  // namespace

void AuthenticationPayload::Describe(Fields& fields) {
    fields("userId", userId);
    fields("rcSyncParams", rcSyncParams);
    fields("playingTime", playingTime);
    fields("timestamp", timestamp);
}

void AuthenticationResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("version", version);
    fields("remoteConfig", remoteConfig);
}

AuthenticationSocketHandler::AuthenticationSocketHandler(net::ISocketHandler& socketHandler)
    : _socketHandler(socketHandler), _routesBuilder(ServerNames::Metagame, "playerHandler") {}

// Both replies end in the same callback with the same type, so the caller tells success from
// failure by Result alone. The callback is copied into each lambda because the reply can outlive
// this call, and it may be empty.
void AuthenticationSocketHandler::Authenticate(const AuthenticationPayload& payload, Callback callback) {
    _socketHandler.SendRequest(
        _routesBuilder.RouteForAction(RouteAuthenticate), net::JsonObjectInterfaceAdapter::FromClass(payload),
        [callback](const JsonValue& answer) {
            if (callback) callback(ReadAnswer(answer));
        },
        [callback](const net::PelornError& error) {
            if (callback) callback(ReadError(error));
        });
}

void Authentication::Authenticate(const AuthenticationPayload& payload, Callback callback) {
    _authenticationSocketHandler.Authenticate(
        payload, Guard(this, [this, callback](const AuthenticateInformation& information) {
            _logger.LogDebug("Authentication answered {result}", EnumName(information.Result));
            // A listener that registers another while it hears the answer leaves this round's list as it was.
            const auto listeners = _authenticationListeners;
            // Listeners hear failures as well as successes, and hear them before the callback, so
            // whatever they update is already in place when the caller goes on.
            for (IAuthenticationListener* listener : listeners) listener->Authenticated(information);
            if (callback) callback(information);
        }));
}

AuthenticationResult AuthenticationSocketHandler::ParseRequestResult(const std::string& statusCode,
                                                                     const std::string& message) {
    using net::KarvexStatusCodes;
    // A bad request whose message says that the player is already authenticated counts as success,
    // since the wanted state holds; any letter case matches. A bad request with another message
    // does not qualify here. Such a success can come through ReadError, and then MetagameVersion
    // may be one of its markers.
    const bool isRepeat =
        statusCode == KarvexStatusCodes::CodeBadRequest && ContainsIgnoreCase(message, msgAlreadyAuthenticated);
    if (KarvexStatusCodes::IsSuccess(statusCode) || isRepeat) return AuthenticationResult::Success;
    if (statusCode == codePlayerDoesntExists) return AuthenticationResult::FailedPlayerNotFound;
    if (statusCode == codePlayerNotMigrated) return AuthenticationResult::FailedPlayerNotMigrated;
    if (statusCode == codePlayerCheater) return AuthenticationResult::FailedPlayerCheater;
    if (statusCode == codePlayerAttemptingToMigrate) return AuthenticationResult::FailedAttemptingToMigrate;
    // Codes not matched above end here, so a new one from the server reads as a general failure
    // until it gets its own line.
    return AuthenticationResult::FailedOther;
}

}  // namespace karvex::metagame
