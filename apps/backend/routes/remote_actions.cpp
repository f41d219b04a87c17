// The live-ops rules service of the remote actions.

#include "backend/routes.h"
#include "backend/routes/credentials.h"
#include "base/bytes.h"

namespace karvex::backend {
namespace {

constexpr const char* Section = "VornRemoteActions";

/// The tokens that the game server hands out with its configuration: the section's own, and those that the groups of
/// its experiments lay over it.
std::vector<std::string> IssuedTokens(const World& world) {
    std::vector<std::string> tokens{world.backendConfig[Section]["apiToken"].AsString()};
    for (const auto& [name, experiment] : world.experiments.Members()) {
        for (const JsonValue& group : experiment["groups"].Items())
            tokens.push_back(group["sections"][Section]["apiToken"].AsString());
    }
    return tokens;
}

/// The client sends "Bearer " and Base64 of the token it was handed.
bool IsIssuedToken(const WebCall& call) {
    const std::optional<std::string> carried = AuthorizationOf(call.request, "Bearer");
    const std::optional<std::string> token = carried ? TryFromBase64(*carried) : std::nullopt;
    if (!token || token->empty()) return false;
    bool isIssued = false;
    for (const std::string& issued : IssuedTokens(call.world)) {
        if (!issued.empty() && SameSecret(*token, issued)) isIssued = true;
    }
    return isIssued;
}

/// The document under records "remoteActions" / "rules", or one without any trigger.
WebAnswer GetRules(const WebCall& call) {
    if (!IsIssuedToken(call)) return Unauthorized();
    const JsonValue rules = call.world.records["remoteActions"].ValueOr("rules");
    return WebAnswer::Json(rules.IsNull() ? JsonValue::Object({{"triggers", JsonValue::Array()}}) : rules);
}

KARVEX_WEB_ROUTE("GET /api/v1/bundles/([^/]*)/rules", GetRules);

}  // namespace
}  // namespace karvex::backend
