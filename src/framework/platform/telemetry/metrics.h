#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"

namespace karvex::platform {

using Tags = OrderedMap<std::string, std::string>;

/// A distribution of measurements.
class IHistogram {
public:
    virtual ~IHistogram() = default;

    virtual void Observe(double value, const Tags& tags) = 0;
};

/// A sum of what was added.
class ICounter {
public:
    virtual ~ICounter() = default;

    virtual void Add(int value) = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::optional<std::string>& Description() const = 0;
    virtual const std::optional<std::string>& Unit() const = 0;
    /// Nanoseconds since the Unix epoch.
    virtual std::int64_t StartTime() const = 0;
    /// What was added since the last export.
    virtual std::int32_t Record() const = 0;
};

/// The latest value of a measurement.
class IGauge {
public:
    virtual ~IGauge() = default;

    virtual void Set(std::int32_t value) = 0;
};

/// Makes the instruments of the platform's telemetry. Description and unit may be missing; a histogram without bounds
/// has one bucket.
class IPlatformMetrics {
public:
    virtual ~IPlatformMetrics() = default;

    virtual std::shared_ptr<ICounter> CreateCounter(const std::string& name,
                                                    const std::optional<std::string>& description,
                                                    const std::optional<std::string>& unit, const Tags& tags) = 0;
    virtual std::shared_ptr<IGauge> CreateGauge(const std::string& name, const std::optional<std::string>& description,
                                                const std::optional<std::string>& unit, const Tags& tags) = 0;
    virtual std::shared_ptr<IHistogram> CreateHistogram(const std::string& name,
                                                        const std::optional<std::string>& description,
                                                        const std::optional<std::string>& unit, const Tags& tags,
                                                        const std::optional<std::vector<double>>& explicitBounds) = 0;
    /// The counters among the instruments made, in the order of their making.
    virtual std::vector<std::shared_ptr<ICounter>> GetCounterList() const = 0;
};

/// The way to the platform's metrics, as the platform facade's telemetry serves them. The platform installs its
/// registry here when it is built; until then measurements are dropped, so that a measurer made before the platform
/// never builds it (see FeatureBundleTelemetry).
class Metrics {
public:
    static IPlatformMetrics& Get();
    static void Install(std::shared_ptr<IPlatformMetrics> metrics);
};

}  // namespace karvex::platform
