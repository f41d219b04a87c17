// The account service's links between platform accounts and the users of login providers.

#include "backend/routes.h"
#include "base/bytes.h"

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

/// Only a token's digest is kept, as by the account service's own routes.
std::string DigestOf(const std::string& token) {
    return ToHex(Sha256(token));
}

/// The account's record as the account service keeps it, without its token.
JsonValue AccountRecord(const WebCall& call, const std::string& accountId) {
    JsonValue record = call.world.records["accounts"].ValueOr(accountId);
    return record.IsObject() ? record : JsonValue::Object({{"id", accountId}});
}

JsonValue Linked(const WebCall& call, const std::string& accountId) {
    return JsonValue::Object(
        {{"account", AccountRecord(call, accountId)}, {"providers", ProvidersOf(call, accountId)}});
}

/// The token that the device goes on to authenticate with. A caller signed in as that account already holds it;
/// any other device is given a new one, as only the tokens' digests are kept.
std::string TokenFor(const WebCall& call, const std::string& accountId) {
    const JsonValue& headers = call.request.headers;
    const std::string held = headers["orlenta-platform-player-token"].AsString();
    JsonValue& digest = call.world.records["accountTokens"][accountId];
    if (headers["orlenta-platform-player-id"].AsString() == accountId && !held.empty() &&
        digest.AsString() == DigestOf(held))
        return held;
    const std::string token = ToHex(RandomBytes(24));
    digest = DigestOf(token);
    return token;
}

/// Whether the caller's platform headers name this account with its token.
bool SignedInAs(const WebCall& call, const std::string& accountId) {
    const JsonValue& headers = call.request.headers;
    const std::string token = headers["orlenta-platform-player-token"].AsString();
    return headers["orlenta-platform-player-id"].AsString() == accountId && !token.empty() &&
           call.world.records["accountTokens"].ValueOr(accountId).AsString() == DigestOf(token);
}

/// The service asks the provider whether a user's token is good; the stand-in has no provider to ask, so it holds
/// each linked user to the token that the link was made with.
std::string ProviderTokenKey(const std::string& provider, const std::string& user) {
    return provider + "/" + user;
}

WebAnswer FindAccount(const WebCall& call) {
    const std::string user = call.request.query["providerUserId"].AsString();
    const JsonValue account = call.world.records["providerLinks"].ValueOr(call.matches[0])[user];
    if (account.IsNull()) throw Refusal("KVX-404", "no account for that user");
    // Handing out the account's token on the user's id alone would give the account to whoever knows that id.
    const JsonValue linkedWith =
        call.world.records["providerUserTokens"].ValueOr(ProviderTokenKey(call.matches[0], user));
    if (linkedWith.AsString() != DigestOf(call.request.query["providerUserToken"].AsString()))
        throw Refusal("KVX-401", "the provider's user is not signed in");
    const std::string accountId = account.AsString();
    return WebAnswer::Json(
        JsonValue::Object({{"account", AccountRecord(call, accountId).Set("securityToken", TokenFor(call, accountId))},
                           {"providers", ProvidersOf(call, accountId)}}));
}

WebAnswer LinkAccount(const WebCall& call) {
    const JsonValue& body = call.request.body;
    const std::string account = body["accountId"].AsString();
    if (account.empty() || body["providerUserId"].AsString().empty()) throw Refusal("KVX-400", "not a link");
    // Only the account's own device may link it, and only to a user that no other account has.
    if (!SignedInAs(call, account)) throw Refusal("KVX-401", "not signed in as that account");
    const JsonValue linked =
        call.world.records["providerLinks"].ValueOr(call.matches[0])[body["providerUserId"].AsString()];
    if (!linked.IsNull() && linked.AsString() != account)
        throw Refusal("KVX-409", "the provider's user belongs to another account");
    call.world.records["providerUserTokens"][ProviderTokenKey(call.matches[0], body["providerUserId"].AsString())] =
        DigestOf(body["providerUserToken"].AsString());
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
