#pragma once

#include "framework/core/logging/tag_logger.h"
#include "framework/net/client/cache.h"
#include "framework/remoteconfig/base_remote_config.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/metagame/core/handler.h"

namespace karvex::remoteconfig {

struct BackendRemoteConfigPayload;
struct BaseBackendRemoteConfig;

/// Fetches the game server's configuration from the server's "retrieveRemoteConfigHandler", through the game-server
/// communication rather than a client of its own (the generic sender of framework/remoteconfig/remote_config_sender.h
/// serves a host that keeps one).
class BackendRemoteConfigDataFetcher : public Tracked, public app::IDataFetcher {
public:
    explicit BackendRemoteConfigDataFetcher(metagame::IMetagameCommunication& communication);

    /// Sends the request beside the queue; a good answer becomes the last one.
    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    /// The last good answer's "config" object, null before one came.
    const JsonValue& GetBackendRemoteConfigPayload() const { return _backendRemoteConfigResponse.config; }
    void Dispose() override;

private:
    struct Response : metagame::BasePayloadResponse {
        JsonValue config;

        void Describe(Fields& fields);
    };

    void OnAnswer(bool success, const Response& answer);

    bool _fetched = false;
    metagame::HandlerSender _handlerSender;
    Response _backendRemoteConfigResponse;
};

/// The game server's configuration: fetched once the player is connected, retried until it arrives, and kept for the
/// next start. Each section becomes its record, published under the record's key, and features read theirs through
/// a BackendConfig record (framework/remoteconfig/typed_config.h).
class BackendRemoteConfig : public Tracked {
public:
    /// Publishes the cached configuration at once. The waits between retries run on the runner.
    BackendRemoteConfig(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                        app::IRoutineRunner& routineRunner);
    ~BackendRemoteConfig() override;

    /// Raised after each successful fetch, when the records are up to date.
    Signal<> ConfigUpdated;
    /// Raised on each fetched answer, once `IsFetched` is set and before the new records are published.
    Signal<> OnFetchSucceeded;
    Signal<> OnFetchFailed;

    /// Subscribes a method or lambda to `ConfigUpdated`, and runs it at once if the configuration has been fetched.
    /// It is the `Changed` of this source. Removing is `ConfigUpdated.Unsubscribe`, or happens as the owner ends.
    template <class Owner, class Callable>
    void SubscribeChanged(Owner* owner, Callable handler) {
        if (_isFetched) {
            Signal<> once;
            once.Subscribe(owner, handler);
            once();
        }
        ConfigUpdated.Subscribe(owner, std::move(handler));
    }

    bool IsFetched() const { return _isFetched; }
    /// True from the first connection on.
    bool IsFetching() const { return _isFetching; }
    void FetchConfig();

    /// The published records by key.
    static const RemoteConfigRecords& Get();
    /// The configuration kept from the last fetch; absent when none is kept.
    std::optional<BackendRemoteConfigPayload> LoadCache();

private:
    void OnConnect();
    void OnFetchSucceededHandler();
    void OnFetchFailedHandler();
    /// Puts every section's record under its key, absent ones included.
    static void Publish(const BaseBackendRemoteConfig& config);

    core::TagLogger _logger{"backend-remote-config"};  // first, since the retrying fetcher takes it
    Ref<metagame::IMetagameStatus> _metagameStatus;
    net::Cache _configCache;
    BackendRemoteConfigDataFetcher _dataProvider;
    app::SimpleRetryDataFetcher _retryDataFetcher;
    bool _isFetched = false;
    bool _isFetching = false;
};

}  // namespace karvex::remoteconfig
