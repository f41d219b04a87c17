#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "framework/analytics/analytics_logger.h"
#include "framework/platform/liveops/monitoring.h"
#include "framework/platform/liveops/queue_module.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {
class IMetagameClient;
}

namespace karvex::platform::liveops {

/// An analytics event name that a source wants evaluated on the live-ops server.
struct EventInfo {
    EventInfo(std::string eventName, std::string source) : EventName(std::move(eventName)), Source(std::move(source)) {}

    std::string EventName;
    /// The wheel module's is "wheel-api".
    std::string Source;

    bool operator==(const EventInfo&) const = default;
    /// The name's hash times 397, exclusive or the source's: equal infos hash alike.
    std::size_t Hash() const;
    /// "EventInfo (Event Id: " followed by the name and ")".
    std::string ToString() const;
};

/// One analytics event as the listener heard it. `Parameters` views the very map that the analytics service passed,
/// which lives only as long as the call that hands the event over: the evaluation copies what it sends, and nothing
/// keeps a trigger event past that call.
struct TriggerEvent {
    TriggerEvent(std::string eventName, const analytics::TextParameters& parameters)
        : EventName(std::move(eventName)), Parameters(parameters) {}

    std::string EventName;
    const analytics::TextParameters& Parameters;

    /// Equal when both view the same map object and their names are equal.
    bool operator==(const TriggerEvent& other) const {
        return &Parameters == &other.Parameters && EventName == other.EventName;
    }
    /// The map's hash (of the object, as equality compares the object) times 397, exclusive or the name's hash.
    std::size_t Hash() const;
    /// A small block for log lines: the name, then the parameters with each value written as JSON.
    std::string ToString() const;
};

/// Hears every event of the platform's analytics service while it watches.
class EventListener : public analytics::IAnalyticsLogger, public std::enable_shared_from_this<EventListener> {
public:
    explicit EventListener(IAnalyticsWrapper& analytics) : _analytics(analytics) {}

    void Watch(std::function<void(const TriggerEvent&)> callback);
    void UnWatch();
    void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) override;

private:
    IAnalyticsWrapper& _analytics;
    std::function<void(const TriggerEvent&)> _callback;
};

/// The body of an evaluation request.
struct EvaluateEvent {
    std::string player_id;
    std::string event_name;
    analytics::TextParameters event_parameters;
    std::string trace_id;

    void Describe(Fields& fields);
};

/// A live-ops action as the game server pushes it.
struct MetagamePush {
    std::string content_id;
    std::string payload;
    /// 0 popup, 1 wheel, 2 game.
    int type = 0;
    std::string trace_id;

    void Describe(Fields& fields);
};

/// The action made from a push. Two are equal when payload, type and content id are; the trace id does not count.
class HandleAction : public AActionBase {
public:
    HandleAction(std::string payload, ActionType type, std::string traceId, std::string contentId)
        : AActionBase(std::move(payload), type, std::move(traceId), std::move(contentId)) {}

    bool Equals(const AActionBase& other) const override;
    /// 17 times the sum of the payload's and the type's hashes, plus the content id's: the trace id does not count.
    std::size_t Hash() const;
};

class ITriggeringApi {
public:
    virtual ~ITriggeringApi() = default;

    /// Asks the triggering service to evaluate one event for the player; the answer comes on the main thread.
    virtual void EvaluateEvent(const TriggerEvent& triggerEvent, std::function<void()> success,
                               std::function<void(const Error&)> error) = 0;
};

/// The triggering service's client: a request per event, signed with the configured token.
class TriggeringApi : public ITriggeringApi {
public:
    static constexpr std::string_view Path = "/api/v1/events";
    static constexpr std::string_view Version = "1.0.0-alpha.20";

    /// The game id is not sent. The player id is read once, when the service is built.
    TriggeringApi(const std::string& token, std::string url, IPlatformLogger& logger, std::string playerId, int gameId,
                  std::string platform);

    void EvaluateEvent(const TriggerEvent& triggerEvent, std::function<void()> success,
                       std::function<void(const Error&)> error) override;

private:
    std::string _credential;
    IPlatformLogger& _logger;
    std::string _platform;
    std::string _playerId;
    std::string _source = "SDK";
    std::string _url;
};

class ITriggeringModule {
public:
    virtual ~ITriggeringModule() = default;

    /// Events of that name are evaluated from now on; a repeated registration is ignored.
    virtual void RegistryEvent(const std::optional<EventInfo>& info) = 0;
};

/// Sends the registered analytics events to the triggering service, and queues the actions that the server pushes.
class TriggeringModule : public ITriggeringModule, public ILiveOpsModule, public IDisposable {
public:
    static constexpr std::string_view PushRoute = "liveops.triggering.clientPush";

    TriggeringModule(IAnalyticsWrapper& analytics, IPlatformLogger& logger, std::unique_ptr<ITriggeringApi> api,
                     IMetagameClient& client, IQueueModule& queue);
    ~TriggeringModule() override;
    TriggeringModule(const TriggeringModule&) = delete;
    TriggeringModule& operator=(const TriggeringModule&) = delete;

    void RegistryEvent(const std::optional<EventInfo>& info) override;

    std::string ModuleName() const override { return "Triggering"; }
    /// Listens to analytics and subscribes the push route.
    void Initialize() override;
    /// Stops listening to analytics; the push subscription and the registrations stay.
    void Dispose() override;

private:
    void HandleEvent(const TriggerEvent& triggerEvent);
    /// The push route's subscriber: it makes a `liveops::HandleAction` of the push and queues it.
    void HandleAction(const JsonValue& push);

    IAnalyticsWrapper& _analytics;
    ModuleLog _log;
    std::unique_ptr<ITriggeringApi> _api;
    IMetagameClient& _client;
    IQueueModule& _queue;
    std::shared_ptr<EventListener> _listener;
    OrderedMap<std::string, std::vector<EventInfo>> _events;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// The engine's name of the platform that the game runs on: "Android" on Android.
std::string RunningPlatformName();

}  // namespace karvex::platform::liveops
