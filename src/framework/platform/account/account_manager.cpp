#include "framework/platform/account/account_manager.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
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

PlatformAccountError NetworkFailure(const PlatformNetworkResponse& response) {
    return {response.StatusCode, fmt::format("{} ({})", response.Error.value_or(""), response.StatusCode)};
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
    auto token = SecretBox().Open(account->SecurityToken);
    if (!token) {
        Log::Warning("The platform account's token cannot be read; the account is made anew.");
        return std::nullopt;
    }
    account->SecurityToken = std::move(*token);
    return account;
}

void AccountFile::Write(const PlayerAccount& account) const {
    PlayerAccount stored = account;
    stored.SecurityToken = SecretBox().Seal(account.SecurityToken);
    std::filesystem::create_directories(_path.parent_path());
    WriteFileAtomically(_path, ToJsonText(stored));
}

void AccountFile::Delete() const {
    DeleteFile(_path);
}

std::string PlatformAccountManager::ServiceUrl() {
    return PlatformServices::Addresses().authentication;
}

PlatformAccountManager::PlatformAccountManager(PlatformNetworking& networking, AccountFile file,
                                               PlatformIdentification& identification,
                                               const PlatformDeviceInfo& deviceInfo)
    : _networking(networking), _file(std::move(file)), _identification(identification), _deviceInfo(deviceInfo) {
    OnAuthenticated.Subscribe([this] { _status = AuthenticationStatus::Authenticated; });
    OnFailedToAuthenticate.Subscribe(
        [this](const PlatformAccountError&) { _status = AuthenticationStatus::Unauthenticated; });
}

PlayerAccountData PlatformAccountManager::FreshAccountData() const {
    const InstallInfo install = _identification.CurrentInstall();
    return {.Fiu = _identification.DeviceId(),
            .BundleId = _identification.BundleId(),
            .Platform = ToLower(EnumName(_deviceInfo.System().Platform)),
            .BuildNumber = install.gameBuildNumber,
            .DeviceType = _deviceInfo.Model(),
            .ClientVersion = install.gameVersion,
            .Language = _deviceInfo.Region().LanguageCode,
            .OsVersion = _deviceInfo.System().Version,
            .Region = _deviceInfo.Region().CountryCode};
}

void PlatformAccountManager::CreateOrAuthenticate(ResultAction action) {
    if (_status == AuthenticationStatus::Authenticated) {
        if (action) action({.Player = &_identification.Player()});
        return;
    }
    const auto failed = [action](const PlatformAccountError& error) {
        if (action) action({.Error = error});
    };
    const auto succeeded = [this, action](const PlayerAccount& account) { Succeeded(account, action); };
    const std::optional<PlayerAccount> stored = _file.Read();
    if (stored && stored->Id == _identification.Player().AccountId()) {
        Authenticate(succeeded, failed);
        return;
    }
    if (stored) _file.Delete();
    Create(succeeded, failed);
}

void PlatformAccountManager::Succeeded(const PlayerAccount& account, const ResultAction& action) {
    _networking.SetPlatformHeader({{std::string(PlatformServices::TenantIdHeader), {account.TenantId}},
                                   {std::string(PlatformServices::PlayerIdHeader), {account.Id}},
                                   {std::string(PlatformServices::PlayerTokenHeader), {account.SecurityToken}}},
                                  true);
    if (_logger) _logger->Info("TenantIdHeader, PlayerIdHeader, and PlayerTokenHeader were updated.");
    _identification.UpdatePlayer(account);
    if (action) action({.Player = &_identification.Player()});
}

void PlatformAccountManager::Fail(const PlatformAccountError& error, const Failure& failure) {
    if (failure) failure(error);
    OnFailedToAuthenticate(error);
}

void PlatformAccountManager::Create(AccountSuccess success, Failure failure) {
    _status = AuthenticationStatus::Authenticating;
    const CreateRequest request{.TenantId = _identification.TenantId(),
                                .Id = _identification.Player().AccountId(),
                                .AccountData = FreshAccountData()};
    _networking.SendRecord<CreateResponse>(
        HTTPMethod::Post, ServiceUrl() + "/accounts", AccountRequestOptions, request,
        [this, alive = std::weak_ptr(_alive), success = std::move(success), failure = std::move(failure)](
            const PlatformNetworkResponse& response, std::optional<CreateResponse> answer) {
            if (alive.expired()) return;
            if (response.HasError()) return Fail(NetworkFailure(response), failure);
            if (!answer || !answer->Account) {
                return Fail({500, "Failed to deserialize server response. Account was not persisted."}, failure);
            }
            _file.Write(*answer->Account);
            _account = answer->Account;
            if (success) success(*_account);
            OnAuthenticated();
        });
}

void PlatformAccountManager::Authenticate(AccountSuccess success, Failure failure) {
    const AuthenticationStatus before = _status;
    _status = AuthenticationStatus::Authenticating;
    std::optional<PlayerAccount> stored = _file.Read();
    if (!stored) {
        _status = before;
        if (failure) failure({400, "Account not found in device, it must be created prior to authentication."});
        return;
    }
    const AuthenticateRequest request{.TenantId = _identification.TenantId(),
                                      .AccountId = stored->Id,
                                      .SecurityToken = stored->SecurityToken,
                                      .AccountData = FreshAccountData()};
    _networking.SendRequest(
        HTTPMethod::Post, ServiceUrl() + "/accounts:authenticate", AccountRequestOptions, ToJsonText(request), {}, {},
        [this, alive = std::weak_ptr(_alive), account = *stored, data = request.AccountData,
         success = std::move(success), failure = std::move(failure)](const PlatformNetworkResponse& response) mutable {
            if (alive.expired()) return;
            if (response.HasError()) return Fail(NetworkFailure(response), failure);
            account.AccountData = data;
            _file.Write(account);
            _account = account;
            if (success) success(*_account);
            OnAuthenticated();
        });
}

}  // namespace karvex::platform
