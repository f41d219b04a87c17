#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/json.h"
#include "base/signal.h"
#include "framework/platform/core/platform_options.h"
#include "framework/platform/telemetry/instruments.h"

namespace karvex::platform {

class IPlatformApplicationEvents;
class IPlatformIdentification;
class IPlatformNetworking;
class IPlatformThreading;
template <class Body>
class ITelemetryServiceClient;

/// What the metrics come from: the one attribute "service.name", holding the tenant id.
struct Resource {
    std::vector<Attribute> Attributes;
    int DroppedAttributesCount = 0;
};

/// The metric records of one flush, one per instrument.
struct ScopeMetric {
    std::vector<std::shared_ptr<IMetric>> Metrics;
};

struct ResourceMetric {
    // Named in full: the member's name would otherwise hide the type it is of.
    platform::Resource Resource;
    std::vector<ScopeMetric> ScopeMetrics;
};

/// The body of a flush to the metrics collector: one resource with one scope.
struct TelemetryServiceRequestBody {
    std::vector<ResourceMetric> ResourceMetrics;

    JsonValue ToJson() const;
};

/// The platform's telemetry as the game reaches it: its options and the registry of its instruments.
class IPlatformTelemetry {
public:
    virtual ~IPlatformTelemetry() = default;

    virtual const std::optional<TelemetryOptions>& Options() const = 0;
    virtual void SetOptions(std::optional<TelemetryOptions> options) = 0;
    virtual IPlatformMetrics& Metrics() = 0;
};

/// Exports every instrument to the metrics collector once per flush interval while the game is in the foreground,
/// and at once when it leaves. Whether this device sends at all is drawn once, from the sampling rate.
class PlatformTelemetry final : public IPlatformTelemetry {
public:
    /// Without options nothing is ever sent. `draw` gives a number from 0 up to 1. Without a client, the metrics
    /// collector's is used.
    PlatformTelemetry(std::optional<TelemetryOptions> options, const IPlatformIdentification& identification,
                      IPlatformApplicationEvents& events, IPlatformNetworking& networking,
                      IPlatformThreading& threading,
                      std::unique_ptr<ITelemetryServiceClient<TelemetryServiceRequestBody>> client = {},
                      std::function<double()> draw = {}, NanoClock clock = {});
    ~PlatformTelemetry() override;
    /// Makes the process's sampling draws repeat from that seed, for a run that must come out the same every time.
    static void SeedSampling(std::uint64_t seed);
    PlatformTelemetry(const PlatformTelemetry&) = delete;
    PlatformTelemetry& operator=(const PlatformTelemetry&) = delete;

    const std::optional<TelemetryOptions>& Options() const override { return _options; }
    void SetOptions(std::optional<TelemetryOptions> options) override { _options = options; }
    IPlatformMetrics& Metrics() override { return *_metrics; }
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }
    PlatformMetrics& InternalMetrics() { return *_metrics; }
    /// The registry shared with the game's slot for its instruments, where the builder installs it (see `Metrics`
    /// in metrics.h).
    const std::shared_ptr<PlatformMetrics>& SharedMetrics() const { return _metrics; }

    void Pause();
    void Resume();

private:
    /// Exports and hands the request to the network; does nothing while not enabled.
    void Flush();
    void Tick();
    /// Starts a wait of the flush interval as the options now give it; false, leaving the loop ended, without options.
    bool BeginWait();

    std::optional<TelemetryOptions> _options;
    bool _isEnabled = false;
    std::shared_ptr<PlatformMetrics> _metrics;
    std::unique_ptr<ITelemetryServiceClient<TelemetryServiceRequestBody>> _client;
    IPlatformApplicationEvents& _events;
    bool _paused = false;
    // The running loop's wait, counted on the frames; a pause ends the loop and a resume starts one anew, so no
    // cancellation source is needed. The interval is read as each wait begins.
    bool _looping = false;
    double _waitedSeconds = 0;
    int _waitMilliseconds = 0;
    /// The resource of every flush, made once.
    Resource _metricsResource;
    /// Every flush fills and sends this one body, whose one record holds the resource above.
    TelemetryServiceRequestBody _request;
    Subscription _background = Subscription::None;
    Subscription _foreground = Subscription::None;
    Subscription _update = Subscription::None;
};

}  // namespace karvex::platform
