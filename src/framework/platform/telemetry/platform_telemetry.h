#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/signal.h"
#include "framework/platform/core/platform_options.h"
#include "framework/platform/telemetry/instruments.h"

namespace karvex::platform {

class PlatformApplicationEvents;
class PlatformIdentification;
class PlatformNetworking;
class PlatformThreading;
class ServiceClient;

/// Exports every instrument to the metrics collector once per flush interval while the game is in the foreground,
/// and at once when it leaves. Whether this device sends at all is drawn once, from the sampling rate.
class PlatformTelemetry {
public:
    /// Without options nothing is ever sent. `draw` gives a number from 0 up to 1. Without a client, the metrics
    /// collector's is used.
    PlatformTelemetry(std::optional<TelemetryOptions> options, const PlatformIdentification& identification,
                      PlatformApplicationEvents& events, PlatformNetworking& networking, PlatformThreading& threading,
                      std::unique_ptr<ServiceClient> client = {}, std::function<double()> draw = {},
                      NanoClock clock = {});
    ~PlatformTelemetry();
    /// Makes the process's sampling draws repeat from that seed, for a run that must come out the same every time.
    static void SeedSampling(std::uint64_t seed);
    PlatformTelemetry(const PlatformTelemetry&) = delete;
    PlatformTelemetry& operator=(const PlatformTelemetry&) = delete;

    const std::optional<TelemetryOptions>& Options() const { return _options; }
    void SetOptions(std::optional<TelemetryOptions> options) { _options = options; }
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }
    PlatformMetrics& Metrics() { return *_metrics; }
    const std::shared_ptr<PlatformMetrics>& SharedMetrics() const { return _metrics; }

    void Pause();
    void Resume();
    /// Exports and hands the request to the network; does nothing while not enabled.
    void Flush();

private:
    void Tick();

    std::optional<TelemetryOptions> _options;
    const PlatformIdentification& _identification;
    PlatformApplicationEvents& _events;
    std::unique_ptr<ServiceClient> _client;
    std::shared_ptr<PlatformMetrics> _metrics;
    bool _isEnabled = false;
    bool _paused = false;
    double _waitedSeconds = 0;
    Subscription _background = Subscription::None;
    Subscription _foreground = Subscription::None;
    Subscription _update = Subscription::None;
};

}  // namespace karvex::platform
