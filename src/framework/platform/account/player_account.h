#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"

namespace karvex {
class Fields;
class JsonValue;
}  // namespace karvex

namespace karvex::platform {

// The account layer's records are plain structs with public fields: each has one form, so no interface stands over
// it, and a field that only the service fills (a ban, the dates) is set by reading JSON like any other.

/// Device and build facts sent with account creation and authentication.
struct PlayerAccountData {
    std::string Fiu;
    std::string BundleId;
    std::string Platform;
    std::string BuildNumber;
    std::string DeviceType;
    std::string ClientVersion;
    std::string Language;
    std::string OsVersion;
    std::string Region;

    void Describe(Fields& fields);
};

/// The platform account, as stored on the device and exchanged with the account service.
struct PlayerAccount {
    std::string TenantId;
    std::string Id;
    std::string SecurityToken;
    DateTime BannedUntil;
    std::string BanReason;
    DateTime LastLogin;
    DateTime CreatedAt;
    DateTime UpdatedAt;
    /// A new account holds empty data; one read with "accountData": null holds none.
    std::optional<PlayerAccountData> AccountData = PlayerAccountData{};

    void Describe(Fields& fields);
};

/// Reading skips null members, which would leave the empty data of the constructor where an account's JSON object
/// holds "accountData": null; this clears it, so that such an account reads back with no account data.
void ClearNullAccountData(PlayerAccount& account, const JsonValue& object);

struct Provider {
    std::string ProviderName;
    std::string ProviderUserId;

    void Describe(Fields& fields);
};

struct CreateRequest {
    std::string TenantId;
    std::string Id;
    PlayerAccountData AccountData;

    void Describe(Fields& fields);
};

struct CreateResponse {
    /// Absent when the answer holds no "account", which the manager treats as an unreadable answer.
    std::optional<PlayerAccount> Account;

    void Describe(Fields& fields);
};

struct AuthenticateRequest {
    std::string TenantId;
    std::string AccountId;
    std::string SecurityToken;
    PlayerAccountData AccountData;

    void Describe(Fields& fields);
};

/// The answer of authentication. The client does not read it: the stored account is what it goes on with.
struct AuthenticateResponse {
    std::string Id;

    void Describe(Fields& fields);
};

struct RecoverAccountResponse {
    PlayerAccount Account;
    std::vector<Provider> Providers;

    void Describe(Fields& fields);
};

struct GetPlayerProvidersResponse {
    std::vector<Provider> Providers;

    void Describe(Fields& fields);
};

KARVEX_ENUM(AuthenticationStatus, Unauthenticated, Authenticating, Authenticated);

/// A failure of the account layer: the HTTP status for service failures, 400 for what the client finds itself.
struct PlatformAccountError {
    int Code = 0;
    std::string Message;

    /// "Message (Code)".
    std::string ToString() const;
};

/// What a successful account creation hands its caller: the account as the service made it and the device stored it.
struct CreateResponseCallbackParams {
    PlayerAccount Account;
};

/// What a successful authentication hands its caller: the stored account with the data it was sent with.
struct AuthenticateResponseCallbackParams {
    PlayerAccount Account;
};

/// Why an account could not be created.
struct PlatformAccountCreationErrorCallbackParams : PlatformAccountError {};

/// Why the stored account could not be authenticated.
struct PlatformAccountAuthenticationErrorCallbackParams : PlatformAccountError {};

KARVEX_ENUM(AccountAssociationErrorType, LoginWithProviderFailed, InternalError,
            ProviderAlreadyAssociatedWithAnotherAccount);

/// Why linking the stored account to a provider's user failed.
struct AccountAssociationError {
    AccountAssociationErrorType ErrorType{};
    std::string Message;
};

KARVEX_ENUM(AccountRecoveryErrorType, NoAccountFound, LoginWithProviderFailed, InternalError);

/// Why switching to the account linked to a provider's user failed.
struct AccountRecoveryError {
    AccountRecoveryErrorType ErrorType{};
    std::string Message;
};

/// Why the providers linked to the account could not be listed.
struct ProviderAssociationLoadError {
    std::string Message;
};

class IPlatformPlayer;

/// Exactly one of the two is set.
struct PlatformAuthenticationResult {
    const IPlatformPlayer* Player = nullptr;
    std::optional<PlatformAccountError> Error;
};

/// The user that a login provider reports after a login.
struct PlayerInfoFromProvider {
    std::string Id;
    std::string Token;

    void Describe(Fields& fields);
};

}  // namespace karvex::platform
