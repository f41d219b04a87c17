#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "framework/platform/telemetry/metrics.h"

namespace karvex::platform {

/// Nanoseconds since the Unix epoch, at millisecond resolution.
using NanoClock = std::function<std::int64_t()>;

/// What every instrument has; each export reports what was recorded since the one before, then starts anew. An
/// instrument writes its metric straight in the collector's JSON form, so no metric, metric-type or data-point records
/// nor a converter stand between; and as each kind has one class, no base class per kind stands between it and this.
/// It is also the instruments' interface for export, as the registry's list holds them.
class InstrumentBase {
public:
    InstrumentBase(std::string name, std::optional<std::string> description, std::optional<std::string> unit, Tags tags,
                   NanoClock clock);
    virtual ~InstrumentBase() = default;

    const std::string& Name() const { return _name; }
    const std::optional<std::string>& Description() const { return _description; }
    const std::optional<std::string>& Unit() const { return _unit; }
    std::int64_t StartTime() const { return _startTime; }
    std::int32_t Record() const { return _record; }

    /// The metric object of one export, in the collector's JSON form.
    virtual JsonValue GetOpenTelemetryMetric() = 0;

protected:
    JsonValue MetricOf(const std::string& typeKey, JsonValue typeRecord) const;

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
    using InstrumentBase::InstrumentBase;

    void Add(int value) override;
    const std::string& Name() const override { return InstrumentBase::Name(); }
    const std::optional<std::string>& Description() const override { return InstrumentBase::Description(); }
    const std::optional<std::string>& Unit() const override { return InstrumentBase::Unit(); }
    std::int64_t StartTime() const override { return InstrumentBase::StartTime(); }
    std::int32_t Record() const override { return InstrumentBase::Record(); }
    JsonValue GetOpenTelemetryMetric() override;
};

class DeltaAggregationGauge final : public InstrumentBase, public IGauge {
public:
    using InstrumentBase::InstrumentBase;

    void Set(std::int32_t value) override;
    JsonValue GetOpenTelemetryMetric() override;
};

/// The histogram's data (sum, count, extremes, bounds, bucket counts and the observation tags) is kept on the
/// histogram itself rather than in a data record of its own, as nothing else holds it.
class DeltaAggregationHistogram final : public InstrumentBase, public IHistogram {
public:
    DeltaAggregationHistogram(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                              Tags tags, std::vector<double> explicitBounds, NanoClock clock);

    void Observe(double value, const Tags& tags) override;
    JsonValue GetOpenTelemetryMetric() override;

private:
    void StartInterval();

    std::vector<double> _bounds;
    std::vector<std::int32_t> _bucketCounts;
    double _sum = 0;
    std::int32_t _count = 0;
    double _min = 0;
    double _max = 0;
    bool _isFirstObservation = true;
    Tags _observationTags;
};

/// The tags that pass: lower case, letters and digits only, at most 200 characters with the key. The others are logged.
JsonValue AttributesOf(const Tags& tags);

/// Creates the instruments and keeps every one of them for export. Each instrument keeps its own copy of the tags it
/// was made with, rather than the caller's map itself: the game builds them in a local map that ends before the
/// instrument does.
class PlatformMetrics final : public IPlatformMetrics {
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

    /// Every instrument, in creation order: what the telemetry exports. Asked of the registry itself, as it has one
    /// kind, so no internal interface stands over it.
    std::vector<std::shared_ptr<InstrumentBase>> GetInstrumentList() const;

private:
    NanoClock _clock;
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<InstrumentBase>> _instruments;
};

}  // namespace karvex::platform
