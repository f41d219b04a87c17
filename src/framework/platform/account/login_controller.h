#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/platform/account/login_providers.h"
#include "framework/platform/core/platform_threading.h"

namespace karvex::platform {

class IPlatformLogger;
class PlatformIdentification;
class PlatformNetworking;

KARVEX_ENUM(LoginControllerError, NotAvailable = 0, NotLoggedIn = 1, FailedToLogin = 2, ProviderNotFound = 3);

/// The account that a provider's user is linked to, with every provider linked to it.
struct RecoveredAccount {
    PlayerAccount Account;
    std::vector<ProviderType> Providers;
};

/// Logs the player in and out through the registered providers, and asks the account service which account a
/// provider's user has. It is the one controller there is, so the account manager holds the class itself and no
/// interface stands over it.
class LoginController {
public:
    using Providers = std::map<ProviderType, std::unique_ptr<ILoginProvider>>;
    using ProvidersSuccess = std::function<void(const std::vector<ProviderType>&)>;
    using Failure = std::function<void(const PlatformAccountError&)>;

    LoginController(PlatformNetworking& networking, const PlatformIdentification& identification);

    /// The registry, read and written. The getter keeps its `Get`, as `Providers` already names the registry's type.
    Providers& GetProviders() { return _providers; }
    void SetProviders(Providers providers) { _providers = std::move(providers); }
    void SetLogger(IPlatformLogger* logger) { _logger = logger; }
    /// Hands the platform's analytics to the social network's provider, when there is one.
    void SetupAnalytics(IAnalytics* analytics);

    void Login(ProviderType type, std::function<void(const PlayerInfoFromProvider&)> success, Failure failure);
    bool Logout(ProviderType type);
    bool IsLogged(ProviderType type) const;
    bool IsAssociated(ProviderType type) const;
    bool IsWaitingLoginResponse(ProviderType type) const;
    bool IsEnabled(ProviderType type) const;
    std::string GetUserId(ProviderType type) const;

    void RecoverAccount(ProviderType type,
                        std::function<void(const PlayerAccount&, const std::vector<ProviderType>&)> success,
                        Failure failure);
    void AssociateAccountToPlayer(const PlayerAccount& account, ProviderType type, ProvidersSuccess success,
                                  Failure failure);
    /// The two above as tasks: the found account or the error; no error once the account is linked.
    PlatformTask<std::pair<std::optional<RecoveredAccount>, std::optional<PlatformAccountError>>> RecoverAccount(
        ProviderType type);
    PlatformTask<std::optional<PlatformAccountError>> AssociateAccountToPlayer(const PlayerAccount& account,
                                                                               ProviderType type);
    void RequestAssociatedProviders(const PlayerAccount& account, ProvidersSuccess success, Failure failure);
    /// As above, and marks which providers are linked.
    void GetAccountProviders(const PlayerAccount& account, ProvidersSuccess success, Failure failure);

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

    PlatformNetworking& _networking;
    const PlatformIdentification& _identification;
    Providers _providers;
    IPlatformLogger* _logger = nullptr;
    // Answers that arrive after the controller has ended (a platform disposed mid-request) are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform
