#pragma once

#include <memory>
#include <string>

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
};

/// The latest value of a measurement.
class IGauge {
public:
    virtual ~IGauge() = default;

    virtual void Set(double value) = 0;
};

/// Makes the instruments of the platform's telemetry.
class IMetrics {
public:
    virtual ~IMetrics() = default;

    /// Makes a counter that drops what it is given, unless overridden.
    virtual std::shared_ptr<ICounter> CreateCounter(const std::string& name, const Tags& tags, const std::string& unit,
                                                    const std::string& description);
    virtual std::shared_ptr<IGauge> CreateGauge(const std::string& name, const Tags& tags, const std::string& unit,
                                                const std::string& description) = 0;
    virtual std::shared_ptr<IHistogram> CreateHistogram(const std::string& name, const Tags& tags,
                                                        const std::string& unit, const std::string& description) = 0;
};

/// The way to the platform's metrics. The platform's telemetry installs itself when it is built; until then
/// measurements are dropped.
class Metrics {
public:
    static IMetrics& Get();
    static void Install(std::shared_ptr<IMetrics> metrics);
};

}  // namespace karvex::platform
