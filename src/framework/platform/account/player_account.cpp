/*
 * Maps the account layer's records to JSON and copies accounts between their interface and their
 * concrete form. Each Describe pairs keys with members, and StoredUser shows one such list serving
 * both reading and writing, so changing a key changes both directions. Accounts come in through
 * interfaces, and their data is rebuilt as a concrete value that the account owns.
 */
#include "framework/platform/account/player_account.h"

#include "base/fields.h"
#include "base/json.h"

namespace karvex::platform {

void PlayerAccountData::Describe(Fields& fields) {
    fields("fiu", _fiu);
    fields("bundleId", _bundleId);
    fields("platform", _platform);
    fields("buildNumber", _buildNumber);
    fields("deviceType", _deviceType);
    fields("clientVersion", _clientVersion);
    fields("language", _language);
    fields("osVersion", _osVersion);
    fields("region", _region);
}

// The copy goes through the interface's getters, so any implementation will do. It is complete
// before the member is assigned, so the argument may be this account's own AccountData(). A field
// added to the data must be added here too, or copied accounts lose it.
void PlayerAccount::SetAccountData(const IPlayerAccountData* data) {
    if (!data) {
        _accountData.reset();
        return;
    }
    PlayerAccountData copy;
    copy.SetFiu(data->Fiu());
    copy.SetBundleId(data->BundleId());
    copy.SetPlatform(data->Platform());
    copy.SetBuildNumber(data->BuildNumber());
    copy.SetDeviceType(data->DeviceType());
    copy.SetClientVersion(data->ClientVersion());
    copy.SetLanguage(data->Language());
    copy.SetOsVersion(data->OsVersion());
    copy.SetRegion(data->Region());
    _accountData = std::move(copy);
}

PlayerAccount::PlayerAccount(const IPlayerAccount& account)
    : _tenantId(account.TenantId()),
      _id(account.Id()),
      _securityToken(account.SecurityToken()),
      _bannedUntil(account.BannedUntil()),
      _banReason(account.BanReason()),
      _lastLogin(account.LastLogin()),
      _createdAt(account.CreatedAt()),
      _updatedAt(account.UpdatedAt()) {
    // The member starts as empty data, so this call is also what leaves the copy without data when
    // the source has none.
    SetAccountData(account.AccountData());
}

void PlayerAccount::Describe(Fields& fields) {
    fields("tenantId", _tenantId);
    fields("id", _id);
    fields("securityToken", _securityToken);
    fields("bannedUntil", _bannedUntil);
    fields("banReason", _banReason);
    fields("lastLogin", _lastLogin);
    fields("createdAt", _createdAt);
    fields("updatedAt", _updatedAt);
    // Always read as the concrete data, whatever face the member shows.
    fields("accountData", _accountData);
}

void ClearNullAccountData(PlayerAccount& account, const JsonValue& object) {
    // An absent key changes nothing: {"id": "7"} keeps the account's data, {"accountData": null}
    // drops it.
    if (object.IsObject() && object.Contains("accountData") && object["accountData"].IsNull()) {
        account.SetAccountData(nullptr);
    }
}

std::string ToString(const IPlatformAccountError& error) {
    // Code 400 with the message "No account" gives "No account (400)".
    return error.Message() + " (" + std::to_string(error.Code()) + ")";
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
    // The key differs from the member's name, and from the "id" that PlayerAccount uses.
    fields("accountId", Id);
}

void RecoverAccountResponse::Describe(Fields& fields) {
    fields("account", Account);
    fields("providers", Providers);
}

void GetPlayerProvidersResponse::Describe(Fields& fields) {
    fields("providers", Providers);
}

namespace {

/// The stored form of a provider's user.
struct StoredUser {
    std::string Id;
    std::string Token;

    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("Token", Token);
    }
};

}  // namespace

std::optional<PlayerInfoFromProvider> PlayerInfoFromProvider::FromJsonText(std::string_view text) {
    // PlayerInfoFromProvider has no default constructor and no Describe, so StoredUser is read in
    // its place and its strings are moved out.
    auto stored = TryFromJsonText<StoredUser>(text);
    if (!stored) return std::nullopt;
    return PlayerInfoFromProvider(std::move(stored->Id), std::move(stored->Token));
}

std::string PlayerInfoFromProvider::ToJsonText() const {
    // The qualifier is needed: inside the class, the plain name finds this member, which takes no
    // arguments.
    return karvex::ToJsonText(StoredUser{Id, Token});
}

}  // namespace karvex::platform
