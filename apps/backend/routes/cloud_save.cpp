// Cloud saves: each account has profiles, each with its metadata and its document.

#include "backend/routes.h"
#include "backend/routes/credentials.h"

namespace karvex::backend {
namespace {

/// Every request carries the service's account by basic authentication. The account is the service's, one for every
/// copy of the game, so it lets its caller at any account's profiles: nothing in a request ties it to one account.
void CheckServiceAccount(const WebCall& call) {
    const std::optional<BasicCredentials> given = BasicCredentialsOf(call.request);
    const std::optional<BasicCredentials> account = CloudSaveAccount(call.world);
    // Both halves are compared, whatever the first gave, so that the time taken tells nothing of which was wrong.
    const bool isLogin = given && account && SameSecret(given->login, account->login);
    const bool isPassword = given && account && SameSecret(given->password, account->password);
    if (!isLogin || !isPassword) throw Refusal("KVX-401", "not the cloud save's account");
}

JsonValue ProfilesOf(const WebCall& call) {
    CheckServiceAccount(call);
    const JsonValue profiles = call.world.records["cloudSaves"].ValueOr(call.matches[0]);
    if (profiles.IsNull()) throw Refusal("KVX-404", "no such account");
    return profiles;
}

JsonValue ProfileOf(const WebCall& call) {
    const JsonValue profile = ProfilesOf(call)[call.matches[1]];
    if (profile.IsNull()) throw Refusal("KVX-404", "no such profile");
    return profile;
}

WebAnswer PutProfile(const WebCall& call) {
    CheckServiceAccount(call);
    JsonValue profile = call.request.body;
    JsonValue metadata = profile["metadata"];
    if (!metadata.IsObject() || !profile["data"].IsString()) throw Refusal("KVX-400", "not a profile");
    profile.Set("metadata", metadata.Set("profile_id", call.matches[1]));
    call.world.records["cloudSaves"][call.matches[0]].Set(call.matches[1], profile);
    return {};
}

WebAnswer ListProfiles(const WebCall& call) {
    JsonValue list = JsonValue::Array();
    for (const auto& [id, profile] : ProfilesOf(call).Members()) list.Append(profile["metadata"]);
    return WebAnswer::Json(list);
}

WebAnswer GetMetadata(const WebCall& call) {
    return WebAnswer::Json(ProfileOf(call)["metadata"]);
}

WebAnswer GetData(const WebCall& call) {
    return {.body = ProfileOf(call)["data"].AsString()};
}

KARVEX_WEB_ROUTE("PUT /acc/([^/]+)/profiles/([^/]+)", PutProfile);
KARVEX_WEB_ROUTE("GET /acc/([^/]+)/profiles", ListProfiles);
KARVEX_WEB_ROUTE("GET /acc/([^/]+)/profiles/([^/]+)/metadata", GetMetadata);
KARVEX_WEB_ROUTE("GET /acc/([^/]+)/profiles/([^/]+)/data", GetData);

}  // namespace
}  // namespace karvex::backend
