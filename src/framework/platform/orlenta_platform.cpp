/*
 * Assembles the platform's services into one object and keeps track of the single instance that is
 * current. The builder's With... methods only record choices; `Build` turns them into services,
 * first the core ones that each platform has, then the optional ones whose prerequisites are
 * there. Between the two it starts the account's authentication, whose answer sets the platform's
 * authenticated state and reaches the registered handlers. The constructor publishes the platform
 * in a shared slot, which blocks another `Build` until `Dispose`, the destructor or `ResetState`
 * empties it.
 */
#include "framework/platform/orlenta_platform.h"

#include <mutex>

#include "base/bytes.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/scene/global.h"
#include "framework/core/save/file_persistency.h"
#include "framework/platform/abtest/platform_ab_test.h"
#include "framework/platform/account/account_manager.h"
#include "framework/platform/account/dummy_provider_login.h"
#include "framework/platform/account/login_controller.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/analytics/platform_analytics.h"
#include "framework/platform/cloud_save_client.h"
#include "framework/platform/config/configuration_manager.h"
#include "framework/platform/config/platform_remote_config.h"
#include "framework/platform/consent/player_consent.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/core/remote_logger.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/liveops/live_ops.h"
#include "framework/platform/metagame/metagame_connection.h"
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/networking/platform_services.h"
#include "framework/platform/networking/service_client.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "framework/platform/sdk/notification_center.h"
#include "framework/platform/store/store.h"
#include "framework/platform/telemetry/metrics.h"
#include "framework/platform/telemetry/platform_telemetry.h"

namespace karvex::platform {
namespace {

// A plain pointer that owns nothing; null means that no platform is current and `Build` may go
// ahead.
Global<OrlentaPlatform*> shared;

constexpr std::string_view Aborting = " Aborting Orlenta Platform's initialization.";

}  // namespace

// Publishing happens here, so `Shared` answers this platform as soon as it is constructed, while
// `Build` is still filling in its services.
OrlentaPlatform::OrlentaPlatform(const IOrlentaPlatformOptions& options) : _environment(options.Environment()) {
    *shared = this;
}

// A platform that ends without being disposed (a test's, or one whose build threw after its construction) must not
// leave the shared instance pointing at it, nor stop the next build.
OrlentaPlatform::~OrlentaPlatform() {
    if (shared.Exists() && *shared == this) *shared = nullptr;
}

OrlentaPlatform* OrlentaPlatform::Shared() {
    return *shared;
}

// Only forgets the platform: it is neither disposed nor destroyed, and its owner still holds it. A
// new `Build` is possible right after.
void OrlentaPlatform::ResetState() {
    Log::Info("[OrlentaPlatform] Resetting state.");
    *shared = nullptr;
}

IRemoteLogger* OrlentaPlatform::RemoteLogger() const {
    // The cast gives null both for a platform without a logger and for a logger of another kind,
    // so callers must expect null in either case.
    const auto* logger = dynamic_cast<const PlatformLogger*>(_logger.get());
    return logger ? logger->Remote() : nullptr;
}

INotificationCenter* OrlentaPlatform::NotificationCenter() const {
    return _notificationCenter.get();
}

// Ends the four optional services that need an explicit end; each may be absent, depending on what
// the builder was asked for. The destructor does not call this, it only empties the shared slot,
// so an owner who wants these services ended must dispose first.
void OrlentaPlatform::Dispose() {
    // A second disposal (the application's shutdown after a test or tool disposed it) must not end the services twice.
    if (!_disposed) {
        if (_analytics) _analytics->Dispose();
        if (_notificationCenter) _notificationCenter->Dispose();
        if (_liveOps) _liveOps->Dispose();
        if (_remoteConfig) _remoteConfig->Dispose();
    }
    _disposed = true;
    // Only while it is this one: a platform disposed after another was built must leave the newer one shared.
    if (*shared == this) *shared = nullptr;
}

// The member initializers run before any check, so missing options are first replaced by a
// placeholder that keeps `_options` non-null; the body then refuses to go on. `value_or` copies
// here, which leaves `options` intact for that test.
OrlentaPlatformBuilder::OrlentaPlatformBuilder(std::optional<OrlentaPlatformOptions> options)
    : _options(std::make_shared<OrlentaPlatformOptions>(options.value_or(OrlentaPlatformOptions("")))),
      _handlers(std::make_shared<AuthenticationHandlers>()) {
    if (!options) {
        throw PlatformBuildError(
            "Orlenta Platform cannot be built if 'OrlentaPlatformOptions' is null. The Orlenta Platform API will "
            "explicitly state when a field or parameter is nullable." +
            std::string(Aborting));
    }
    if (_options->GameTokenId().empty()) {
        throw PlatformBuildError(
            "Orlenta Platform cannot be built if one or more of 'OrlentaPlatformOptions' fields are null. The Orlenta "
            "Platform API will explicitly state when a field or parameter is nullable." +
            std::string(Aborting));
    }
    // Must precede the lines below, which make a folder name and the logger's defaults out of the
    // environment.
    if (!IsDefined(_options->Environment())) {
        throw PlatformBuildError("Invalid 'PlatformEnvironment'." + std::string(Aborting));
    }
    // One folder per environment, so that the stored accounts of different environments do not
    // mix. This and the logger options are defaults that `WithCustomStoragePath` and
    // `WithLoggerOptions` replace.
    _storagePath = DataFolder::Path() / (EnumName(_options->Environment()) + "-Data");
    _loggerOptions = PlatformLoggerOptions::DefaultOptions(_options->Environment());
    _serializer = std::make_shared<core::JsonSerializer>();
}

bool OrlentaPlatformBuilder::IsAlreadyBuilt() {
    return OrlentaPlatform::Shared() != nullptr;
}

// The id is not checked here: a malformed one makes `Build` throw.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithPlayer(std::string accountId) {
    _accountId = std::move(accountId);
    return *this;
}

// Only the public id, the second argument, is used; the other two are ignored.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithPlayer(const std::string&, std::string publicId,
                                                           const std::string&) {
    return WithPlayer(std::move(publicId));
}

// The token argument wins over a token inside the options, as it is written after they are copied.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithAdjust(std::string token, std::optional<AdjustOptions> options) {
    _adjust = std::make_shared<AdjustOptions>(options.value_or(AdjustOptions{}));
    _adjust->Token = std::move(token);
    return *this;
}

// Also switches on the player consent, because `Build` creates analytics only when the consent
// service exists. The app id given here replaces the one in the options.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithAnalytics(std::string zirelAppId, const AnalyticsOptions& options) {
    _shouldUsePlayerConsent = true;
    _analytics = std::make_shared<AnalyticsOptions>(options);
    _analytics->SetZirelAppId(std::move(zirelAppId));
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithAnalytics(std::string zirelAppId) {
    return WithAnalytics(std::move(zirelAppId), AnalyticsOptions({}, nullptr));
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithPlayerConsent() {
    _shouldUsePlayerConsent = true;
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithNotificationCenter(NotificationCenterOptions options) {
    _notificationCenter = std::move(options);
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithStore(store::StoreOptions options) {
    _store = std::make_shared<store::StoreOptions>(std::move(options));
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithLiveOps(const liveops::LiveOpsOptions& options) {
    _liveOps = std::make_shared<liveops::LiveOpsOptions>(options);
    return *this;
}

// Has an effect only together with `WithLiveOps`: the wheel is handed to the live ops builder and
// is not built by itself.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithLiveOpsWheel(const liveops::WheelOptions& options) {
    _wheel = std::make_shared<liveops::WheelOptions>(options);
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithMetagameConnection(std::string host, std::uint16_t port,
                                                                       const std::string& stack) {
    return WithMetagameConnection(std::move(host), port, stack, metagame::MetagameConnectionOptions());
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithMetagameConnection(
    std::string host, std::uint16_t port, const std::string& stack,
    const metagame::MetagameConnectionOptions& options) {
    // The options are copied first and the arguments written over them, so the arguments win: a
    // port of 1 in the options and 2 as the argument connects to 2. A "stack" entry among the
    // handshake parameters is replaced too, the others stay.
    _metagameConnection = std::make_shared<metagame::MetagameConnectionOptions>(options);
    _metagameConnection->Host = std::move(host);
    _metagameConnection->Port = port;
    _metagameConnection->HandshakeParameters["stack"] = stack;
    return *this;
}

// The pointer is kept without ownership, so the host must keep the client alive. Passing null
// returns to the platform's own connection.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithMetagameClient(IMetagameClient* client) {
    _metagameClient = client;
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithConfiguration(ConfigurationOptions options) {
    _configuration = std::move(options);
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithRemoteConfig(const config::RemoteConfigOptions& options) {
    _remoteConfig = std::make_shared<config::RemoteConfigOptions>(options);
    // Whatever platform options the caller put in are replaced by the builder's own, shared rather
    // than copied, so remote config and platform work from the same object.
    _remoteConfig->Options = _options;
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithRemoteConfig() {
    return WithRemoteConfig(config::RemoteConfigOptions{});
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithABTest(ABTestOptions options) {
    _abTest = std::move(options);
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithTelemetry(TelemetryOptions options) {
    _telemetry = options;
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithLoggerOptions(PlatformLoggerOptions options) {
    _loggerOptions = options;
    return *this;
}

OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithNetworkingOptions(
    std::optional<PlatformNetworkingOptions> options) {
    _networking = options.value_or(PlatformNetworkingOptions::Default());
    return *this;
}

// May come before or after the other With... calls, since the paths of the single files are formed
// only in `Build`.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithCustomStoragePath(std::filesystem::path path) {
    _storagePath = std::move(path);
    return *this;
}

// The authentication handlers, held through a shared pointer by both the builder and the callback
// that `Build` registers. The list therefore outlives the builder, and a handler added or removed
// after `Build` still counts when the answer arrives. The mutex guards the counter and the list.
struct OrlentaPlatformBuilder::AuthenticationHandlers {
    std::mutex mutex;
    HandlerId next = 0;
    std::vector<std::pair<HandlerId, AuthenticationResultHandler>> handlers;

    // Copies the handlers under the lock so that they can be called without it. A handler may then
    // add or remove handlers itself, which would otherwise lock the same non-recursive mutex
    // twice. One removed while a round is running can still be called in that round.
    std::vector<AuthenticationResultHandler> Snapshot() {
        const std::lock_guard lock(mutex);
        std::vector<AuthenticationResultHandler> snapshot;
        for (const auto& [id, handler] : handlers) snapshot.push_back(handler);
        return snapshot;
    }
};

// Drops the id, so a handler that must be removable later has to be added with
// `AddAuthenticationResultHandler`.
OrlentaPlatformBuilder& OrlentaPlatformBuilder::WithAuthenticationResultHandler(AuthenticationResultHandler handler) {
    AddAuthenticationResultHandler(std::move(handler));
    return *this;
}

OrlentaPlatformBuilder::HandlerId OrlentaPlatformBuilder::AddAuthenticationResultHandler(
    AuthenticationResultHandler handler) {
    const std::lock_guard lock(_handlers->mutex);
    // Ids count up from 1 and are not given out again after a removal: with 1 and 2 added and 1
    // removed, the next is 3. An old id thus cannot remove a newer handler.
    const HandlerId id = ++_handlers->next;
    _handlers->handlers.emplace_back(id, std::move(handler));
    return id;
}

// An unknown id, or one removed before, changes nothing.
void OrlentaPlatformBuilder::RemoveAuthenticationResultHandler(HandlerId id) {
    const std::lock_guard lock(_handlers->mutex);
    std::erase_if(_handlers->handlers, [id](const auto& entry) { return entry.first == id; });
}

// Creates the core services in the order of their dependencies, hands them to a new platform,
// starts the authentication and then adds the optional services. The recorded choices are read and
// not moved out, so the same builder can build again once the shared slot is empty. An exception
// before the platform's construction leaves that slot untouched.
std::unique_ptr<OrlentaPlatform> OrlentaPlatformBuilder::Build() {
    if (IsAlreadyBuilt()) {
        throw PlatformBuildError("The Orlenta Platform SDK can only be initialized once." + std::string(Aborting));
    }
    // The account's and the dummy provider's files hold a token, which they keep sealed, and read a torn or damaged
    // file as holding nothing (see AccountFile), so only the sign-in-with-Apple store goes through the serializer.
    const std::filesystem::path accountPath = _storagePath / "platform_account_manager.json";
    const core::FilePersistency signInWithApplePersistency((_storagePath / "platform_sign_in_with_apple.json").string(),
                                                           _serializer);
    auto player = std::make_unique<PlatformPlayer>(_accountId, _storagePath, !_accountId, accountPath);
    // Asks the player rather than `_accountId`, so the check covers an id from `WithPlayer` as
    // well as one the player obtained without it.
    if (!UUIDValidator::IsValidUUID(player->AccountId())) {
        throw PlatformBuildError("Orlenta Platform cannot be built with invalid account ID '" + player->AccountId() +
                                 "'.Player account ID should have UUID format.");
    }
    // Each service takes references to those above it, so these lines cannot be reordered freely:
    // networking needs threading, the login controller needs networking and identification, and
    // the account needs the login controller.
    auto threading = std::make_unique<PlatformThreading>();
    auto networking = std::make_unique<PlatformNetworking>(*threading, _networking);
    auto events = std::make_unique<PlatformApplicationEvents>();
    auto identification = std::make_unique<PlatformIdentification>(
        _options->GameTokenId(), _options->Environment(), *player,
        PlatformIdentificationOptions{"platform_identification.json", _storagePath.string()});
    auto deviceInfo = std::make_unique<PlatformDeviceInfo>(*events);
    auto loginController = std::make_unique<LoginController>(*networking, *identification);
    auto account = std::make_unique<PlatformAccountManager>(*networking, AccountFile(accountPath), *identification,
                                                            *deviceInfo, *loginController);
    auto telemetry = std::make_unique<PlatformTelemetry>(_telemetry, *identification, *events, *networking, *threading);
    auto cloudSave = std::make_unique<CloudSaveClient>(*networking, *identification);
    // A logger that cannot be built leaves the platform without one; the services then log nothing.
    std::unique_ptr<PlatformLogger> logger =
        PlatformLoggerBuilder(identification.get(), threading.get(), _loggerOptions)
            .SetRemoteLoggerDependencies(networking.get(), events.get(), threading.get())
            .Build()
            .logger;
    // The logger is itself built from threading and networking, so these cannot receive it in
    // their constructors; setting it afterwards breaks the circle. The pointer may be null here.
    threading->SetLogger(logger.get());
    networking->SetLogger(logger.get());
    account->SetLogger(logger.get());
    loginController->SetLogger(logger.get());
    // The providers come last because several take the logger, while the login controller had to
    // exist earlier for the account.
    LoginController::Providers providers;
    providers[ProviderType::SignInWithApple] =
        std::make_unique<SignInWithAppleProvider>(logger.get(), *events, signInWithApplePersistency);
    providers[ProviderType::Dummy] = std::make_unique<DummyProvider>(_storagePath / "platform_dummy_provider.json",
                                                                     DummyProviderLoginViewController::Prompt());
    providers[ProviderType::Facebook] = std::make_unique<FacebookProvider>(logger.get());
    providers[ProviderType::GameCenter] = std::make_unique<GameCenterProvider>(logger.get());
    providers[ProviderType::GooglePlayGames] = std::make_unique<GooglePlayGamesProvider>(logger.get());
    loginController->SetProviders(std::move(providers));

    auto platform = std::make_unique<OrlentaPlatform>(*_options);
    // Moving the unique pointers passes on ownership but leaves the objects where they are, so the
    // references that the services hold to each other stay valid.
    platform->_player = std::move(player);
    platform->_threading = std::move(threading);
    platform->_networking = std::move(networking);
    platform->_applicationEvents = std::move(events);
    platform->_identification = std::move(identification);
    platform->_deviceInfo = std::move(deviceInfo);
    platform->_loginController = std::move(loginController);
    platform->_account = std::move(account);
    platform->_telemetry = std::move(telemetry);
    platform->_cloudSave = std::move(cloudSave);
    // Taken from the platform's member because the local pointer was emptied by the move; the
    // experimental view points at the same client and does not own it.
    platform->_experimental.cloudSave = platform->_cloudSave.get();
    platform->_logger = std::move(logger);

    // The account is created or authenticated at the end of the core set-up, before the optional services: its answer
    // comes through the networking in a later frame, by when they all exist. `authenticated` follows every result,
    // the start's and any later login's (a provider login, a recovered account).
    OrlentaPlatform& built = *platform;
    // These callbacks hold the platform by reference and can outlast it. Each therefore looks
    // first at a weak pointer to the platform's own `_alive`, which expires with the platform, and
    // touches `built` only after that.
    built._account->OnAuthenticated.Subscribe([&built, alive = std::weak_ptr(built._alive)] {
        if (!alive.expired()) built._authenticated = true;
    });
    built._account->OnFailedToAuthenticate.Subscribe(
        [&built, alive = std::weak_ptr(built._alive)](const IPlatformAccountError&) {
            if (!alive.expired()) built._authenticated = false;
        });
    // Comes after the two subscriptions, so that no result can pass them by. The callback captures
    // the shared handler list and not the builder, which may be gone when the answer arrives.
    built._account->CreateOrAuthenticate([&built, alive = std::weak_ptr(built._alive),
                                          handlers = _handlers](const IPlatformAuthenticationResult& result) {
        if (alive.expired()) return;
        // Set before the handlers run, so that a handler asking the platform sees the state that
        // belongs to this result.
        built._authenticated = !result.Error();
        for (const auto& handler : handlers->Snapshot()) handler(built, result);
    });

    // Precedes the analytics, which take the consent by reference. `WithPlayerConsent` alone gives
    // a platform with consent and no analytics.
    if (_shouldUsePlayerConsent) {
        platform->_playerConsent = std::make_unique<platform::PlayerConsent>();
        platform->_playerConsent->Initialize();
    }
    if (_analytics && platform->_playerConsent) {
        // Custom analytics take the place of the built-in ones and are shared with whoever
        // supplied them; disposing the platform calls `Dispose` on them as well.
        if (_analytics->CustomAnalytics()) {
            platform->_analytics = _analytics->CustomAnalytics();
        } else {
            platform->_analytics = std::make_shared<platform::Analytics>(*_analytics, *platform->_identification,
                                                                         *platform->_playerConsent);
        }
        // The account was created, and its authentication started, before analytics existed, so it
        // receives them through setters. It gets plain pointers; the platform owns both objects.
        platform->_account->SetupAnalytics(platform->_analytics.get());
        platform->_accountAnalytics =
            std::make_unique<AccountManagerAnalytics>(*platform->_identification, *platform->_analytics);
        platform->_account->EnableAnalytics(platform->_accountAnalytics.get());
    }
    // Asked for without analytics, the notification center is left out without a warning, and
    // callers find null. The same holds for the attribution service and the remote config below.
    if (_notificationCenter && platform->_analytics && platform->_deviceInfo) {
        platform->_notificationCenter = std::make_unique<platform::NotificationCenter>();
        platform->_notificationCenter->Initialize(*_notificationCenter, *platform->_analytics, *platform->_deviceInfo,
                                                  platform->_logger.get(), *platform->_identification);
    }
    if (_adjust && platform->_analytics) {
        platform->_adjust = std::make_unique<platform::Adjust>();
        platform->_adjust->Initialize(*_adjust, *platform->_identification);
    }
    // Depends on core services only, so it is available without analytics.
    if (_configuration) {
        platform->_configuration = std::make_unique<config::ConfigurationManager>();
        platform->_configuration->Initialize(*_configuration, *platform->_networking, *platform->_identification,
                                             *platform->_deviceInfo, _options->Environment());
    }
    if (_remoteConfig && platform->_analytics) {
        platform->_remoteConfig = std::make_unique<config::RemoteConfig>(
            *_remoteConfig, platform->_analytics.get(), *platform->_deviceInfo, *platform->_identification);
    }
    // Needs the remote config, which in turn needs analytics: `WithABTest` and `WithRemoteConfig`
    // without `WithAnalytics` give neither. The remote config must therefore be created first.
    if (_abTest && platform->_remoteConfig)
        platform->_abTest = std::make_unique<platform::ABTest>(*_abTest, *platform->_remoteConfig);
    if (_metagameConnection) {
        platform->_metagameConnection = std::make_unique<metagame::MetagameConnection>(
            *platform->_account, metagame::PlatformDevice::Of(*platform->_deviceInfo, *platform->_identification),
            platform->_logger.get(), *platform->_threading, *_metagameConnection);
    }
    if (_store) {
        // Networking is always there by now, so it is analytics and the logger that decide.
        if (platform->_analytics && platform->_networking && platform->_logger) {
            platform->_store = std::make_unique<store::Store>(*platform->_threading, platform->_logger.get());
            // At once when the account is authenticated already, and at every later login without error: a store
            // that is initialized or initializing refuses, and one whose start failed tries again.
            const auto initialize = [&built, storeOptions = _store] {
                built._store->Initialize(*storeOptions, *built._analytics, *built._identification, *built._networking);
            };
            if (built._authenticated) initialize();
            built._account->OnAuthenticated.Subscribe([initialize, alive = std::weak_ptr(built._alive)] {
                if (!alive.expired()) initialize();
            });
        } else {
            constexpr const char* missing = "StoreOptions was set but not all dependencies are initialized.";
            // The lack of a logger is itself one way to get here, hence the fallback to the
            // general log.
            if (platform->_logger) {
                platform->_logger->LogWarning(missing);
            } else {
                Log::Warning(missing);
            }
        }
    }
    // A connection that the host handed in (see WithMetagameClient) stands in for the platform's own one.
    IMetagameClient* pushes = _metagameClient;
    // Used only when the host gave no client. With neither a client nor a connection `pushes`
    // stays null, and live ops is not built.
    if (!pushes && platform->_metagameConnection) pushes = &platform->_metagameConnection->Client();
    if (_liveOps && platform->_analytics && pushes) {
        liveops::LiveOpsBuilder liveOps(*_liveOps, platform->_analytics.get(), pushes, platform->_logger.get(),
                                        platform->_identification.get());
        // Threading and the optional wheel have to be set before the live ops builder's own
        // `Build`, whose result may be null.
        liveOps.WithThreading(platform->_threading.get());
        if (_wheel) liveOps.WithWheel(*_wheel);
        platform->_liveOps = liveOps.Build();
        // Its modules start at once: the triggering listens, the wheels download.
        if (platform->_liveOps) platform->_liveOps->Initialize();
    }
    // The game's instruments go to this platform's telemetry from now on.
    Metrics::Install(platform->_telemetry->SharedMetrics());

    // The caller becomes the sole owner. The shared slot holds only a plain pointer, so dropping
    // the result destroys the platform, and `Shared` answers null again.
    return platform;
}

}  // namespace karvex::platform
