#include "framework/platform/account/player_account.h"

#include "base/fields.h"
#include "base/json.h"

namespace karvex::platform {

void PlayerAccountData::Describe(Fields& fields) {
    fields("fiu", Fiu);
    fields("bundleId", BundleId);
    fields("platform", Platform);
    fields("buildNumber", BuildNumber);
    fields("deviceType", DeviceType);
    fields("clientVersion", ClientVersion);
    fields("language", Language);
    fields("osVersion", OsVersion);
    fields("region", Region);
}

void PlayerAccount::Describe(Fields& fields) {
    fields("tenantId", TenantId);
    fields("id", Id);
    fields("securityToken", SecurityToken);
    fields("bannedUntil", BannedUntil);
    fields("banReason", BanReason);
    fields("lastLogin", LastLogin);
    fields("createdAt", CreatedAt);
    fields("updatedAt", UpdatedAt);
    fields("accountData", AccountData);
}

void ClearNullAccountData(PlayerAccount& account, const JsonValue& object) {
    if (object.IsObject() && object.Contains("accountData") && object["accountData"].IsNull()) {
        account.AccountData.reset();
    }
}

std::string PlatformAccountError::ToString() const {
    return Message + " (" + std::to_string(Code) + ")";
}

void Provider::Describe(Fields& fields) {
    fields("providerName", ProviderName);
    fields("providerUserId", ProviderUserId);
}

void CreateRequest::Describe(Fields& fields) {
    fields("tenantId", TenantId);
    fields("id", Id);
    fields("accountData", AccountData);
}

void CreateResponse::Describe(Fields& fields) {
    fields("account", Account);
}

void AuthenticateRequest::Describe(Fields& fields) {
    fields("tenantId", TenantId);
    fields("accountId", AccountId);
    fields("securityToken", SecurityToken);
    fields("accountData", AccountData);
}

void AuthenticateResponse::Describe(Fields& fields) {
    fields("accountId", Id);
}

void RecoverAccountResponse::Describe(Fields& fields) {
    fields("account", Account);
    fields("providers", Providers);
}

void GetPlayerProvidersResponse::Describe(Fields& fields) {
    fields("providers", Providers);
}

void PlayerInfoFromProvider::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Token", Token);
}

}  // namespace karvex::platform
