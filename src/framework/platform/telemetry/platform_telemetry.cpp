#include "framework/platform/telemetry/platform_telemetry.h"

#include <mutex>
#include <random>

#include "engine/scene/time.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/service_client.h"

namespace karvex::platform {
namespace {

/// One generator for every telemetry service of the process.
struct SharedGenerator {
    std::mutex mutex;
    std::mt19937_64 generator{std::random_device{}()};
};

SharedGenerator& Shared() {
    static SharedGenerator shared;
    return shared;
}

double SharedDraw() {
    SharedGenerator& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    return std::uniform_real_distribution<double>(0, 1)(shared.generator);
}

std::int64_t NowNanoseconds() {
    return core::DeviceUtcNow().ToUnixMilliseconds() * 1'000'000;
}

}  // namespace

void PlatformTelemetry::SeedSampling(std::uint64_t seed) {
    SharedGenerator& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.generator.seed(seed);
}

PlatformTelemetry::PlatformTelemetry(std::optional<TelemetryOptions> options,
                                     const IPlatformIdentification& identification, IPlatformApplicationEvents& events,
                                     IPlatformNetworking& networking, IPlatformThreading& threading,
                                     std::unique_ptr<ITelemetryServiceClient<TelemetryServiceRequestBody>> client,
                                     std::function<double()> draw, NanoClock clock)
    : _options(options),
      _metrics(std::make_shared<PlatformMetrics>(clock ? std::move(clock) : NanoClock(NowNanoseconds))),
      _events(events) {
    _isEnabled = options && (draw ? draw() : SharedDraw()) < options->SamplingRate();
    _client = client ? std::move(client) : std::make_unique<TelemetryServiceClient>(networking, threading);
    // The flush loop is the frame tick below; it starts running, its first export one interval away.
    _looping = BeginWait();
    _background = events.SubscribeApplicationEnteredBackground([this] {
        Pause();
        Flush();
    });
    _foreground = events.SubscribeApplicationEnteredForeground([this] { Resume(); });
    _update = events.SubscribeOnApplicationUpdate([this] { Tick(); });
    _metricsResource.Attributes.push_back({.Key = "service.name", .Value = {.StringValue = identification.TenantId()}});
    _request.ResourceMetrics.push_back({.Resource = _metricsResource});
}

PlatformTelemetry::~PlatformTelemetry() {
    _events.UnsubscribeApplicationEnteredBackground(_background);
    _events.UnsubscribeApplicationEnteredForeground(_foreground);
    _events.UnsubscribeOnApplicationUpdate(_update);
}

void PlatformTelemetry::Pause() {
    if (_paused) return;
    _looping = false;
    _paused = true;
}

void PlatformTelemetry::Resume() {
    if (!_paused) return;
    _paused = false;
    _looping = BeginWait();
}

bool PlatformTelemetry::BeginWait() {
    // Without options the loop ends at its first wait.
    if (!_options) return false;
    _waitMilliseconds = _options->FlushInterval();
    _waitedSeconds = 0;
    return true;
}

// The wait between flushes is counted here, on the main thread's frames in unscaled time, rather than slept out on a
// worker thread: the exports then read the instruments on the thread that records them, and when a flush comes never
// depends on how fast another thread runs.
void PlatformTelemetry::Tick() {
    if (_paused || !_looping) return;
    _waitedSeconds += Time::UnscaledDeltaTime();
    if (_waitedSeconds * 1000 < _waitMilliseconds) return;
    // The next wait begins before the flush rather than after it: a flush that throws then costs only its own
    // interval.
    _looping = BeginWait();
    Flush();
}

// An export or hand-over that throws ends this flush without a request, and the engine logs it. The loop goes on, so
// the next interval is exported as usual: a loop that ended with its flush would leave the device silent until the
// next return to the foreground.
void PlatformTelemetry::Flush() {
    if (!_isEnabled) return;
    ScopeMetric scope;
    for (const auto& instrument : _metrics->GetInstrumentList())
        scope.Metrics.push_back(instrument->GetOpenTelemetryMetric());
    _request.ResourceMetrics.front().ScopeMetrics = {std::move(scope)};
    _client->SendFlushDispatcher(_request);
}

JsonValue TelemetryServiceRequestBody::ToJson() const {
    JsonValue resources = JsonValue::Array();
    for (const ResourceMetric& resource : ResourceMetrics) {
        JsonValue scopes = JsonValue::Array();
        for (const ScopeMetric& scope : resource.ScopeMetrics) {
            JsonValue metrics = JsonValue::Array();
            for (const auto& metric : scope.Metrics) metrics.Append(MetricConverter::Write(*metric));
            scopes.Append(JsonValue::Object({{"metrics", std::move(metrics)}}));
        }
        resources.Append(JsonValue::Object(
            {{"resource", JsonValue::Object({{"attributes", MetricConverter::Write(resource.Resource.Attributes)},
                                             {"droppedAttributesCount", resource.Resource.DroppedAttributesCount}})},
             {"scopeMetrics", std::move(scopes)}}));
    }
    return JsonValue::Object({{"resourceMetrics", std::move(resources)}});
}

}  // namespace karvex::platform
