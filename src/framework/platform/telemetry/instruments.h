#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/json.h"
#include "framework/platform/telemetry/metrics.h"

namespace karvex::platform {

/// Nanoseconds since the Unix epoch, at millisecond resolution.
using NanoClock = std::function<std::int64_t()>;

KARVEX_ENUM(AggregationTemporality, Unspecified, Delta, Cumulative);

// The metric records of one export, as the metrics collector reads them.

struct AttributeValue {
    std::string StringValue;
};

/// A tag that passed, as a data point carries it.
struct Attribute {
    std::string Key;
    AttributeValue Value;
};

struct NumberDataPoint {
    std::int32_t AsDouble = 0;
    std::vector<Attribute> Attributes;
    std::int64_t StartTimeUnixNano = 0;
    std::int64_t TimeUnixNano = 0;
};

struct HistogramDataPoint {
    std::vector<Attribute> Attributes;
    std::int64_t StartTimeUnixNano = 0;
    std::int64_t TimeUnixNano = 0;
    double Sum = 0;
    std::int32_t Count = 0;
    double Min = 0;
    double Max = 0;
    std::vector<double> ExplicitBounds;
    std::vector<std::int32_t> BucketCounts;
};

/// The kind of a metric with its data points; each kind is made with the delta temporality.
class IMetricType {
public:
    virtual ~IMetricType() = default;

    virtual platform::AggregationTemporality AggregationTemporality() const = 0;
    virtual void SetAggregationTemporality(platform::AggregationTemporality temporality) = 0;
};

class MetricTypeBase : public IMetricType {
public:
    platform::AggregationTemporality AggregationTemporality() const override { return _aggregationTemporality; }
    void SetAggregationTemporality(platform::AggregationTemporality temporality) override {
        _aggregationTemporality = temporality;
    }

private:
    platform::AggregationTemporality _aggregationTemporality = platform::AggregationTemporality::Delta;
};

class Sum final : public MetricTypeBase {
public:
    std::vector<NumberDataPoint> DataPoints;
    bool IsMonotonic = true;
};

class Gauge final : public MetricTypeBase {
public:
    std::vector<NumberDataPoint> DataPoints;
};

class Histogram final : public MetricTypeBase {
public:
    std::vector<HistogramDataPoint> DataPoints;
};

/// One instrument's export.
class IMetric {
public:
    virtual ~IMetric() = default;

    virtual const std::optional<std::string>& Description() const = 0;
    virtual void SetDescription(std::optional<std::string> description) = 0;
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual const std::optional<std::string>& Unit() const = 0;
    virtual void SetUnit(std::optional<std::string> unit) = 0;
    virtual const std::shared_ptr<IMetricType>& MetricType() const = 0;
    virtual void SetMetricType(std::shared_ptr<IMetricType> type) = 0;
};

/// Its name is the instrument's, ".", and the unit.
class Metric final : public IMetric {
public:
    const std::optional<std::string>& Description() const override { return _description; }
    void SetDescription(std::optional<std::string> description) override { _description = std::move(description); }
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    const std::optional<std::string>& Unit() const override { return _unit; }
    void SetUnit(std::optional<std::string> unit) override { _unit = std::move(unit); }
    const std::shared_ptr<IMetricType>& MetricType() const override { return _metricType; }
    void SetMetricType(std::shared_ptr<IMetricType> type) override { _metricType = std::move(type); }

private:
    std::optional<std::string> _description;
    std::string _name;
    std::optional<std::string> _unit;
    std::shared_ptr<IMetricType> _metricType;
};

/// Writes a metric in the collector's JSON form: "description", "name", "unit", then the type record under "sum",
/// "gauge" or "histogram". Metrics are never read back.
struct MetricConverter {
    static JsonValue Write(const IMetric& metric);
    static JsonValue Write(const std::vector<Attribute>& attributes);
};

/// An instrument as the telemetry exports it.
class IInstrumentBase {
public:
    virtual ~IInstrumentBase() = default;

    /// The metric of one export.
    virtual std::shared_ptr<IMetric> GetOpenTelemetryMetric() = 0;
};

/// What every instrument has.
class InstrumentBase : public IInstrumentBase {
public:
    InstrumentBase(std::string name, std::optional<std::string> description, std::optional<std::string> unit, Tags tags,
                   NanoClock clock);

    const std::string& Name() const { return _name; }
    const std::optional<std::string>& Description() const { return _description; }
    const std::optional<std::string>& Unit() const { return _unit; }
    std::int64_t StartTime() const { return _startTime; }
    std::int32_t Record() const { return _record; }

protected:
    std::shared_ptr<Metric> MetricOf(std::shared_ptr<IMetricType> type) const;

    std::string _name;
    std::optional<std::string> _description;
    std::optional<std::string> _unit;
    Tags _tags;
    std::int64_t _startTime;
    std::int32_t _record = 0;
    NanoClock _clock;
    // Recording comes from the main thread and export from the flush thread; the lock keeps each value counted once,
    // in the export it belongs to. A delta variant holds it across the base export that it runs.
    mutable std::recursive_mutex _mutex;
};

/// A sum of what was added, reported as it stands at each export.
class BaseCounter : public InstrumentBase, public ICounter {
public:
    BaseCounter(std::string name, std::optional<std::string> description, std::optional<std::string> unit, Tags tags,
                NanoClock clock);

    void Add(int value) override;
    const std::string& Name() const override { return InstrumentBase::Name(); }
    const std::optional<std::string>& Description() const override { return InstrumentBase::Description(); }
    const std::optional<std::string>& Unit() const override { return InstrumentBase::Unit(); }
    std::int64_t StartTime() const override { return InstrumentBase::StartTime(); }
    std::int32_t Record() const override { return InstrumentBase::Record(); }
    std::shared_ptr<IMetric> GetOpenTelemetryMetric() override;
};

/// A counter whose every export reports what was added since the one before.
class DeltaAggregationCounter final : public BaseCounter {
public:
    /// What every counter's export reports: unspecified until the first counter is made, then delta.
    static std::atomic<platform::AggregationTemporality> AggregationTemporality;

    DeltaAggregationCounter(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                            Tags tags, NanoClock clock);

    std::shared_ptr<IMetric> GetOpenTelemetryMetric() override;
};

/// The latest value set, reported as it stands at each export.
class GaugeBase : public InstrumentBase, public IGauge {
public:
    GaugeBase(std::string name, std::optional<std::string> description, std::optional<std::string> unit, Tags tags,
              NanoClock clock);

    void Set(std::int32_t value) override;
    std::shared_ptr<IMetric> GetOpenTelemetryMetric() override;
};

/// A gauge that reports 0 in every interval in which nothing set it.
class DeltaAggregationGauge final : public GaugeBase {
public:
    /// What every gauge's export reports: unspecified until the first gauge is made, then delta.
    static std::atomic<platform::AggregationTemporality> AggregationTemporality;

    DeltaAggregationGauge(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                          Tags tags, NanoClock clock);

    std::shared_ptr<IMetric> GetOpenTelemetryMetric() override;
};

/// What a histogram has observed in the current interval.
struct HistogramData {
    double Sum = 0;
    std::int32_t Count = 0;
    /// 0 before the first observation.
    double Min = 0;
    double Max = 0;
    /// Sorted ascending.
    std::vector<double> ExplicitBounds;
    /// One more than there are bounds.
    std::vector<std::int32_t> BucketCounts;
    /// The observation tags, the last value of each key.
    platform::Tags Tags;
};

/// A distribution of what was observed; each export empties the observation tags.
class HistogramBase : public InstrumentBase, public IHistogram {
public:
    HistogramBase(std::string name, std::optional<std::string> description, std::optional<std::string> unit, Tags tags,
                  std::vector<double> explicitBounds, NanoClock clock);

    void Observe(double value, const Tags& tags) override;
    std::shared_ptr<IMetric> GetOpenTelemetryMetric() override;

protected:
    bool _isFirstObservation = true;
    HistogramData _data;
};

/// A histogram whose every export starts a new interval.
class DeltaAggregationHistogram final : public HistogramBase {
public:
    /// What every histogram's export reports: unspecified until the first histogram is made, then delta.
    static std::atomic<platform::AggregationTemporality> AggregationTemporality;

    DeltaAggregationHistogram(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                              Tags tags, std::vector<double> explicitBounds, NanoClock clock);

    std::shared_ptr<IMetric> GetOpenTelemetryMetric() override;

private:
    void StartInterval();
};

/// The tags that pass, in order: lower case, letters and digits only, at most 200 characters with the key. The others
/// are logged.
std::vector<Attribute> AttributesOf(const Tags& tags);

/// The registry as the telemetry reads it: every instrument, in creation order, for export.
class IPlatformMetricsInternal : public IPlatformMetrics {
public:
    virtual std::vector<std::shared_ptr<IInstrumentBase>> GetInstrumentList() const = 0;
};

/// Creates the instruments and keeps every one of them for export. Each instrument keeps its own copy of the tags it
/// was made with, rather than the caller's map itself: the game builds them in a local map that ends before the
/// instrument does.
class PlatformMetrics final : public IPlatformMetricsInternal {
public:
    explicit PlatformMetrics(NanoClock clock);

    std::shared_ptr<ICounter> CreateCounter(const std::string& name, const std::optional<std::string>& description,
                                            const std::optional<std::string>& unit, const Tags& tags) override;
    std::shared_ptr<IGauge> CreateGauge(const std::string& name, const std::optional<std::string>& description,
                                        const std::optional<std::string>& unit, const Tags& tags) override;
    /// The bounds are sorted here.
    std::shared_ptr<IHistogram> CreateHistogram(const std::string& name, const std::optional<std::string>& description,
                                                const std::optional<std::string>& unit, const Tags& tags,
                                                const std::optional<std::vector<double>>& explicitBounds) override;
    std::vector<std::shared_ptr<ICounter>> GetCounterList() const override;

    std::vector<std::shared_ptr<IInstrumentBase>> GetInstrumentList() const override;

private:
    NanoClock _clock;
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<InstrumentBase>> _instruments;
};

}  // namespace karvex::platform
