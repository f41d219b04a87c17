#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "base/atomic_signal.h"
#include "framework/platform/account/login_providers.h"
#include "framework/platform/account/player_account.h"

namespace karvex::platform {

class IAnalytics;
class IPlatformLogger;
class ILoginController;
class IPlatformDeviceInfo;
class IPlatformIdentificationInternal;
class IPlatformNetworkingInternal;

/// The one account that the device keeps, in "platform_account_manager.json". Its token is stored sealed; a file that
/// is torn or damaged holds no account. It is the account's file store, kept here rather than through FilePersistency:
/// that store's serializer would write the token as it is and throw on a damaged file, and its write in one call
/// could leave a torn file where this one writes through a temporary file.
class AccountFile {
public:
    explicit AccountFile(std::filesystem::path path);

    std::optional<PlayerAccount> Read() const;
    void Write(const IPlayerAccount& account) const;
    void Delete() const;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Hears each change of the account id that a provider caused.
class IAccountManagerAnalytics {
public:
    virtual ~IAccountManagerAnalytics() = default;

    virtual void OnAccountChange(const std::string& oldAccountId, const std::string& newAccountId,
                                 ProviderType provider, bool isNewAccountCreation,
                                 bool isEphemeralAccountIdDiscard) = 0;
};

/// Reports account changes to the platform's analytics as "ChangeAccountId".
class AccountManagerAnalytics final : public IAccountManagerAnalytics {
public:
    AccountManagerAnalytics(const IPlatformIdentificationInternal& identification, IAnalytics& analytics)
        : _identification(identification), _analytics(analytics) {}

    void OnAccountChange(const std::string& oldAccountId, const std::string& newAccountId, ProviderType provider,
                         bool isNewAccountCreation, bool isEphemeralAccountIdDiscard) override;

private:
    const IPlatformIdentificationInternal& _identification;
    IAnalytics& _analytics;
};

/// The platform account as the game asks for it: made or authenticated at start, and linked to login providers.
class IPlatformAccountManager {
public:
    using ResultAction = std::function<void(const IPlatformAuthenticationResult&)>;

    virtual ~IPlatformAccountManager() = default;

    /// Authenticates the stored account when it is the player's, else creates one. Answers at once when authenticated.
    virtual void CreateOrAuthenticate(ResultAction action = {}) = 0;
    /// Links the stored account to the provider's user.
    virtual void AssociateAccountWithProvider(ProviderType type, std::function<void()> success,
                                              std::function<void(const IAccountAssociationError&)> failure) = 0;
    /// Switches the device to the account that the provider's user is linked to.
    virtual void RecoverAccountFromProvider(ProviderType type, std::function<void(const IPlatformPlayer&)> success,
                                            std::function<void(const IAccountRecoveryError&)> failure) = 0;
    /// `success` may be empty; `failure` is needed whenever no account is stored.
    virtual void LoadAssociatedProviders(std::function<void(const std::vector<ProviderType>&)> success,
                                         std::function<void(const IProviderAssociationLoadError&)> failure) = 0;
    virtual bool Logout(ProviderType type) = 0;
    virtual bool IsLogged(ProviderType type) const = 0;
    virtual bool IsAssociated(ProviderType type) const = 0;
    virtual bool IsProviderEnabled(ProviderType type) const = 0;
};

/// What the platform's own services need of the account besides: whether, and as whom, the install is signed in, and
/// the two requests that sign it in.
class IPlatformAccountManagerInternal : public IPlatformAccountManager {
public:
    using CreateSuccess = std::function<void(const ICreateResponse&)>;
    using CreateFailure = std::function<void(const IPlatformAccountCreationError&)>;
    using AuthenticateSuccess = std::function<void(const IAuthenticateResponse&)>;
    using AuthenticateFailure = std::function<void(const IPlatformAccountAuthenticationError&)>;

    // Subscribed and unsubscribed from any thread; raised on the main thread, where the answers arrive.
    AtomicSignal<> OnAuthenticated;
    AtomicSignal<const IPlatformAccountError&> OnFailedToAuthenticate;

    /// The authentication status; named apart from its enum type `AuthenticationStatus`, which the class uses.
    virtual AuthenticationStatus Status() const = 0;
    /// `success` runs while the status still reads authenticating; `OnAuthenticated` follows it.
    virtual void Create(CreateSuccess success = {}, CreateFailure failure = {}) = 0;
    virtual void Authenticate(AuthenticateSuccess success = {}, AuthenticateFailure failure = {}) = 0;
    /// The account of the last successful creation or authentication; absent before.
    virtual const IPlayerAccount* Account() const = 0;
    virtual IPlatformLogger* Logger() const = 0;
    virtual void SetLogger(IPlatformLogger* logger) = 0;
    /// Hands the platform's analytics to the login providers.
    virtual void SetupAnalytics(IAnalytics* analytics) = 0;
    /// The reporter must outlive the manager, or be replaced first.
    virtual void EnableAnalytics(IAccountManagerAnalytics* analytics) = 0;
};

/// Gives the install an account on the platform's account service, and lets later requests carry it.
class PlatformAccountManager final : public IPlatformAccountManagerInternal {
public:
    PlatformAccountManager(IPlatformNetworkingInternal& networking, AccountFile file,
                           IPlatformIdentificationInternal& identification, const IPlatformDeviceInfo& deviceInfo,
                           ILoginController& loginController);

    void CreateOrAuthenticate(ResultAction action = {}) override;
    void Create(CreateSuccess success = {}, CreateFailure failure = {}) override;
    void Authenticate(AuthenticateSuccess success = {}, AuthenticateFailure failure = {}) override;

    void AssociateAccountWithProvider(ProviderType type, std::function<void()> success,
                                      std::function<void(const IAccountAssociationError&)> failure) override;
    void RecoverAccountFromProvider(ProviderType type, std::function<void(const IPlatformPlayer&)> success,
                                    std::function<void(const IAccountRecoveryError&)> failure) override;
    void LoadAssociatedProviders(std::function<void(const std::vector<ProviderType>&)> success,
                                 std::function<void(const IProviderAssociationLoadError&)> failure) override;
    bool Logout(ProviderType type) override;
    bool IsLogged(ProviderType type) const override;
    bool IsAssociated(ProviderType type) const override;
    bool IsProviderEnabled(ProviderType type) const override;
    void SetupAnalytics(IAnalytics* analytics) override;
    void EnableAnalytics(IAccountManagerAnalytics* analytics) override { _reporter = analytics; }

    AuthenticationStatus Status() const override { return _status; }
    const IPlayerAccount* Account() const override { return _account ? &*_account : nullptr; }
    /// The stored account, which the tests read to see what was persisted.
    const AccountFile& File() const { return _file; }

    IPlatformLogger* Logger() const override { return _logger; }
    void SetLogger(IPlatformLogger* logger) override { _logger = logger; }

    /// The base address of the account service.
    static std::string ServiceUrl();

private:
    PlayerAccountData FreshAccountData() const;
    void Succeeded(const IPlayerAccount& account, const ResultAction& action);
    template <class Error, class Face>
    void Fail(const Error& error, const std::function<void(const Face&)>& failure);

    IPlatformNetworkingInternal& _networking;
    AccountFile _file;
    IPlatformIdentificationInternal& _identification;
    const IPlatformDeviceInfo& _deviceInfo;
    ILoginController& _loginController;
    std::optional<PlayerAccount> _account;
    AuthenticationStatus _status = AuthenticationStatus::Unauthenticated;
    /// Set by the platform builder after creation; absent until then and in a manager built alone, so each use checks.
    IPlatformLogger* _logger = nullptr;
    /// Absent until `EnableAnalytics`.
    IAccountManagerAnalytics* _reporter = nullptr;
    // Answers that arrive after the manager has ended (a platform disposed mid-request) are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform
