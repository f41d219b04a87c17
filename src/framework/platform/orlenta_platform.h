#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/platform/account/account_manager.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_options.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "framework/platform/telemetry/platform_telemetry.h"

namespace karvex::core {
class ISerializer;
}

namespace karvex::platform::liveops {
class LiveOps;
struct LiveOpsOptions;
struct WheelOptions;
}  // namespace karvex::platform::liveops

namespace karvex::platform {

namespace metagame {
class MetagameConnection;
struct MetagameConnectionOptions;
}  // namespace metagame

namespace store {
class Store;
struct StoreOptions;
}  // namespace store

namespace config {
class ConfigurationManager;
class RemoteConfig;
struct RemoteConfigOptions;
}  // namespace config

class ABTest;
class AccountManagerAnalytics;
class CloudSaveClient;
class IPlatformCloudSave;
class IMetagameClient;
class IAnalytics;
class IPlatformLogger;
class LoginController;
class NotificationCenter;
class INotificationCenter;
class PlayerConsent;
class IRemoteLogger;
class AnalyticsOptions;
class IPlatformAuthenticationResult;

/// A set-up failure of the platform builder.
class PlatformBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The platform's services on trial.
class IPlatformExperimental {
public:
    virtual ~IPlatformExperimental() = default;

    virtual IPlatformCloudSave& CloudSave() const = 0;
};

/// The services on trial that the platform holds: its cloud-save document client.
struct OrlentaPlatformExperimental final : IPlatformExperimental {
    IPlatformCloudSave* cloudSave = nullptr;

    IPlatformCloudSave& CloudSave() const override { return *cloudSave; }
};

/// The platform as the game sees it, in the order its services are listed; the facade below holds the others too.
class IOrlentaPlatform {
public:
    virtual ~IOrlentaPlatform() = default;

    virtual PlatformEnvironment Environment() const = 0;
    virtual IPlatformAccountManager& Account() const = 0;
    virtual IPlatformDeviceInfo& DeviceInfo() const = 0;
    virtual IPlatformIdentification& Identification() const = 0;
    /// Absent when the logger could not be built.
    virtual IPlatformLogger* Logger() const = 0;
    virtual IPlatformNetworking& NetworkClient() const = 0;
    virtual IPlatformTelemetry& Telemetry() const = 0;
    /// The attribution service once it has started; absent unless the builder was given attribution and analytics.
    virtual IAdjust* Adjust() const = 0;
    /// Absent unless the builder was given analytics options.
    virtual IAnalytics* Analytics() const = 0;
    /// Absent unless the builder was given notification center options and the platform has analytics.
    virtual INotificationCenter* NotificationCenter() const = 0;
    /// Absent unless the builder was given store options and the platform has analytics and a logger.
    virtual store::Store* Store() const = 0;
    /// Absent unless the builder was given metagame connection options.
    virtual metagame::MetagameConnection* MetagameConnection() const = 0;
    /// Absent unless the builder was given configuration options.
    virtual config::ConfigurationManager* Configuration() const = 0;
    /// The services that the platform offers on trial.
    virtual const IPlatformExperimental& Experimental() const = 0;
    virtual void Dispose() = 0;
};

/// The platform facade: one instance of every platform service, built once per process.
///
/// Each service is handed to the others through its interface; the facade answers the services themselves. The
/// device's facts come from the engine's device layer; there is no Android or iOS library behind the services, and so
/// no bindings to one.
///
/// The services are set by the builder alone (a friend), while it builds, and not afterwards: each is handed by
/// reference to the services made after it (networking to the account manager, identification to telemetry and the
/// rest), so a service put in later would end the one they still hold and leave them pointing at freed memory.
class OrlentaPlatform final : public IOrlentaPlatform {
public:
    explicit OrlentaPlatform(const IOrlentaPlatformOptions& options);
    ~OrlentaPlatform() override;
    OrlentaPlatform(const OrlentaPlatform&) = delete;
    OrlentaPlatform& operator=(const OrlentaPlatform&) = delete;

    /// The platform constructed last, until it is disposed or the state is reset.
    static OrlentaPlatform* Shared();
    static void ResetState();

    PlatformEnvironment Environment() const override { return _environment; }
    PlatformAccountManager& Account() const override { return *_account; }
    /// The login controller that the account manager signs in through; the platform owns it, and the tests link
    /// and recover accounts through it as the account manager does.
    LoginController& Login() const { return *_loginController; }
    PlatformDeviceInfo& DeviceInfo() const override { return *_deviceInfo; }
    PlatformIdentification& Identification() const override { return *_identification; }
    IPlatformLogger* Logger() const override { return _logger.get(); }
    PlatformNetworking& NetworkClient() const override { return *_networking; }
    IPlatformThreading& Threading() const { return *_threading; }
    PlatformApplicationEvents& ApplicationEvents() const { return *_applicationEvents; }
    PlatformTelemetry& Telemetry() const override { return *_telemetry; }
    const OrlentaPlatformExperimental& Experimental() const override { return _experimental; }
    IAdjust* Adjust() const override { return _adjust ? _adjust->Instance() : nullptr; }
    /// Absent unless the builder was asked for analytics or player consent.
    platform::PlayerConsent* PlayerConsent() const { return _playerConsent.get(); }
    /// The player record that identification reads; the platform owns it, since identification only borrows it.
    PlatformPlayer& Player() const { return *_player; }
    IAnalytics* Analytics() const override { return _analytics.get(); }
    INotificationCenter* NotificationCenter() const override;
    store::Store* Store() const override { return _store.get(); }
    metagame::MetagameConnection* MetagameConnection() const override { return _metagameConnection.get(); }
    /// Absent unless the builder was given live-ops options, analytics and a metagame connection or client.
    liveops::LiveOps* LiveOps() const { return _liveOps.get(); }
    config::ConfigurationManager* Configuration() const override { return _configuration.get(); }
    /// Absent unless the builder was given remote-configuration options and the platform has analytics.
    config::RemoteConfig* RemoteConfig() const { return _remoteConfig.get(); }
    /// Absent unless the builder was given A/B-test options and the platform has a remote configuration.
    platform::ABTest* ABTest() const { return _abTest.get(); }
    /// The last authentication result (see `_authenticated`); the builder's store waits on it.
    bool IsAuthenticated() const { return _authenticated; }
    /// Whether `Dispose` has run: the platform stays answered by `PlatformSDK::Instance` afterwards.
    bool IsDisposed() const { return _disposed; }
    /// Absent unless the logger options switch remote logging on.
    IRemoteLogger* RemoteLogger() const;

    void Dispose() override;

private:
    friend class OrlentaPlatformBuilder;

    PlatformEnvironment _environment;
    // The last authentication result, kept here rather than on the builder: the builder may end before the answer
    // arrives, while the platform lives for the process.
    bool _authenticated = false;
    bool _disposed = false;
    // In the order of creation, so that they end in the reverse.
    std::unique_ptr<PlatformPlayer> _player;
    std::unique_ptr<PlatformThreading> _threading;
    std::unique_ptr<PlatformNetworking> _networking;
    std::unique_ptr<PlatformApplicationEvents> _applicationEvents;
    std::unique_ptr<PlatformIdentification> _identification;
    std::unique_ptr<PlatformDeviceInfo> _deviceInfo;
    std::unique_ptr<LoginController> _loginController;
    std::unique_ptr<PlatformAccountManager> _account;
    std::unique_ptr<PlatformTelemetry> _telemetry;
    std::unique_ptr<CloudSaveClient> _cloudSave;
    OrlentaPlatformExperimental _experimental;
    std::unique_ptr<IPlatformLogger> _logger;
    std::unique_ptr<platform::PlayerConsent> _playerConsent;
    std::shared_ptr<IAnalytics> _analytics;
    std::unique_ptr<AccountManagerAnalytics> _accountAnalytics;
    std::unique_ptr<platform::NotificationCenter> _notificationCenter;
    std::unique_ptr<platform::Adjust> _adjust;
    std::unique_ptr<config::ConfigurationManager> _configuration;
    std::unique_ptr<config::RemoteConfig> _remoteConfig;
    std::unique_ptr<platform::ABTest> _abTest;
    std::unique_ptr<metagame::MetagameConnection> _metagameConnection;
    std::unique_ptr<store::Store> _store;
    std::unique_ptr<liveops::LiveOps> _liveOps;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// Turns options into the platform. Each `With` returns the builder.
class OrlentaPlatformBuilder {
public:
    using AuthenticationResultHandler = std::function<void(OrlentaPlatform&, const IPlatformAuthenticationResult&)>;

    /// Throws PlatformBuildError when the options are not usable.
    explicit OrlentaPlatformBuilder(std::optional<OrlentaPlatformOptions> options);

    static bool IsAlreadyBuilt();

    OrlentaPlatformBuilder& WithPlayer(std::string accountId);
    /// Only the public id is used, as the account id.
    OrlentaPlatformBuilder& WithPlayer(const std::string& privateId, std::string publicId, const std::string& name);
    OrlentaPlatformBuilder& WithAdjust(std::string token, std::optional<AdjustOptions> options = {});
    /// The options' custom analytics becomes the platform's analytics service; without one the platform runs its own.
    /// Also asks for player consent, without which there is no analytics.
    OrlentaPlatformBuilder& WithAnalytics(std::string zirelAppId, const AnalyticsOptions& options);
    OrlentaPlatformBuilder& WithAnalytics(std::string zirelAppId);
    OrlentaPlatformBuilder& WithPlayerConsent();
    /// The center is made only when the platform has analytics.
    OrlentaPlatformBuilder& WithNotificationCenter(NotificationCenterOptions options);
    /// The store initializes once the account is authenticated.
    OrlentaPlatformBuilder& WithStore(store::StoreOptions options);
    OrlentaPlatformBuilder& WithConfiguration(ConfigurationOptions options);
    /// The builder's platform options go into the remote-configuration options.
    OrlentaPlatformBuilder& WithRemoteConfig(const config::RemoteConfigOptions& options);
    OrlentaPlatformBuilder& WithRemoteConfig();
    OrlentaPlatformBuilder& WithABTest(ABTestOptions options);
    OrlentaPlatformBuilder& WithTelemetry(TelemetryOptions options);
    OrlentaPlatformBuilder& WithLiveOps(const liveops::LiveOpsOptions& options);
    OrlentaPlatformBuilder& WithLiveOpsWheel(const liveops::WheelOptions& options);
    /// The platform's own connection to a metagame server, signed in through the platform account. The handshake
    /// parameter "stack" names the server's stack.
    OrlentaPlatformBuilder& WithMetagameConnection(std::string host, std::uint16_t port, const std::string& stack,
                                                   const metagame::MetagameConnectionOptions& options);
    /// The same with the default options.
    OrlentaPlatformBuilder& WithMetagameConnection(std::string host, std::uint16_t port, const std::string& stack);
    /// A game-server connection that the host keeps, whose pushes live-ops hears in place of those of the platform's
    /// own connection; it must outlive the platform. The live-ops builder needs a metagame client, yet the usual
    /// options hand it none, so where it comes from is the host's choice: the platform's own connection unless the
    /// host names one here. The game switches live-ops off and never calls it; the live-ops tests do, running the
    /// service over a plain socket to the test server, as the platform's own connection would first need a platform
    /// account signed in there.
    OrlentaPlatformBuilder& WithMetagameClient(IMetagameClient* client);
    OrlentaPlatformBuilder& WithLoggerOptions(PlatformLoggerOptions options);
    OrlentaPlatformBuilder& WithNetworkingOptions(std::optional<PlatformNetworkingOptions> options);
    OrlentaPlatformBuilder& WithCustomStoragePath(std::filesystem::path path);
    OrlentaPlatformBuilder& WithAuthenticationResultHandler(AuthenticationResultHandler handler);
    /// Handlers may be added and removed from any thread, also once the platform is built: each result reaches those
    /// present when it arrives. A callable cannot be compared with another, so a handler is removed by the id that
    /// adding it returned, and a lock over the list takes the place of swapping one combined handler.
    using HandlerId = std::uint64_t;
    HandlerId AddAuthenticationResultHandler(AuthenticationResultHandler handler);
    void RemoveAuthenticationResultHandler(HandlerId id);

    const std::filesystem::path& StoragePath() const { return _storagePath; }

    /// Throws PlatformBuildError when a platform exists already or the player's id is no UUID.
    std::unique_ptr<OrlentaPlatform> Build();

private:
    std::shared_ptr<const IOrlentaPlatformOptions> _options;
    std::optional<std::string> _accountId;
    // Whether the account is authenticated is kept on the platform (see `OrlentaPlatform::IsAuthenticated`).
    bool _shouldUsePlayerConsent = false;
    std::optional<ABTestOptions> _abTest;
    std::shared_ptr<AnalyticsOptions> _analytics;
    std::shared_ptr<AdjustOptions> _adjust;
    std::optional<ConfigurationOptions> _configuration;
    std::optional<PlatformNetworkingOptions> _networking;
    std::shared_ptr<liveops::LiveOpsOptions> _liveOps;
    std::shared_ptr<metagame::MetagameConnectionOptions> _metagameConnection;
    std::shared_ptr<store::StoreOptions> _store;
    PlatformLoggerOptions _loggerOptions{PlatformLogLevel::Info};
    std::optional<NotificationCenterOptions> _notificationCenter;
    std::optional<TelemetryOptions> _telemetry;
    std::shared_ptr<config::RemoteConfigOptions> _remoteConfig;
    std::shared_ptr<liveops::WheelOptions> _wheel;
    std::filesystem::path _storagePath;
    std::shared_ptr<const core::ISerializer> _serializer;
    struct AuthenticationHandlers;
    std::shared_ptr<AuthenticationHandlers> _handlers;
    // The host's own game-server connection for live-ops (see WithMetagameClient), beyond the usual options.
    IMetagameClient* _metagameClient = nullptr;
};

}  // namespace karvex::platform
