// The live-ops services: the triggering service that evaluates the player's events, and the prize wheels.

#include "backend/routes.h"

namespace karvex::backend {
namespace {

WebAnswer Unauthorized() {
    return WebAnswer::Json(JsonValue::Object({{"error", "unauthorized"}}), 401);
}

/// The answer's body is not read; which actions follow is the game server's, pushed as "liveops.triggering.clientPush".
WebAnswer EvaluateEvent(const WebCall& call) {
    const std::string authorization = call.request.headers["authorization"].AsString();
    if (!authorization.starts_with("Basic ") || authorization.size() == 6) return Unauthorized();
    const JsonValue& body = call.request.body;
    if (!body.IsObject() || body["event_name"].AsString().empty() || body["player_id"].AsString().empty())
        throw Refusal("KVX-400", "not an event");
    return WebAnswer::Json(JsonValue::Object({{"trace_id", body["trace_id"]}}));
}

/// The grouped wheels under records "liveOpsWheels" / the player's id, or none.
WebAnswer GetWheels(const WebCall& call) {
    if (call.request.headers["authorization"].AsString().empty()) return Unauthorized();
    if (call.request.query["platform"].AsString() != "PLATFORM_ANDROID") throw Refusal("KVX-400", "unknown platform");
    const JsonValue wheels = call.world.records["liveOpsWheels"].ValueOr(call.matches[0]);
    return WebAnswer::Json(wheels.IsNull() ? JsonValue::Object({{"grouped_wheels", JsonValue::Array()}}) : wheels);
}

KARVEX_WEB_ROUTE("POST /api/v1/events", EvaluateEvent);
KARVEX_WEB_ROUTE("GET /api/v1/games/[0-9]+/player/([^/]+)/wheels", GetWheels);

}  // namespace
}  // namespace karvex::backend
