// The live-ops services: the triggering service that evaluates the player's events, and the prize wheels.
//
// Each game that may call them is kept under records "liveOpsGames" / its game id in decimal, with the tokens it was
// given: {"triggeringToken": "...", "wheelToken": "..."}. A request whose token is not one of them is refused.

#include "backend/routes.h"
#include "backend/routes/credentials.h"
#include "base/bytes.h"

namespace karvex::backend {
namespace {

constexpr const char* Games = "liveOpsGames";

/// The triggering service's requests carry Base64 of the game's token by basic authentication, and not the game's
/// id, so the token may be that of any game kept.
bool IsTriggeringToken(const WebCall& call) {
    const std::optional<std::string> carried = AuthorizationOf(call.request, "Basic");
    const std::optional<std::string> token = carried ? TryFromBase64(*carried) : std::nullopt;
    if (!token || token->empty()) return false;
    bool isKnown = false;
    for (const auto& [gameId, game] : call.world.records[Games]) {
        const std::string kept = game["triggeringToken"].AsString();
        if (!kept.empty() && SameSecret(*token, kept)) isKnown = true;
    }
    return isKnown;
}

/// The wheel service's requests carry the game's token unchanged, and the game named in the path must be its.
bool IsWheelToken(const WebCall& call, const std::string& gameId) {
    const std::string token = call.request.headers["authorization"].AsString();
    const std::string kept = call.world.records[Games].ValueOr(gameId)["wheelToken"].AsString();
    return !token.empty() && !kept.empty() && SameSecret(token, kept);
}

/// The answer's body is not read; which actions follow is the game server's, pushed as "liveops.triggering.clientPush".
WebAnswer EvaluateEvent(const WebCall& call) {
    if (!IsTriggeringToken(call)) return Unauthorized();
    const JsonValue& body = call.request.body;
    if (!body.IsObject() || body["event_name"].AsString().empty() || body["player_id"].AsString().empty())
        throw Refusal("KVX-400", "not an event");
    return WebAnswer::Json(JsonValue::Object({{"trace_id", body["trace_id"]}}));
}

/// The grouped wheels under records "liveOpsWheels" / the player's id, or none.
WebAnswer GetWheels(const WebCall& call) {
    if (!IsWheelToken(call, call.matches[0])) return Unauthorized();
    if (call.request.query["platform"].AsString() != "PLATFORM_ANDROID") throw Refusal("KVX-400", "unknown platform");
    const JsonValue wheels = call.world.records["liveOpsWheels"].ValueOr(call.matches[1]);
    return WebAnswer::Json(wheels.IsNull() ? JsonValue::Object({{"grouped_wheels", JsonValue::Array()}}) : wheels);
}

KARVEX_WEB_ROUTE("POST /api/v1/events", EvaluateEvent);
KARVEX_WEB_ROUTE("GET /api/v1/games/([0-9]+)/player/([^/]+)/wheels", GetWheels);

}  // namespace
}  // namespace karvex::backend
