// The account service's links between platform accounts and the users of login providers.

#include "backend/routes.h"

namespace karvex::backend {
namespace {

JsonValue ProvidersOf(const WebCall& call, const std::string& accountId) {
    JsonValue providers = JsonValue::Array();
    for (const auto& [name, users] : call.world.records["providerLinks"]) {
        for (const auto& [user, account] : users.Members()) {
            if (account.AsString() == accountId)
                providers.Append(JsonValue::Object({{"providerName", name}, {"providerUserId", user}}));
        }
    }
    return providers;
}

JsonValue Linked(const WebCall& call, const std::string& accountId) {
    return JsonValue::Object(
        {{"account", JsonValue::Object({{"id", accountId}})}, {"providers", ProvidersOf(call, accountId)}});
}

WebAnswer FindAccount(const WebCall& call) {
    const std::string user = call.request.query["providerUserId"].AsString();
    const JsonValue account = call.world.records["providerLinks"].ValueOr(call.matches[0])[user];
    if (account.IsNull()) throw Refusal("KVX-404", "no account for that user");
    return WebAnswer::Json(Linked(call, account.AsString()));
}

WebAnswer LinkAccount(const WebCall& call) {
    const JsonValue& body = call.request.body;
    const std::string account = body["accountId"].AsString();
    if (account.empty() || body["providerUserId"].AsString().empty()) throw Refusal("KVX-400", "not a link");
    JsonValue links = call.world.records["providerLinks"].ValueOr(call.matches[0]);
    if (!links.IsObject()) links = JsonValue::Object();
    call.world.records["providerLinks"][call.matches[0]] = links.Set(body["providerUserId"].AsString(), account);
    return WebAnswer::Json(Linked(call, account));
}

WebAnswer ListProviders(const WebCall& call) {
    return WebAnswer::Json(JsonValue::Object({{"providers", ProvidersOf(call, call.matches[0])}}));
}

KARVEX_WEB_ROUTE("GET /providers/([a-z]+)/accounts", FindAccount);
KARVEX_WEB_ROUTE("POST /providers/([a-z]+)/accounts", LinkAccount);
KARVEX_WEB_ROUTE("GET /accounts/([^/]+)/providers", ListProviders);

}  // namespace
}  // namespace karvex::backend
