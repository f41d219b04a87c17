#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/enum.h"
#include "base/json.h"
#include "framework/platform/telemetry/metrics.h"

namespace karvex::platform {

/// Nanoseconds since the Unix epoch, at millisecond resolution.
using NanoClock = std::function<std::int64_t()>;

KARVEX_ENUM(AggregationTemporality, Unspecified, Delta, Cumulative);

// The metric records of one export, as the metrics collector reads them. They are plain records rather than records
// behind interfaces: they are only ever made here and written out, never read back.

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

struct Sum {
    platform::AggregationTemporality AggregationTemporality = platform::AggregationTemporality::Delta;
    std::vector<NumberDataPoint> DataPoints;
    bool IsMonotonic = true;
};

struct Gauge {
    platform::AggregationTemporality AggregationTemporality = platform::AggregationTemporality::Delta;
    std::vector<NumberDataPoint> DataPoints;
};

struct Histogram {
    platform::AggregationTemporality AggregationTemporality = platform::AggregationTemporality::Delta;
    std::vector<HistogramDataPoint> DataPoints;
};

/// One instrument's export. Its name is the instrument's, ".", and the unit.
struct Metric {
    std::optional<std::string> Description;
    std::string Name;
    std::optional<std::string> Unit;
    std::variant<Sum, Gauge, Histogram> MetricType;
};

/// Writes a metric in the collector's JSON form: "description", "name", "unit", then the type record under "sum",
/// "gauge" or "histogram". Metrics are never read back.
struct MetricConverter {
    static JsonValue Write(const Metric& metric);
    static JsonValue Write(const std::vector<Attribute>& attributes);
};

/// An instrument as the telemetry exports it.
class IInstrumentBase {
public:
    virtual ~IInstrumentBase() = default;

    /// The metric of one export; the instrument then starts its next interval.
    virtual Metric GetOpenTelemetryMetric() = 0;
};

/// What every instrument has; each export reports what was recorded since the one before, then starts anew. As each
/// kind has one class, the delta variant, no base class per kind stands between it and this.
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
    Metric MetricOf(std::variant<Sum, Gauge, Histogram> type) const;

    std::string _name;
    std::optional<std::string> _description;
    std::optional<std::string> _unit;
    Tags _tags;
    std::int64_t _startTime;
    std::int32_t _record = 0;
    NanoClock _clock;
    // Recording comes from the main thread and export from the flush thread; the lock keeps each value counted once,
    // in the export it belongs to.
    mutable std::mutex _mutex;
};

class DeltaAggregationCounter final : public InstrumentBase, public ICounter {
public:
    /// What every counter's export reports: unspecified until the first counter is made, then delta.
    static std::atomic<platform::AggregationTemporality> AggregationTemporality;

    DeltaAggregationCounter(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                            Tags tags, NanoClock clock);

    void Add(int value) override;
    const std::string& Name() const override { return InstrumentBase::Name(); }
    const std::optional<std::string>& Description() const override { return InstrumentBase::Description(); }
    const std::optional<std::string>& Unit() const override { return InstrumentBase::Unit(); }
    std::int64_t StartTime() const override { return InstrumentBase::StartTime(); }
    std::int32_t Record() const override { return InstrumentBase::Record(); }
    Metric GetOpenTelemetryMetric() override;
};

class DeltaAggregationGauge final : public InstrumentBase, public IGauge {
public:
    /// What every gauge's export reports: unspecified until the first gauge is made, then delta.
    static std::atomic<platform::AggregationTemporality> AggregationTemporality;

    DeltaAggregationGauge(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                          Tags tags, NanoClock clock);

    void Set(std::int32_t value) override;
    Metric GetOpenTelemetryMetric() override;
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

class DeltaAggregationHistogram final : public InstrumentBase, public IHistogram {
public:
    /// What every histogram's export reports: unspecified until the first histogram is made, then delta.
    static std::atomic<platform::AggregationTemporality> AggregationTemporality;

    DeltaAggregationHistogram(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                              Tags tags, std::vector<double> explicitBounds, NanoClock clock);

    void Observe(double value, const Tags& tags) override;
    Metric GetOpenTelemetryMetric() override;

private:
    void StartInterval();

    bool _isFirstObservation = true;
    HistogramData _data;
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
