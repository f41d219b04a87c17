#include "game/metagame/connection/authentication.h"

#include <algorithm>
#include <cstdlib>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/time.h"
#include "framework/net/socket/routes.h"
#include "framework/remoteconfig/ab_test.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::metagame {
namespace {

constexpr net::RouteBuilder Routes(ServerNames::Metagame, "playerHandler");

/// The facts by which the server chooses this player's configuration.
JsonValue RemoteConfigSyncParams() {
    const net::NameValueCollection query = remoteconfig::RemoteConfig::GetQueryParameters();
    JsonValue parameters;
    for (const char* name : {"fresh_install", "bundle_id", "platform", "lib_v", "game_v", "os_v", "region", "language",
                             "build_n", "activation_date", "device_type", "adid", "fiu"}) {
        const auto* values = query.Find(name);
        parameters.Set(name, values ? JsonValue(Join(*values, ",")) : JsonValue());
    }
    JsonValue versions = JsonValue::Object();
    JsonValue groups = JsonValue::Object();
    for (const remoteconfig::Test& test : remoteconfig::ABTest::GetTests()) {
        versions.Set(test.name, test.version);
        groups.Set(test.name, test.group);
    }
    return parameters.Set("abt", versions).Set("abtg", groups);
}

AuthenticateInformation ReadAnswer(const JsonValue& answer) {
    return {
        .Result = Authentication::ParseRequestResult(answer["code"].AsString(), answer["msg"].AsString()),
        .MetagameVersion = answer["version"].AsString(),
        .RemoteConfigPayload = answer["remoteConfig"],
    };
}

DateTime ReadBanEnd(const std::string& unixSeconds) {
    const long long latest = DateTime::MaxValue().ToUnixSeconds();
    return DateTime::FromUnixSeconds(std::clamp(std::strtoll(unixSeconds.c_str(), nullptr, 10), 0LL, latest));
}

AuthenticateInformation ReadError(const net::PelornError& error) {
    AuthenticateInformation information{Authentication::ParseRequestResult(error.Code, error.Msg), "metadata_null"};
    if (!error.Metadata) return information;

    information.MetagameVersion = "metadata_missing_version";
    for (const auto& [key, value] : *error.Metadata) {
        if (key == "serverVersion") information.MetagameVersion = value;
        if (key == "banned_until") information.Ban.BanExpirationDate = ReadBanEnd(value);
        if (key == "permanent_ban") information.Ban.IsBanPermanent = EqualsIgnoreCase(value, "true");
        if (key == "ban_reason") information.Ban.BanReason = value;
    }
    return information;
}

}  // namespace

void Authentication::Authenticate(const std::string& userId, int playingSeconds, Callback callback) {
    const JsonValue payload = JsonValue::Object({
        {"userId", userId},
        {"rcSyncParams", RemoteConfigSyncParams()},
        {"playingTime", playingSeconds},
        {"timestamp", DateTime(Time::UtcTicks(), DateTimeKind::Utc).ToUnixMilliseconds()},
    });
    const auto report = Guard(this, [this, callback](const AuthenticateInformation& information) {
        Authenticated(information);
        callback(information);
    });
    _socket.SendRequest(
        Routes.RouteForAction("authenticate"), payload,
        [report](const JsonValue& answer) { report(ReadAnswer(answer)); },
        [report](const net::PelornError& error) { report(ReadError(error)); });
}

AuthenticationResult Authentication::ParseRequestResult(const std::string& statusCode, const std::string& message) {
    using net::KarvexStatusCodes;
    const bool isRepeat =
        statusCode == KarvexStatusCodes::CodeBadRequest && ContainsIgnoreCase(message, "session already authenticated");
    if (KarvexStatusCodes::IsSuccess(statusCode) || isRepeat) return AuthenticationResult::Success;
    if (statusCode == "KVX-AUTH-001") return AuthenticationResult::FailedPlayerNotFound;
    if (statusCode == "KVX-AUTH-002") return AuthenticationResult::FailedPlayerNotMigrated;
    if (statusCode == "KVX-AUTH-003") return AuthenticationResult::FailedPlayerCheater;
    if (statusCode == "KVX-AUTH-004") return AuthenticationResult::FailedAttemptingToMigrate;
    return AuthenticationResult::FailedOther;
}

}  // namespace karvex::metagame
