#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "engine/sdk/social.h"
#include "framework/platform/account/player_account.h"

namespace karvex::core {
class FilePersistency;
}

namespace karvex::platform {

class IAnalytics;
class IPlatformApplicationEvents;
class IPlatformLogger;
class IPlatformIdentification;

KARVEX_ENUM(ProviderType, GameCenter = 0, GooglePlayGames = 1, Facebook = 2, SignInWithApple = 3, DeviceId = 4,
            Dummy = 99, Test = 100);

/// The names by which the account service knows the providers.
struct ProviderTypes {
    static std::string ToCanonicalString(ProviderType type);
    /// Compared in lower case; also takes the member names.
    static std::optional<ProviderType> From(std::string_view text);
    static std::vector<ProviderType> All();
};

/// A sign-in system that reports its user's id and access token.
class ILoginProvider {
public:
    using Success = std::function<void(const PlayerInfoFromProvider&)>;
    using Failure = std::function<void(const std::string&)>;

    virtual ~ILoginProvider() = default;

    virtual void Login(Success success, Failure failure) = 0;
    virtual bool Logout() = 0;
    virtual bool IsLogged() const = 0;
    virtual bool IsWaitingLoginResponse() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual std::optional<std::string> GetUserId() const = 0;
    virtual std::optional<std::string> GetUserToken() const = 0;
    virtual std::optional<std::string> GetProviderName() const = 0;
    virtual void SetupAnalytics(IAnalytics* /*analytics*/) {}

    bool IsAssociated() const { return _isAssociated; }
    void SetAssociated(bool associated) { _isAssociated = associated; }

private:
    bool _isAssociated = false;
};

/// A provider that this platform does not have: every attempt fails with a logged error. One that the account service
/// knows by a canonical name answers it as its provider name, without a log.
class NotAvailableProvider : public ILoginProvider {
public:
    void Login(Success success, Failure failure) override;
    bool Logout() override;
    bool IsLogged() const override;
    bool IsWaitingLoginResponse() const override;
    bool IsEnabled() const override { return false; }
    std::optional<std::string> GetUserId() const override;
    std::optional<std::string> GetUserToken() const override;
    std::optional<std::string> GetProviderName() const override;

protected:
    NotAvailableProvider(std::string className, IPlatformLogger* logger,
                         std::optional<std::string> providerName = std::nullopt);

private:
    void Refuse() const;

    std::string _className;
    /// Absent in a provider built without one, so each use checks.
    IPlatformLogger* _logger;
    std::optional<std::string> _providerName;
};

/// Game Center's sign-in, which only Apple's systems have.
class GameCenterProvider final : public NotAvailableProvider {
public:
    explicit GameCenterProvider(IPlatformLogger* logger)
        : NotAvailableProvider("GameCenterProvider", logger, "gamecenter") {}
};

/// The store's games service as a login provider of the platform, which this platform does not offer.
class GooglePlayGamesProvider final : public NotAvailableProvider {
public:
    explicit GooglePlayGamesProvider(IPlatformLogger* logger)
        : NotAvailableProvider("GooglePlayGamesProvider", logger, "googleplay") {}
};

/// Sign-in with Apple, which only Apple's systems have. It is handed the application events and its file store,
/// "platform_sign_in_with_apple.json", and keeps only the logger. No sign-in object is handed in: this platform has no
/// sign-in-with-Apple library to make one from.
class SignInWithAppleProvider final : public NotAvailableProvider {
public:
    SignInWithAppleProvider(IPlatformLogger* logger, IPlatformApplicationEvents&, const core::FilePersistency&)
        : NotAvailableProvider("SignInWithAppleProvider", logger) {}
};

/// The social network's sign-in, through the device's social sign-in service.
class FacebookProvider final : public ILoginProvider {
public:
    /// The user of a login: the access token's user id and text, with the token as the sign-in service gave it.
    struct PlayerInfo : PlayerInfoFromProvider {
        explicit PlayerInfo(sdk::SocialAccount accessToken)
            : PlayerInfoFromProvider{accessToken.userId, accessToken.accessToken},
              AccessToken(std::move(accessToken)) {}

        sdk::SocialAccount AccessToken;
    };

    /// The device's social sign-in service is started with the engine and chooses the permissions it asks for; it
    /// offers no start step, app-activation event or permission list, so the provider is made from the logger alone
    /// and sends nothing at construction. The analytics come later through `SetupAnalytics`.
    explicit FacebookProvider(IPlatformLogger* logger);

    void Login(Success success, Failure failure) override;
    bool Logout() override;
    bool IsLogged() const override;
    bool IsWaitingLoginResponse() const override { return _isWaiting; }
    bool IsEnabled() const override { return true; }
    std::optional<std::string> GetUserId() const override;
    std::optional<std::string> GetUserToken() const override;
    std::optional<std::string> GetProviderName() const override { return "facebook"; }
    /// Kept for the provider's own events.
    void SetupAnalytics(IAnalytics* analytics) override { _analytics = analytics; }
    IAnalytics* Analytics() const { return _analytics; }

private:
    /// Absent in a provider built without one, so each use checks.
    IPlatformLogger* _logger;
    IAnalytics* _analytics = nullptr;
    std::optional<PlayerInfo> _user;
    bool _isWaiting = false;
};

/// A user that the tester names, kept in "platform_dummy_provider.json" until logout, its token sealed.
class DummyProvider final : public ILoginProvider {
public:
    /// Asks the tester for an id and a token; a cancelled prompt answers nothing.
    using Prompt = std::function<void(const std::string& providerName,
                                      std::function<void(std::optional<PlayerInfoFromProvider>)> answer)>;

    DummyProvider(std::filesystem::path file, Prompt prompt);

    void Login(Success success, Failure failure) override;
    bool Logout() override;
    bool IsLogged() const override { return _user.has_value(); }
    bool IsWaitingLoginResponse() const override { return _isWaiting; }
    bool IsEnabled() const override { return true; }
    std::optional<std::string> GetUserId() const override;
    std::optional<std::string> GetUserToken() const override;
    std::optional<std::string> GetProviderName() const override { return "dummy"; }

private:
    /// Read and written here rather than through FilePersistency, for the reasons of AccountFile: the token is sealed,
    /// and a damaged file binds no user.
    std::filesystem::path _file;
    Prompt _prompt;
    std::optional<PlayerInfoFromProvider> _user;
    bool _isWaiting = false;
};

/// Logs in with the install's device id. It keeps no logger, as none of its operations logs. The builder does not
/// register it: the account service is never asked about a device-id user in this game.
class DeviceIdProvider final : public ILoginProvider {
public:
    explicit DeviceIdProvider(const IPlatformIdentification& identification);

    void Login(Success success, Failure failure) override;
    bool Logout() override;
    bool IsLogged() const override { return _user.has_value(); }
    bool IsWaitingLoginResponse() const override { return false; }
    bool IsEnabled() const override { return true; }
    std::optional<std::string> GetUserId() const override;
    std::optional<std::string> GetUserToken() const override;
    std::optional<std::string> GetProviderName() const override { return "deviceid"; }

private:
    const IPlatformIdentification& _identification;
    std::optional<PlayerInfoFromProvider> _user;
};

/// Answers at once, always with the fixed test user of the "platform" setting "testUser", under the social network's
/// name. Its token is a credential: it is never logged. The builder does not register it: it is there to
/// try the provider routes with a known user, which the game itself never does.
class TestProvider final : public ILoginProvider {
public:
    void Login(Success success, Failure failure) override;
    bool Logout() override { return true; }
    bool IsLogged() const override { return true; }
    bool IsWaitingLoginResponse() const override { return false; }
    bool IsEnabled() const override { return true; }
    std::optional<std::string> GetUserId() const override;
    std::optional<std::string> GetUserToken() const override;
    std::optional<std::string> GetProviderName() const override { return "facebook"; }
};

}  // namespace karvex::platform
