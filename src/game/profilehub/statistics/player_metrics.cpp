/*
 * Answers a batch of metric requests from two sources. Requests whose metric has a local response
 * are filled at once from the player's statistics; the others travel together in one request to
 * the game server, sent when the connection hub runs it. The reply is matched back to the requests
 * by metric name, and the callbacks share ownership of the requests so that they live until then.
 * Failures on the remote path end as lines in the log and leave the requests concerned unanswered.
 */
#include "game/profilehub/statistics/player_metrics.h"

#include <string>
#include <utility>

#include "framework/net/mqtt/mqtt_log.h"
#include "framework/net/socket/routes.h"
#include "game/analytics/local_metric_answers.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profilehub/statistics/player_statistics.h"

namespace karvex::profilehub {

namespace {

// The metrics report to the network layer's diagnostic log, as the rest of the network clients do.
void Write(const std::string& line) {
    net::mqtt::Log::Write(net::mqtt::LogLevel::DEBUG, line);
}

}  // namespace

LocalMetrics::LocalMetrics(const PlayerStatistics& statistics) {
    // This table decides where a metric is answered: an entry here keeps it on the device, and a
    // metric without one goes to the server.
    _routeToLocalResponse[level::Metric::TotalKills] = std::make_unique<analytics::TotalKillsResponse>(statistics);
    _routeToLocalResponse[level::Metric::TotalHeadShots] =
        std::make_unique<analytics::TotalHeadShotsResponse>(statistics);
    _routeToLocalResponse[level::Metric::KillsByWeapon] =
        std::make_unique<analytics::KillsByWeaponResponse>(statistics);
    _routeToLocalResponse[level::Metric::HeadShotsByWeapon] =
        std::make_unique<analytics::HeadShotsByWeaponResponse>(statistics);
}

LocalMetrics::~LocalMetrics() = default;

bool LocalMetrics::GetMetric(level::MetricRequest& request) {
    // Looked up with find, as operator[] would insert a null response for an unknown metric and
    // make it look like a local one.
    const auto response = _routeToLocalResponse.find(request.Identifier());
    if (response == _routeToLocalResponse.end()) return false;
    response->second->Respond(request);
    return true;
}

void RemoteMetricsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("metrics", metrics);
}

RemoteMetricsHandler::RemoteMetricsHandler(metagame::IMetagameCommunication* socketHandler)
    : _socketHandler(socketHandler) {}

// The arguments go out as a list of none or one: null gives [], and an object {"a": 1} gives
// [{"a": 1}].
JsonValue RemoteMetricsHandler::GetMetricArgsJson(const JsonValue& argObject) {
    JsonValue args = JsonValue::Array();
    if (!argObject.IsNull()) args.Append(argObject);
    return args;
}

JsonValue RemoteMetricsHandler::GetMetricsPayload(
    const std::vector<std::shared_ptr<level::MetricRequest>>& metricsRequest) {
    JsonValue metrics = JsonValue::Object();
    for (const auto& request : metricsRequest) {
        // The key is the enum's name, the same text that RemoteMetrics::GetMetrics looks up in the
        // reply, so both sides must use EnumName.
        metrics.Set(std::string(EnumName(request->Identifier())), GetMetricArgsJson(request->ArgObject()));
    }
    return JsonValue::Object({{"metrics", metrics}});
}

void RemoteMetricsHandler::GetMetrics(const std::vector<std::shared_ptr<level::MetricRequest>>& metricsRequest,
                                      Callback callback) const {
    if (!_socketHandler) {
        Write("RemoteMetricsHandler has null _socketHandler");
        // The callback still runs, with no metrics, so that the caller can report its requests as
        // not found.
        if (callback) callback(std::nullopt);
        return;
    }
    // The reply may come after this call has returned, so the callback moves into the lambda,
    // which captures nothing of this handler.
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(RouteGetMetrics), GetMetricsPayload(metricsRequest),
        [callback = std::move(callback)](const JsonValue& answer) {
            if (!callback) return;
            if (!answer.IsObject()) {
                Write("Null response from RemoteMetricsResponse");
                callback(std::nullopt);
                return;
            }
            const auto response = net::JsonObjectInterfaceAdapter::ToClass<RemoteMetricsResponse>(answer);
            // A code other than success is logged and nothing more: metrics that came with it are
            // still passed on.
            if (!response.IsSuccess()) Write("RemoteMetricsResponse code: " + response.code);
            // A reply without a map of metrics answers none of them.
            callback(response.metrics.IsObject() ? std::optional<JsonValue>(response.metrics) : std::nullopt);
        });
}

void RemoteMetrics::ShowNotFoundMetrics(const std::vector<std::shared_ptr<level::MetricRequest>>& notFoundMetrics) {
    std::string line = "Metrics not found: ";
    for (const auto& request : notFoundMetrics) {
        line += EnumName(request->Identifier());
        line += ' ';
    }
    Write(line);
}

bool RemoteMetrics::EnsureConnectionHub() {
    // Looked up until it is found and then kept. While the App is not valid this gives false, and
    // the next call tries again.
    if (!_hub && App::IsValid()) _hub = &App::MetagameStatus();
    return _hub != nullptr;
}

void RemoteMetrics::GetMetrics(std::vector<std::shared_ptr<level::MetricRequest>> metricsRequest) {
    // A batch answered wholly on the device ends here, without a trip to the server.
    if (metricsRequest.empty()) return;
    if (!EnsureConnectionHub()) {
        // With no hub the requests are logged and dropped, not queued for a later connection.
        ShowNotFoundMetrics(metricsRequest);
        return;
    }
    // The handler is a copy: the request waits for the connection after this object may be gone.
    _hub->ExecuteOnConnect([handler = _handler, metricsRequest = std::move(metricsRequest)] {
        // The inner lambda takes its own copy of the list, as the outer one may be gone when the
        // reply arrives.
        handler.GetMetrics(metricsRequest, [metricsRequest](const std::optional<JsonValue>& metrics) {
            if (!metrics) {
                ShowNotFoundMetrics(metricsRequest);
                return;
            }
            std::vector<std::shared_ptr<level::MetricRequest>> notFound;
            for (const auto& request : metricsRequest) {
                const std::string name(EnumName(request->Identifier()));
                if (!metrics->Contains(name)) {
                    notFound.push_back(request);
                    continue;
                }
                // Caught per request, so that one unreadable value does not keep the requests
                // after it from their answers.
                try {
                    request->ResponseReceived((*metrics)[name]);
                } catch (const FormatError& error) {
                    // A value that is no integer answers nothing, as a missing one.
                    Write(error.what());
                }
            }
            if (!notFound.empty()) ShowNotFoundMetrics(notFound);
        });
    });
}

PlayerMetrics::PlayerMetrics() : PlayerMetrics(App::PlayerStats(), &App::MetagameCommunication()) {}

PlayerMetrics::PlayerMetrics(const PlayerStatistics& statistics, metagame::IMetagameCommunication* communication)
    : _localMetrics(statistics), _remoteMetrics(RemoteMetricsHandler(communication)) {}

void PlayerMetrics::Get(const std::vector<std::shared_ptr<level::MetricRequest>>& metricsRequest) {
    std::vector<std::shared_ptr<level::MetricRequest>> remote;
    for (const auto& request : metricsRequest) {
        // A list with an empty place in it asks nothing there.
        if (!request) continue;
        // Local metrics are answered inside this loop, before the remote batch is handed over.
        if (!_localMetrics.GetMetric(*request)) remote.push_back(request);
    }
    _remoteMetrics.GetMetrics(std::move(remote));
}

}  // namespace karvex::profilehub
