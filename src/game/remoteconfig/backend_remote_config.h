#pragma once

#include "engine/scene/component.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/net/client/cache.h"
#include "game/metagame/core/handler.h"

namespace karvex::remoteconfig {

/// Fetches the game server's configuration once the player is connected, retrying until it arrives, and keeps it for
/// the next start. Features read their sections through BackendConfig records (framework/remoteconfig/typed_config.h).
///
/// The answer's "config" object is published as it came, section by section under its member name, and each feature's
/// record converts its own section when it reads it. So there is no payload class of the whole configuration that
/// converts every section up front and republishes it under a record name: a record's key is its section's member, a
/// section that no record reads (the live-events map pin) is simply never read, and a record whose member the server
/// never sends (the hamburger menu's) always reads as its default. Sections of features this build does not have are
/// kept and cached with the rest.
class BackendRemoteConfig : public Tracked {
public:
    /// Publishes the cached configuration at once. The waits between retries run on the runner.
    BackendRemoteConfig(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                        core::IRoutineHelper& routineRunner);
    ~BackendRemoteConfig() override { _retry.Stop(); }

    /// Raised before the new sections are published.
    Signal<> OnFetchSucceeded;
    Signal<> OnFetchFailed;
    /// Raised after each successful fetch, when the records are up to date.
    Signal<> ConfigUpdated;

    /// Subscribes a method or lambda to `ConfigUpdated`, and runs it at once if the configuration has been fetched.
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

private:
    static constexpr float InitialWaitTime = 1;

    void OnAnswer(bool success, const JsonValue& sections);
    void OnFetched(const JsonValue& sections);
    void OnFailed();
    Routine RetryAfter(float seconds);

    metagame::HandlerSender _sender;
    core::IRoutineHelper* _routineRunner;
    net::Cache _configCache;
    RoutineHandle _retry;
    float _waitTime = InitialWaitTime;
    bool _isFetched = false;
    bool _isFetching = false;
};

}  // namespace karvex::remoteconfig
