// The platform's account service, and its collectors of metrics and logs.

#include "backend/routes.h"
#include "base/bytes.h"
#include "base/guid.h"

namespace karvex::backend {
namespace {

/// Only a token's digest is kept, since the stand-in's file may lie among the game's own.
std::string DigestOf(const std::string& token) {
    return ToHex(Sha256(token));
}

/// Creating a known account again replaces its token, so that a wiped install can come back.
WebAnswer CreateAccount(const WebCall& call) {
    JsonValue account = call.request.body;
    if (!account.IsObject()) throw Refusal("KVX-400", "not an account");
    if (account["id"].AsString().empty()) account.Set("id", Guid::New().ToString());
    const std::string now = call.world.Now().ToIsoString();
    account.Set("createdAt", now).Set("updatedAt", now).Set("lastLogin", now);

    const std::string token = ToHex(RandomBytes(24));
    call.world.records["accountTokens"][account["id"].AsString()] = DigestOf(token);
    // The record without its token, for the providers' lookup to answer with.
    call.world.records["accounts"][account["id"].AsString()] = account;
    return WebAnswer::Json(JsonValue::Object({{"account", account.Set("securityToken", token)}}));
}

WebAnswer AuthenticateAccount(const WebCall& call) {
    const JsonValue& body = call.request.body;
    const JsonValue known = call.world.records["accountTokens"].ValueOr(body["accountId"].AsString());
    if (known.AsString() != DigestOf(body["securityToken"].AsString()))
        throw Refusal("KVX-401", "wrong account or token");
    JsonValue& record = call.world.records["accounts"][body["accountId"].AsString()];
    if (record.IsObject())
        record.Set("accountData", body["accountData"]).Set("lastLogin", call.world.Now().ToIsoString());
    return WebAnswer::Json(JsonValue::Object({{"accountId", body["accountId"]}}));
}

/// What was sent can be read from the log of requests.
WebAnswer Collect(const WebCall& call) {
    if (!call.request.body.IsObject()) throw Refusal("KVX-400", "not a JSON object");
    return WebAnswer::Json(JsonValue::Object());
}

KARVEX_WEB_ROUTE("POST /accounts", CreateAccount);
KARVEX_WEB_ROUTE("POST /accounts:authenticate", AuthenticateAccount);
KARVEX_WEB_ROUTE("POST /v1/(metrics|flush)", Collect);

}  // namespace
}  // namespace karvex::backend
