// The live-ops rules service of the remote actions.

#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// The token that the stand-in's game server hands out with its configuration, as the client sends it.
constexpr const char* Bearer = "Bearer ";

/// The document under records "remoteActions" / "rules", or one without any trigger.
WebAnswer GetRules(const WebCall& call) {
    const std::string authorization = call.request.headers["authorization"].AsString();
    if (!authorization.starts_with(Bearer) || authorization.size() == std::string_view(Bearer).size())
        return WebAnswer::Json(JsonValue::Object({{"error", "unauthorized"}}), 401);
    const JsonValue rules = call.world.records["remoteActions"].ValueOr("rules");
    return WebAnswer::Json(rules.IsNull() ? JsonValue::Object({{"triggers", JsonValue::Array()}}) : rules);
}

KARVEX_WEB_ROUTE("GET /api/v1/bundles/([^/]*)/rules", GetRules);

}  // namespace
}  // namespace karvex::backend
