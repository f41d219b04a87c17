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

/// Device and build facts sent with account creation and authentication.
class IPlayerAccountData {
public:
    virtual ~IPlayerAccountData() = default;

    virtual const std::string& Fiu() const = 0;
    virtual void SetFiu(std::string value) = 0;
    virtual const std::string& BundleId() const = 0;
    virtual void SetBundleId(std::string value) = 0;
    virtual const std::string& Platform() const = 0;
    virtual void SetPlatform(std::string value) = 0;
    virtual const std::string& BuildNumber() const = 0;
    virtual void SetBuildNumber(std::string value) = 0;
    virtual const std::string& DeviceType() const = 0;
    virtual void SetDeviceType(std::string value) = 0;
    virtual const std::string& ClientVersion() const = 0;
    virtual void SetClientVersion(std::string value) = 0;
    virtual const std::string& Language() const = 0;
    virtual void SetLanguage(std::string value) = 0;
    virtual const std::string& OsVersion() const = 0;
    virtual void SetOsVersion(std::string value) = 0;
    virtual const std::string& Region() const = 0;
    virtual void SetRegion(std::string value) = 0;
};

class PlayerAccountData final : public IPlayerAccountData {
public:
    const std::string& Fiu() const override { return _fiu; }
    void SetFiu(std::string value) override { _fiu = std::move(value); }
    const std::string& BundleId() const override { return _bundleId; }
    void SetBundleId(std::string value) override { _bundleId = std::move(value); }
    const std::string& Platform() const override { return _platform; }
    void SetPlatform(std::string value) override { _platform = std::move(value); }
    const std::string& BuildNumber() const override { return _buildNumber; }
    void SetBuildNumber(std::string value) override { _buildNumber = std::move(value); }
    const std::string& DeviceType() const override { return _deviceType; }
    void SetDeviceType(std::string value) override { _deviceType = std::move(value); }
    const std::string& ClientVersion() const override { return _clientVersion; }
    void SetClientVersion(std::string value) override { _clientVersion = std::move(value); }
    const std::string& Language() const override { return _language; }
    void SetLanguage(std::string value) override { _language = std::move(value); }
    const std::string& OsVersion() const override { return _osVersion; }
    void SetOsVersion(std::string value) override { _osVersion = std::move(value); }
    const std::string& Region() const override { return _region; }
    void SetRegion(std::string value) override { _region = std::move(value); }

    void Describe(Fields& fields);

private:
    std::string _fiu;
    std::string _bundleId;
    std::string _platform;
    std::string _buildNumber;
    std::string _deviceType;
    std::string _clientVersion;
    std::string _language;
    std::string _osVersion;
    std::string _region;
};

/// The platform account. The ban and the dates are the account service's: only reading JSON (its answers, or the
/// stored file) fills them.
class IPlayerAccount {
public:
    virtual ~IPlayerAccount() = default;

    virtual const std::string& TenantId() const = 0;
    virtual void SetTenantId(std::string value) = 0;
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string value) = 0;
    virtual const std::string& SecurityToken() const = 0;
    virtual void SetSecurityToken(std::string value) = 0;
    virtual const DateTime& BannedUntil() const = 0;
    virtual const std::string& BanReason() const = 0;
    virtual const DateTime& LastLogin() const = 0;
    virtual const DateTime& CreatedAt() const = 0;
    virtual const DateTime& UpdatedAt() const = 0;
    /// Absent when the account holds no data.
    virtual const IPlayerAccountData* AccountData() const = 0;
    virtual IPlayerAccountData* AccountData() = 0;
    /// Nothing leaves the account without data.
    virtual void SetAccountData(const IPlayerAccountData* data) = 0;
};

/// The platform account, as stored on the device and exchanged with the account service.
class PlayerAccount final : public IPlayerAccount {
public:
    PlayerAccount() = default;
    /// A copy of any account, the service's own members included.
    explicit PlayerAccount(const IPlayerAccount& account);

    const std::string& TenantId() const override { return _tenantId; }
    void SetTenantId(std::string value) override { _tenantId = std::move(value); }
    const std::string& Id() const override { return _id; }
    void SetId(std::string value) override { _id = std::move(value); }
    const std::string& SecurityToken() const override { return _securityToken; }
    void SetSecurityToken(std::string value) override { _securityToken = std::move(value); }
    const DateTime& BannedUntil() const override { return _bannedUntil; }
    const std::string& BanReason() const override { return _banReason; }
    const DateTime& LastLogin() const override { return _lastLogin; }
    const DateTime& CreatedAt() const override { return _createdAt; }
    const DateTime& UpdatedAt() const override { return _updatedAt; }
    const IPlayerAccountData* AccountData() const override { return _accountData ? &*_accountData : nullptr; }
    IPlayerAccountData* AccountData() override { return _accountData ? &*_accountData : nullptr; }
    /// The account keeps a copy of the data, as its JSON reading does: accounts are copied as values (the stored
    /// one, the one the manager holds, those handed to callbacks), and each copy owns its data.
    void SetAccountData(const IPlayerAccountData* data) override;

    void Describe(Fields& fields);

private:
    std::string _tenantId;
    std::string _id;
    std::string _securityToken;
    DateTime _bannedUntil;
    std::string _banReason;
    DateTime _lastLogin;
    DateTime _createdAt;
    DateTime _updatedAt;
    /// A new account holds empty data; one read with "accountData": null holds none.
    std::optional<PlayerAccountData> _accountData = PlayerAccountData{};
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
class IPlatformAccountError {
public:
    virtual ~IPlatformAccountError() = default;

    virtual int Code() const = 0;
    virtual const std::string& Message() const = 0;
};

/// "Message (Code)".
std::string ToString(const IPlatformAccountError& error);

/// The code and message of a failure record, kept for whichever face of it the record shows.
template <class Face>
class AccountErrorRecord : public Face {
public:
    int Code() const override { return _code; }
    void SetCode(int code) { _code = code; }
    const std::string& Message() const override { return _message; }
    void SetMessage(std::string message) { _message = std::move(message); }

private:
    int _code = 0;
    std::string _message;
};

class PlatformAccountError final : public AccountErrorRecord<IPlatformAccountError> {
public:
    PlatformAccountError(int code, std::string message) {
        SetCode(code);
        SetMessage(std::move(message));
    }
};

/// Why an account could not be created.
class IPlatformAccountCreationError : public IPlatformAccountError {};
class PlatformAccountCreationErrorCallbackParams final : public AccountErrorRecord<IPlatformAccountCreationError> {};

/// Why the stored account could not be authenticated.
class IPlatformAccountAuthenticationError : public IPlatformAccountError {};
class PlatformAccountAuthenticationErrorCallbackParams final
    : public AccountErrorRecord<IPlatformAccountAuthenticationError> {};

/// What a successful creation or authentication hands its caller.
class IPlatformAccountResponse {
public:
    virtual ~IPlatformAccountResponse() = default;

    virtual const IPlayerAccount& Account() const = 0;
};

/// The account of a successful answer, kept for whichever face of it the record shows.
template <class Face>
class AccountResponseRecord : public Face {
public:
    const IPlayerAccount& Account() const override { return _account; }
    void SetAccount(PlayerAccount account) { _account = std::move(account); }

private:
    PlayerAccount _account;
};

/// The account as the service made it and the device stored it.
class ICreateResponse : public IPlatformAccountResponse {};
class CreateResponseCallbackParams final : public AccountResponseRecord<ICreateResponse> {};

/// The stored account with the data it was sent with.
class IAuthenticateResponse : public IPlatformAccountResponse {};
class AuthenticateResponseCallbackParams final : public AccountResponseRecord<IAuthenticateResponse> {};

KARVEX_ENUM(AccountAssociationErrorType, LoginWithProviderFailed, InternalError,
            ProviderAlreadyAssociatedWithAnotherAccount);

/// A failure of a provider step: its kind, one of the step's own, and the message.
template <class Type>
class ITypedAccountError {
public:
    virtual ~ITypedAccountError() = default;

    virtual Type ErrorType() const = 0;
    virtual const std::string& Message() const = 0;
};

/// The kind and message of such a failure, kept for the face of it that the record shows.
template <class Face, class Type>
class TypedAccountErrorRecord : public Face {
public:
    Type ErrorType() const override { return _errorType; }
    void SetErrorType(Type type) { _errorType = type; }
    const std::string& Message() const override { return _message; }
    void SetMessage(std::string message) { _message = std::move(message); }

private:
    Type _errorType{};
    std::string _message;
};

/// Why linking the stored account to a provider's user failed.
class IAccountAssociationError : public ITypedAccountError<AccountAssociationErrorType> {};
class AccountAssociationError final
    : public TypedAccountErrorRecord<IAccountAssociationError, AccountAssociationErrorType> {};

KARVEX_ENUM(AccountRecoveryErrorType, NoAccountFound, LoginWithProviderFailed, InternalError);

/// Why switching to the account linked to a provider's user failed.
class IAccountRecoveryError : public ITypedAccountError<AccountRecoveryErrorType> {};
class AccountRecoveryError final : public TypedAccountErrorRecord<IAccountRecoveryError, AccountRecoveryErrorType> {};

/// Why the providers linked to the account could not be listed.
class IProviderAssociationLoadError {
public:
    virtual ~IProviderAssociationLoadError() = default;

    virtual const std::string& Message() const = 0;
};

class ProviderAssociationLoadError final : public IProviderAssociationLoadError {
public:
    const std::string& Message() const override { return _message; }
    void SetMessage(std::string message) { _message = std::move(message); }

private:
    std::string _message;
};

class IPlatformPlayer;

/// How a creation or authentication ended: exactly one of the two is set.
class IPlatformAuthenticationResult {
public:
    virtual ~IPlatformAuthenticationResult() = default;

    virtual const IPlatformPlayer* Player() const = 0;
    virtual const IPlatformAccountError* Error() const = 0;
};

class PlatformAuthenticationResult final : public IPlatformAuthenticationResult {
public:
    const IPlatformPlayer* Player() const override { return _player; }
    void SetPlayer(const IPlatformPlayer* player) { _player = player; }
    const IPlatformAccountError* Error() const override { return _error ? &*_error : nullptr; }
    /// The result keeps the failure's code and message.
    void SetError(const IPlatformAccountError& error) { _error.emplace(error.Code(), error.Message()); }

private:
    const IPlatformPlayer* _player = nullptr;
    std::optional<PlatformAccountError> _error;
};

/// The user that a login provider reports after a login: the provider's user id and access token.
struct PlayerInfoFromProvider {
    PlayerInfoFromProvider(std::string id, std::string token) : Id(std::move(id)), Token(std::move(token)) {}

    std::string Id;
    std::string Token;

    /// The keys are "Id" and "Token"; absent when the text is no such object.
    static std::optional<PlayerInfoFromProvider> FromJsonText(std::string_view text);
    std::string ToJsonText() const;
};

}  // namespace karvex::platform
