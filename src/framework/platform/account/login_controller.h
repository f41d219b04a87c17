#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/platform/account/login_providers.h"
#include "framework/platform/core/platform_threading.h"

namespace karvex::platform {

class IPlatformLogger;
class IPlatformIdentification;
class IPlatformNetworkingInternal;

KARVEX_ENUM(LoginControllerError, NotAvailable = 0, NotLoggedIn = 1, FailedToLogin = 2, ProviderNotFound = 3);

/// The account that a provider's user is linked to, with every provider linked to it.
struct RecoveredAccount {
    PlayerAccount Account;
    std::vector<ProviderType> Providers;
};

/// Logs the player in and out through the registered providers, and asks the account service which account a
/// provider's user has.
class ILoginController {
public:
    using Providers = std::map<ProviderType, std::unique_ptr<ILoginProvider>>;
    using ProvidersSuccess = std::function<void(const std::vector<ProviderType>&)>;
    using Failure = std::function<void(const IPlatformAccountError&)>;
    using RecoverSuccess = std::function<void(const IPlayerAccount&, const std::vector<ProviderType>&)>;

    virtual ~ILoginController() = default;

    /// The registry, read and written. The getter keeps its `Get`, as `Providers` already names the registry's type.
    virtual Providers& GetProviders() = 0;
    virtual void SetProviders(Providers providers) = 0;
    // Every callback may be left out. The two forms that have an awaitable twin take their success callback, which
    // tells them apart from it.
    virtual void Login(ProviderType type, std::function<void(const PlayerInfoFromProvider&)> success = {},
                       Failure failure = {}) = 0;
    virtual bool Logout(ProviderType type) = 0;
    virtual bool IsLogged(ProviderType type) const = 0;
    virtual bool IsAssociated(ProviderType type) const = 0;
    virtual bool IsWaitingLoginResponse(ProviderType type) const = 0;
    virtual bool IsEnabled(ProviderType type) const = 0;
    virtual std::string GetUserId(ProviderType type) const = 0;
    /// The found account and its providers, or the error.
    virtual PlatformTask<std::pair<std::optional<RecoveredAccount>, std::optional<PlatformAccountError>>>
    RecoverAccount(ProviderType type) = 0;
    virtual void RecoverAccount(ProviderType type, RecoverSuccess success, Failure failure = {}) = 0;
    /// No error once the account is linked.
    virtual PlatformTask<std::optional<PlatformAccountError>> AssociateAccountToPlayer(const IPlayerAccount& account,
                                                                                       ProviderType type) = 0;
    virtual void AssociateAccountToPlayer(const IPlayerAccount& account, ProviderType type, ProvidersSuccess success,
                                          Failure failure = {}) = 0;
    /// As below, and marks which providers are linked.
    virtual void GetAccountProviders(const IPlayerAccount& account, ProvidersSuccess success, Failure failure) = 0;
    virtual void RequestAssociatedProviders(const IPlayerAccount& account, ProvidersSuccess success,
                                            Failure failure) = 0;
    /// Hands the platform's analytics to the social network's provider, when there is one.
    virtual void SetupAnalytics(IAnalytics* analytics) = 0;
};

class LoginController final : public ILoginController {
public:
    LoginController(IPlatformNetworkingInternal& networking, const IPlatformIdentification& identification);

    Providers& GetProviders() override { return _providers; }
    void SetProviders(Providers providers) override { _providers = std::move(providers); }
    void SetLogger(IPlatformLogger* logger) { _logger = logger; }
    void SetupAnalytics(IAnalytics* analytics) override;

    void Login(ProviderType type, std::function<void(const PlayerInfoFromProvider&)> success = {},
               Failure failure = {}) override;
    bool Logout(ProviderType type) override;
    bool IsLogged(ProviderType type) const override;
    bool IsAssociated(ProviderType type) const override;
    bool IsWaitingLoginResponse(ProviderType type) const override;
    bool IsEnabled(ProviderType type) const override;
    std::string GetUserId(ProviderType type) const override;

    void RecoverAccount(ProviderType type, RecoverSuccess success, Failure failure = {}) override;
    void AssociateAccountToPlayer(const IPlayerAccount& account, ProviderType type, ProvidersSuccess success,
                                  Failure failure = {}) override;
    PlatformTask<std::pair<std::optional<RecoveredAccount>, std::optional<PlatformAccountError>>> RecoverAccount(
        ProviderType type) override;
    PlatformTask<std::optional<PlatformAccountError>> AssociateAccountToPlayer(const IPlayerAccount& account,
                                                                               ProviderType type) override;
    void RequestAssociatedProviders(const IPlayerAccount& account, ProvidersSuccess success, Failure failure) override;
    void GetAccountProviders(const IPlayerAccount& account, ProvidersSuccess success, Failure failure) override;

    static PlatformAccountError ToAccountError(LoginControllerError kind, ProviderType type,
                                               const std::string& additional = {});

private:
    /// The account service's addresses of an account lookup, a link, and an account's provider list.
    static std::string RecoverAccountRoute(const std::string& providerName);
    static std::string AssociateAccountRoute(const std::string& providerName);
    static std::string GetAccountProvidersRoute(const std::string& accountId);

    ILoginProvider* Find(ProviderType type) const;
    /// The provider when it can be asked, else the error to report.
    std::optional<PlatformAccountError> Check(ProviderType type) const;
    std::vector<ProviderType> Parse(const std::vector<Provider>& providers) const;
    void MarkAssociated(const std::vector<ProviderType>& types);

    IPlatformNetworkingInternal& _networking;
    const IPlatformIdentification& _identification;
    Providers _providers;
    /// Set by the platform builder after creation; absent until then and in a controller built alone, so each use
    /// checks.
    IPlatformLogger* _logger = nullptr;
    // Answers that arrive after the controller has ended (a platform disposed mid-request) are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform
