#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/tracked.h"
#include "framework/net/socket/routes.h"
#include "game/level/scene/metric_request.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame

namespace karvex::profilehub {

class PlayerStatistics;

/// The metrics that the device answers from the statistics.
class LocalMetrics {
public:
    explicit LocalMetrics(const PlayerStatistics& statistics);
    ~LocalMetrics();

    /// False, and nothing is answered, for a metric that the device does not answer.
    bool GetMetric(level::MetricRequest& request);

private:
    std::map<level::Metric, std::unique_ptr<level::LocalResponse>> _routeToLocalResponse;
};

/// The answer of "getMetrics": the metrics by name, as the server sent them.
struct RemoteMetricsResponse : metagame::BasePayloadResponse {
    JsonValue metrics;
    void Describe(Fields& fields);
};

/// "metagame" / "metricsHandler" / "getMetrics".
class RemoteMetricsHandler {
public:
    static constexpr const char* handlerName = "metricsHandler";
    static constexpr const char* RouteGetMetrics = "getMetrics";

    /// Each answer's map of metrics; none when there is none to read.
    using Callback = std::function<void(const std::optional<JsonValue>& metrics)>;

    explicit RemoteMetricsHandler(metagame::IMetagameCommunication* socketHandler);

    void GetMetrics(const std::vector<std::shared_ptr<level::MetricRequest>>& metricsRequest, Callback callback) const;
    static JsonValue GetMetricsPayload(const std::vector<std::shared_ptr<level::MetricRequest>>& metricsRequest);
    static JsonValue GetMetricArgsJson(const JsonValue& argObject);

private:
    metagame::IMetagameCommunication* _socketHandler;
    net::RouteBuilder _routesBuilder{"metagame", handlerName};
};

/// The metrics that the game server answers, asked once it is connected.
class RemoteMetrics {
public:
    /// The connection status is `App::MetagameStatus`, taken the first time it is needed.
    explicit RemoteMetrics(RemoteMetricsHandler handler) : _handler(std::move(handler)) {}

    void GetMetrics(std::vector<std::shared_ptr<level::MetricRequest>> metricsRequest);
    bool EnsureConnectionHub();
    static void ShowNotFoundMetrics(const std::vector<std::shared_ptr<level::MetricRequest>>& notFoundMetrics);

private:
    RemoteMetricsHandler _handler;
    metagame::IMetagameStatus* _hub = nullptr;
};

/// Answers questions about the player's career with one integer each: kills and headshots from the device's
/// statistics at once, the rest from the game server when it answers. Every caller makes its own; nothing is cached.
class PlayerMetrics {
public:
    /// Over the game's statistics and game-server client.
    PlayerMetrics();
    PlayerMetrics(const PlayerStatistics& statistics, metagame::IMetagameCommunication* communication);

    /// Each request's callback runs at most once; one whose metric the server leaves out never runs.
    void Get(const std::vector<std::shared_ptr<level::MetricRequest>>& metricsRequest);

private:
    LocalMetrics _localMetrics;
    RemoteMetrics _remoteMetrics;
};

}  // namespace karvex::profilehub
