#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/platform/telemetry/metrics.h"

namespace karvex::bundles {

/// Makes the platform's instruments under the game's prefix. It is made over the game's metrics, which the platform
/// installs once built, rather than over the platform itself, so that making instruments never builds the platform.
class Datadog {
public:
    explicit Datadog(platform::IPlatformMetrics& metrics) : _metrics(metrics) {}

    std::shared_ptr<platform::IGauge> CreateGauge(const std::string& name, const platform::Tags& tags,
                                                  const std::optional<std::string>& unit,
                                                  const std::optional<std::string>& description) const;
    /// Without bucket bounds.
    std::shared_ptr<platform::IHistogram> CreateHistogram(const std::string& name, const platform::Tags& tags,
                                                          const std::optional<std::string>& unit,
                                                          const std::optional<std::string>& description) const;
    /// Adds the "platform" tag, the engine's platform in lower case, unless the map has one. Neither create operation
    /// adds it, and the bundle telemetry tags its instruments with the feature alone, so nothing in the game calls it
    /// yet.
    static platform::Tags AddDefaultTags(platform::Tags tags = {});

private:
    platform::IPlatformMetrics& _metrics;
};

/// Reports how long a feature's content takes to download, and how large it is.
class FeatureBundleTelemetry {
public:
    explicit FeatureBundleTelemetry(std::string_view feature);

    void StartMeasure();
    /// Content served from the cache starts none, and a downloader then has nothing to finish.
    bool IsMeasuring() const { return _isMeasuring; }
    /// Records nothing unless a measurement is running.
    void FinishMeasureWithSuccess(std::int64_t bytes);
    void FinishMeasurementWithFail(const std::optional<std::string>& reason = std::nullopt);

private:
    int ElapsedMilliseconds() const;

    std::string _feature;
    std::shared_ptr<platform::IHistogram> _histogramLoadingTime;
    std::shared_ptr<platform::IGauge> _histogramSize;
    float _initialTimestamp = 0;
    bool _isMeasuring = false;
};

}  // namespace karvex::bundles
