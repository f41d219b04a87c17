// The social network's log-in, for the games its people let in. A person who consents with their email and password
// gives the game a one-time code, which the game exchanges for an access token; the token reads that person's own
// graph, such as "me?fields=first_name,last_name".

#include "backend/routes/social_network.h"

#include <array>
#include <cstdint>

#include "backend/routes.h"
#include "base/bytes.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr const char* Accounts = "socialAccounts";
constexpr const char* Codes = "socialCodes";
constexpr const char* Tokens = "socialTokens";
constexpr std::int64_t CodeSeconds = 5 * 60;
constexpr std::int64_t TokenSeconds = 60 * 24 * 60 * 60;
/// What a game may ask for: the name and id.
constexpr const char* PublicProfile = "public_profile";
constexpr std::array<const char*, 4> ProfileFields = {"id", "first_name", "last_name", "name"};

/// Codes and tokens are kept only as digests, and passwords only salted.
std::string DigestOf(const std::string& secret) {
    return ToHex(Sha256(secret));
}

std::string PasswordDigest(const std::string& salt, const std::string& password) {
    return ToHex(HmacSha256(salt, password));
}

std::string AccountKey(const std::string& email) {
    return ToLower(Trim(email));
}

/// An error of the network's own form, which changes nothing in the world.
WebAnswer Error(int status, const std::string& error) {
    return WebAnswer::Json(JsonValue::Object({{"error", error}}), status);
}

void DropTokensOf(World& world, const std::string& account) {
    auto& tokens = world.records[Tokens];
    for (auto entry = tokens.begin(); entry != tokens.end();)
        entry = entry->second["account"].AsString() == account ? tokens.erase(entry) : std::next(entry);
}

WebAnswer Authorize(const WebCall& call) {
    const JsonValue& body = call.request.body;
    const std::string client = body["client_id"].AsString();
    const std::string scope = body["scope"].IsNull() ? PublicProfile : body["scope"].AsString();
    if (client.empty()) return Error(400, "invalid_client");
    if (scope != PublicProfile) return Error(400, "invalid_scope");
    const std::string key = AccountKey(body["email"].AsString());
    JsonValue* account = call.world.records[Accounts].Find(key);
    if (!account || (*account)["passwordDigest"].AsString() !=
                        PasswordDigest((*account)["salt"].AsString(), body["password"].AsString()))
        return Error(401, "wrong_credentials");

    JsonValue grants = (*account)["grants"].IsObject() ? (*account)["grants"] : JsonValue::Object();
    account->Set("grants", grants.Set(client, scope));
    const std::string code = ToHex(RandomBytes(16));
    call.world.records[Codes][DigestOf(code)] =
        JsonValue::Object({{"account", key}, {"client", client}, {"expires", call.world.UnixNow() + CodeSeconds}});
    return WebAnswer::Json(JsonValue::Object({{"code", code}, {"expires_in", CodeSeconds}}));
}

/// A code is good once, for the game it was given to, within its minutes.
WebAnswer ExchangeCode(const WebCall& call) {
    const JsonValue& body = call.request.body;
    auto& codes = call.world.records[Codes];
    const std::string digest = DigestOf(body["code"].AsString());
    const JsonValue code = codes.ValueOr(digest);
    codes.erase(digest);
    if (code.IsNull() || code["expires"].AsInt64() < call.world.UnixNow()) return Error(400, "invalid_code");
    if (code["client"].AsString() != body["client_id"].AsString()) return Error(400, "invalid_client");
    const JsonValue account = call.world.records[Accounts].ValueOr(code["account"].AsString());
    if (account.IsNull()) return Error(400, "invalid_code");

    const std::string token = ToHex(RandomBytes(32));
    call.world.records[Tokens][DigestOf(token)] = JsonValue::Object(
        {{"account", code["account"]}, {"client", code["client"]}, {"expires", call.world.UnixNow() + TokenSeconds}});
    return WebAnswer::Json(JsonValue::Object(
        {{"access_token", token}, {"token_type", "bearer"}, {"expires_in", TokenSeconds}, {"user_id", account["id"]}}));
}

/// The account that the request's bearer token reads, while the token and its grant last.
const JsonValue* Reader(const WebCall& call) {
    const std::string header = call.request.headers["authorization"].AsString();
    constexpr std::string_view Bearer = "Bearer ";
    if (!header.starts_with(Bearer)) return nullptr;
    const JsonValue token = call.world.records[Tokens].ValueOr(DigestOf(header.substr(Bearer.size())));
    if (token.IsNull() || token["expires"].AsInt64() < call.world.UnixNow()) return nullptr;
    const JsonValue* account = call.world.records[Accounts].Find(token["account"].AsString());
    if (!account || (*account)["grants"][token["client"].AsString()].AsString() != PublicProfile) return nullptr;
    return account;
}

WebAnswer Me(const WebCall& call) {
    const JsonValue* account = Reader(call);
    if (!account) return Error(401, "invalid_token");
    const std::string asked = call.request.query["fields"].AsString();
    JsonValue answer = JsonValue::Object({{"id", (*account)["id"]}});
    for (const std::string& field : Split(asked.empty() ? "id,name" : asked, ',', SplitOptions::RemoveEmpty)) {
        if (std::find(ProfileFields.begin(), ProfileFields.end(), field) == ProfileFields.end())
            return Error(400, "unknown_field");
        if (field == "name") {
            answer.Set("name", Trim((*account)["first_name"].AsString() + " " + (*account)["last_name"].AsString()));
        } else {
            answer.Set(field, (*account)[field]);
        }
    }
    return WebAnswer::Json(answer);
}

KARVEX_WEB_ROUTE("POST /social/oauth/authorize", Authorize);
KARVEX_WEB_ROUTE("POST /social/oauth/access_token", ExchangeCode);
KARVEX_WEB_ROUTE("GET /social/me", Me);

}  // namespace

std::string AddSocialAccount(World& world, const JsonValue& description) {
    const std::string key = AccountKey(description["email"].AsString());
    if (key.empty() || description["password"].AsString().empty())
        throw ArgumentError("a social account needs an email and a password: " + description.Dump());
    // The same email is always the same person, whichever world they are made in.
    const std::string digest = Sha256(key);
    std::uint64_t number = 0;
    for (int i = 0; i < 8; ++i) number = number << 8 | static_cast<unsigned char>(digest[i]);
    const std::string id = std::to_string(100000000000000ULL + number % 900000000000000ULL);

    const std::string salt = ToHex(RandomBytes(16));
    world.records[Accounts][key] =
        JsonValue::Object({{"id", id},
                           {"email", key},
                           {"first_name", description["firstName"].AsString()},
                           {"last_name", description["lastName"].AsString()},
                           {"salt", salt},
                           {"passwordDigest", PasswordDigest(salt, description["password"].AsString())},
                           {"grants", JsonValue::Object()}});
    DropTokensOf(world, key);
    return id;
}

}  // namespace karvex::backend
