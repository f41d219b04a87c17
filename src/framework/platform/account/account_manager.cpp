#include "framework/platform/account/account_manager.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "framework/platform/account/login_controller.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/secret_box.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/networking/platform_services.h"

namespace karvex::platform {
namespace {

/// Both account requests may be sent once more.
constexpr PlatformNetworkingOptions AccountRequestOptions{.ExponentialBackoffMaxAttempts = 2};

template <class Error>
Error Failure(int code, std::string message) {
    Error error;
    error.SetCode(code);
    error.SetMessage(std::move(message));
    return error;
}

template <class Error, class T>
Error NetworkFailure(const IPlatformNetworkResponse<T>& response) {
    return Failure<Error>(response.StatusCode(),
                          fmt::format("{0} ({1})", response.Error()->Message, response.StatusCode()));
}

template <class Error, class Type>
Error TypedFailure(Type type, std::string message) {
    Error error;
    error.SetErrorType(type);
    error.SetMessage(std::move(message));
    return error;
}

AccountAssociationError Association(AccountAssociationErrorType type, std::string message) {
    return TypedFailure<AccountAssociationError>(type, std::move(message));
}

AccountRecoveryError Recovery(AccountRecoveryErrorType type, std::string message) {
    return TypedFailure<AccountRecoveryError>(type, std::move(message));
}

template <class Record>
Record Answer(const PlayerAccount& account) {
    Record answer;
    answer.SetAccount(account);
    return answer;
}

}  // namespace

AccountFile::AccountFile(std::filesystem::path path) : _path(std::move(path)) {}

std::optional<PlayerAccount> AccountFile::Read() const {
    const auto text = TryReadFile(_path);
    if (!text) return std::nullopt;
    auto account = TryFromJsonText<PlayerAccount>(*text);
    if (!account) {
        Log::Warning("The platform account file is damaged; the account is made anew.");
        return std::nullopt;
    }
    // A token sealed with a key that this device no longer holds cannot authenticate; the account is then made anew.
    auto token = SecretBox().Open(account->SecurityToken());
    if (!token) {
        Log::Warning("The platform account's token cannot be read; the account is made anew.");
        return std::nullopt;
    }
    account->SetSecurityToken(std::move(*token));
    if (const auto object = JsonValue::TryParse(*text)) ClearNullAccountData(*account, *object);
    return account;
}

void AccountFile::Write(const IPlayerAccount& account) const {
    PlayerAccount stored(account);
    stored.SetSecurityToken(SecretBox().Seal(account.SecurityToken()));
    std::filesystem::create_directories(_path.parent_path());
    WriteFileAtomically(_path, ToJsonText(stored));
}

void AccountFile::Delete() const {
    DeleteFile(_path);
}

std::string PlatformAccountManager::ServiceUrl() {
    return PlatformServices::AuthenticationHost();
}

PlatformAccountManager::PlatformAccountManager(IPlatformNetworkingInternal& networking, AccountFile file,
                                               IPlatformIdentificationInternal& identification,
                                               const IPlatformDeviceInfo& deviceInfo, ILoginController& loginController)
    : _networking(networking),
      _file(std::move(file)),
      _identification(identification),
      _deviceInfo(deviceInfo),
      _loginController(loginController) {
    OnAuthenticated.Subscribe([this] { _status = AuthenticationStatus::Authenticated; });
    OnFailedToAuthenticate.Subscribe(
        [this](const IPlatformAccountError&) { _status = AuthenticationStatus::Unauthenticated; });
}

PlayerAccountData PlatformAccountManager::FreshAccountData() const {
    const InstallInfo install = _identification.CurrentInstall();
    PlayerAccountData data;
    data.SetFiu(_identification.DeviceId());
    data.SetBundleId(_identification.BundleId());
    data.SetPlatform(ToLower(EnumName(_deviceInfo.System().Platform)));
    data.SetBuildNumber(install.gameBuildNumber);
    data.SetDeviceType(_deviceInfo.Model());
    data.SetClientVersion(install.gameVersion);
    data.SetLanguage(_deviceInfo.Region().LanguageCode);
    data.SetOsVersion(_deviceInfo.System().Version);
    data.SetRegion(_deviceInfo.Region().CountryCode);
    return data;
}

void PlatformAccountManager::CreateOrAuthenticate(ResultAction action) {
    if (_status == AuthenticationStatus::Authenticated) {
        if (action) {
            PlatformAuthenticationResult result;
            result.SetPlayer(&_identification.Player());
            action(result);
        }
        return;
    }
    const auto failed = [action](const IPlatformAccountError& error) {
        if (!action) return;
        PlatformAuthenticationResult result;
        result.SetError(error);
        action(result);
    };
    const std::optional<PlayerAccount> stored = _file.Read();
    if (stored && stored->Id() == _identification.Player().AccountId()) {
        Authenticate([this, action](const IAuthenticateResponse& answer) { Succeeded(answer.Account(), action); },
                     failed);
        return;
    }
    if (stored) _file.Delete();
    Create([this, action](const ICreateResponse& answer) { Succeeded(answer.Account(), action); }, failed);
}

void PlatformAccountManager::Succeeded(const IPlayerAccount& account, const ResultAction& action) {
    _networking.SetPlatformHeader({{std::string(PlatformServices::TenantIdHeader), {account.TenantId()}},
                                   {std::string(PlatformServices::PlayerIdHeader), {account.Id()}},
                                   {std::string(PlatformServices::PlayerTokenHeader), {account.SecurityToken()}}},
                                  true);
    if (_logger) _logger->LogInfo("TenantIdHeader, PlayerIdHeader, and PlayerTokenHeader were updated.");
    _identification.UpdatePlayer(account);
    if (action) {
        PlatformAuthenticationResult result;
        result.SetPlayer(&_identification.Player());
        action(result);
    }
}

template <class Error, class Face>
void PlatformAccountManager::Fail(const Error& error, const std::function<void(const Face&)>& failure) {
    if (failure) failure(error);
    OnFailedToAuthenticate(error);
}

void PlatformAccountManager::Create(CreateSuccess success, CreateFailure failure) {
    _status = AuthenticationStatus::Authenticating;
    const CreateRequest request{.TenantId = _identification.TenantId(),
                                .Id = _identification.Player().AccountId(),
                                .AccountData = FreshAccountData()};
    _networking.SendRequest<CreateResponse>(
        HTTPMethod::Post, ServiceUrl() + "/accounts", AccountRequestOptions, request, {}, {},
        [this, alive = std::weak_ptr(_alive), success = std::move(success),
         failure = std::move(failure)](const IPlatformNetworkResponse<CreateResponse>& response) {
            if (alive.expired()) return;
            using Error = PlatformAccountCreationErrorCallbackParams;
            if (response.Error()) return Fail(NetworkFailure<Error>(response), failure);
            std::optional<PlayerAccount> account = response.Data().Account;
            if (response.DeserializationException() || !account) {
                return Fail(Failure<Error>(500, "Failed to deserialize server response. Account was not persisted."),
                            failure);
            }
            if (const auto object = JsonValue::TryParse(response.RawData())) {
                ClearNullAccountData(*account, (*object)["account"]);
            }
            _file.Write(*account);
            _account = account;
            if (success) success(Answer<CreateResponseCallbackParams>(*_account));
            OnAuthenticated();
        });
}

void PlatformAccountManager::Authenticate(AuthenticateSuccess success, AuthenticateFailure failure) {
    const AuthenticationStatus before = _status;
    _status = AuthenticationStatus::Authenticating;
    std::optional<PlayerAccount> stored = _file.Read();
    if (!stored) {
        // No request was sent, so the status returns to what it was before the call rather than reporting a failed
        // authentication: an authenticated install that lost its file stays authenticated.
        _status = before;
        if (failure) {
            failure(Failure<PlatformAccountAuthenticationErrorCallbackParams>(
                400, "Account not found in device, it must be created prior to authentication."));
        }
        return;
    }
    const AuthenticateRequest request{.TenantId = _identification.TenantId(),
                                      .AccountId = stored->Id(),
                                      .SecurityToken = stored->SecurityToken(),
                                      .AccountData = FreshAccountData()};
    _networking.SendRequest(
        HTTPMethod::Post, ServiceUrl() + "/accounts:authenticate", AccountRequestOptions, request, {}, {},
        [this, alive = std::weak_ptr(_alive), account = *stored, data = request.AccountData,
         success = std::move(success),
         failure = std::move(failure)](const IPlatformNetworkResponse<JsonValue>& response) mutable {
            if (alive.expired()) return;
            if (response.Error())
                return Fail(NetworkFailure<PlatformAccountAuthenticationErrorCallbackParams>(response), failure);
            account.SetAccountData(&data);
            _file.Write(account);
            _account = account;
            if (success) success(Answer<AuthenticateResponseCallbackParams>(*_account));
            OnAuthenticated();
        });
}

void PlatformAccountManager::AssociateAccountWithProvider(
    ProviderType type, std::function<void()> success, std::function<void(const IAccountAssociationError&)> failure) {
    const std::optional<PlayerAccount> stored = _file.Read();
    if (!stored) {
        failure(Association(AccountAssociationErrorType::InternalError,
                            "Player not authenticated with the Authentication Service yet, you must authenticate "
                            "before calling this method"));
        return;
    }
    const auto alive = std::weak_ptr(_alive);
    _loginController.Login(
        type,
        [this, alive, type, stored = *stored, success, failure](const PlayerInfoFromProvider&) {
            if (alive.expired()) return;
            _loginController.RecoverAccount(
                type,
                [this, type, stored, success, failure](const IPlayerAccount& found, const std::vector<ProviderType>&) {
                    if (found.Id() != stored.Id()) {
                        failure(Association(AccountAssociationErrorType::ProviderAlreadyAssociatedWithAnotherAccount,
                                            "This providers already has an account associated with it. Call "
                                            "RecoverAccountFromProvider or logout from the provider"));
                        return;
                    }
                    if (_reporter) _reporter->OnAccountChange(stored.Id(), found.Id(), type, false, false);
                    success();
                },
                [this, type, stored, success, failure](const IPlatformAccountError& error) {
                    if (error.Code() != 404) {
                        failure(Association(AccountAssociationErrorType::InternalError, error.Message()));
                        return;
                    }
                    _loginController.AssociateAccountToPlayer(
                        stored, type,
                        [this, type, stored, success](const std::vector<ProviderType>& providers) {
                            if (_reporter)
                                _reporter->OnAccountChange(stored.Id(), stored.Id(), type, providers.size() == 1,
                                                           false);
                            success();
                        },
                        [failure](const IPlatformAccountError& linking) {
                            failure(Association(AccountAssociationErrorType::InternalError, linking.Message()));
                        });
                });
        },
        [failure](const IPlatformAccountError& error) {
            failure(Association(AccountAssociationErrorType::LoginWithProviderFailed, error.Message()));
        });
}

void PlatformAccountManager::RecoverAccountFromProvider(ProviderType type,
                                                        std::function<void(const IPlatformPlayer&)> success,
                                                        std::function<void(const IAccountRecoveryError&)> failure) {
    const auto alive = std::weak_ptr(_alive);
    _loginController.Login(
        type,
        [this, alive, type, success, failure](const PlayerInfoFromProvider&) {
            if (alive.expired()) return;
            _loginController.RecoverAccount(
                type,
                [this, alive, type, success, failure](const IPlayerAccount& found, const std::vector<ProviderType>&) {
                    if (found.Id().empty()) {
                        failure(
                            Recovery(AccountRecoveryErrorType::NoAccountFound, "No Account found for this provider"));
                        return;
                    }
                    // A device that stores no account replaces none, so there is no change to report.
                    if (const std::optional<PlayerAccount> stored = _file.Read()) {
                        _loginController.RequestAssociatedProviders(
                            *stored,
                            [this, alive, type, storedId = stored->Id(),
                             foundId = found.Id()](const std::vector<ProviderType>& providers) {
                                if (alive.expired() || !_reporter) return;
                                _reporter->OnAccountChange(storedId, foundId, type, false,
                                                           storedId != foundId && providers.empty());
                            },
                            [this, alive](const IPlatformAccountError& error) {
                                if (alive.expired() || !_logger) return;
                                _logger->LogDebug("Could not send analytics event for account recovery. Error: {0}",
                                                  ToString(error));
                            });
                    }
                    _networking.SetPlatformHeader(std::string(PlatformServices::PlayerIdHeader), found.Id());
                    _identification.UpdatePlayer(found);
                    _file.Write(found);
                    success(_identification.Player());
                },
                [failure](const IPlatformAccountError& error) {
                    failure(Recovery(AccountRecoveryErrorType::InternalError, error.Message()));
                });
        },
        [failure](const IPlatformAccountError& error) {
            failure(Recovery(AccountRecoveryErrorType::LoginWithProviderFailed, error.Message()));
        });
}

void PlatformAccountManager::LoadAssociatedProviders(
    std::function<void(const std::vector<ProviderType>&)> success,
    std::function<void(const IProviderAssociationLoadError&)> failure) {
    const std::optional<PlayerAccount> stored = _file.Read();
    if (!stored) {
        ProviderAssociationLoadError error;
        error.SetMessage(
            "Player not Authenticated with the authentication service yet, you must authenticate before calling this "
            "method");
        failure(error);
        return;
    }
    _loginController.GetAccountProviders(*stored, std::move(success), [failure](const IPlatformAccountError& error) {
        if (!failure) return;
        ProviderAssociationLoadError loading;
        loading.SetMessage(
            fmt::format("Failed to load associated providers. Error={0} ({1})", error.Message(), error.Code()));
        failure(loading);
    });
}

bool PlatformAccountManager::Logout(ProviderType type) {
    return _loginController.Logout(type);
}

bool PlatformAccountManager::IsLogged(ProviderType type) const {
    return _loginController.IsLogged(type);
}

bool PlatformAccountManager::IsAssociated(ProviderType type) const {
    return _loginController.IsAssociated(type);
}

bool PlatformAccountManager::IsProviderEnabled(ProviderType type) const {
    return _loginController.IsEnabled(type);
}

void PlatformAccountManager::SetupAnalytics(IAnalytics* analytics) {
    _loginController.SetupAnalytics(analytics);
}

void AccountManagerAnalytics::OnAccountChange(const std::string& oldAccountId, const std::string& newAccountId,
                                              ProviderType provider, bool isNewAccountCreation,
                                              bool isEphemeralAccountIdDiscard) {
    analytics::TextParameters parameters;
    parameters["oldAccountId"] = oldAccountId;
    parameters["newAccountId"] = newAccountId;
    parameters["associatedLoginProvider"] = ProviderTypes::ToCanonicalString(provider);
    parameters["sessionLengthInSeconds"] = ToText(_identification.SessionDuration().TotalSeconds(), "F0");
    parameters["isNewAccountCreation"] = isNewAccountCreation ? "true" : "false";
    parameters["isEphemeralAccountIdDiscard"] = isEphemeralAccountIdDiscard ? "true" : "false";
    _analytics.SendEvent("ChangeAccountId", parameters, false);
}

}  // namespace karvex::platform
