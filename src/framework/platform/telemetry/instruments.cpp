/*
 * Records counts, latest values and distributions in memory and turns them into metric records,
 * then JSON for the collector. PlatformMetrics makes the delta instruments and shares ownership of
 * them; GetInstrumentList hands them out, GetOpenTelemetryMetric takes the record of one, and
 * MetricConverter::Write turns that record into JSON. The base instruments build the record from
 * their current state, while the delta variants call them and then reset that state under the same
 * lock. Taking a record therefore ends the interval: a delta metric that is fetched and dropped
 * takes its measurements with it.
 */
#include "framework/platform/telemetry/instruments.h"

#include <algorithm>
#include <cctype>

#include "base/log.h"

namespace karvex::platform {
namespace {

// The tags are checked byte by byte: the game's tags are plain ASCII words, and a byte outside ASCII counts as a
// special character.
std::vector<std::string> TagErrors(const std::string& key, const std::string& value) {
    // Gathers the reasons instead of stopping at the first, so that one warning can name them
    // together; an empty list means that the tag passes.
    std::vector<std::string> errors;
    // Key and value share one limit: a key of 150 bytes with a value of 51 makes 201 and fails,
    // while 200 in total still passes.
    const std::string both = key + value;
    if (both.size() > 200) errors.emplace_back("should have at most 200 characters");
    // The unsigned char parameter matters here and below: handing a negative char to std::isupper
    // or std::isalnum is undefined behavior.
    if (std::ranges::any_of(both, [](unsigned char c) { return std::isupper(c); }))
        errors.emplace_back("should be lowercase");
    // Spaces, hyphens and underscores count as special too: the key "region" with the value
    // "eu-west" fails on its hyphen.
    if (std::ranges::any_of(both, [](unsigned char c) { return !std::isalnum(c); }))
        errors.emplace_back("should not have special characters");
    return errors;
}

// The tags are checked here, at export, and not when the instrument is made, so a refused tag is
// logged again each time its instrument is exported.
NumberDataPoint PointOf(std::int32_t value, const Tags& tags, std::int64_t start, std::int64_t now) {
    return {.AsDouble = value, .Attributes = AttributesOf(tags), .StartTimeUnixNano = start, .TimeUnixNano = now};
}

JsonValue Write(const NumberDataPoint& point) {
    return JsonValue::Object({{"asDouble", point.AsDouble},
                              {"attributes", MetricConverter::Write(point.Attributes)},
                              {"startTimeUnixNano", point.StartTimeUnixNano},
                              {"timeUnixNano", point.TimeUnixNano}});
}

JsonValue Write(const HistogramDataPoint& point) {
    JsonValue bounds = JsonValue::Array();
    for (const double bound : point.ExplicitBounds) bounds.Append(bound);
    JsonValue counts = JsonValue::Array();
    for (const std::int32_t count : point.BucketCounts) counts.Append(count);
    return JsonValue::Object({{"attributes", MetricConverter::Write(point.Attributes)},
                              {"startTimeUnixNano", point.StartTimeUnixNano},
                              {"timeUnixNano", point.TimeUnixNano},
                              {"sum", point.Sum},
                              {"count", point.Count},
                              {"min", point.Min},
                              {"max", point.Max},
                              {"explicitBounds", std::move(bounds)},
                              {"bucketCounts", std::move(counts)}});
}

// Write(point) resolves by the point's type, so number and histogram points share this loop; a new
// kind of point needs its own Write overload.
template <class Point>
JsonValue Write(const std::vector<Point>& points) {
    JsonValue written = JsonValue::Array();
    for (const Point& point : points) written.Append(Write(point));
    return written;
}

// The JSON carries the enumerator's number and not its name, so renumbering the enum would change
// what the collector reads.
int Temporality(AggregationTemporality temporality) {
    return static_cast<int>(temporality);
}

/// The type record under its key, the name of its class in lower case.
std::pair<std::string, JsonValue> Write(const IMetricType& type) {
    // The key is returned beside the record because it differs by kind, and the caller has to
    // place the record under it.
    if (const auto* sum = dynamic_cast<const Sum*>(&type)) {
        return {"sum", JsonValue::Object({{"aggregationTemporality", Temporality(sum->AggregationTemporality())},
                                          {"dataPoints", Write(sum->DataPoints)},
                                          {"isMonotonic", sum->IsMonotonic}})};
    }
    if (const auto* gauge = dynamic_cast<const Gauge*>(&type)) {
        return {"gauge", JsonValue::Object({{"aggregationTemporality", Temporality(gauge->AggregationTemporality())},
                                            {"dataPoints", Write(gauge->DataPoints)}})};
    }
    // A cast to a reference throws std::bad_cast on a mismatch, so a new kind of metric needs its
    // own branch above this line.
    const auto& histogram = dynamic_cast<const Histogram&>(type);
    return {"histogram", JsonValue::Object({{"aggregationTemporality", Temporality(histogram.AggregationTemporality())},
                                            {"dataPoints", Write(histogram.DataPoints)}})};
}

}  // namespace

std::vector<Attribute> AttributesOf(const Tags& tags) {
    std::vector<Attribute> attributes;
    for (const auto& [key, value] : tags) {
        const std::vector<std::string> errors = TagErrors(key, value);
        // A bad tag costs only itself: the remaining tags and the measurement are still exported.
        if (errors.empty()) {
            attributes.push_back({.Key = key, .Value = {.StringValue = value}});
            continue;
        }
        std::string joined;
        // The separator goes before each error but the first: "Region" with "eu-west" gives
        // "should be lowercase; should not have special characters".
        for (const auto& error : errors) joined += (joined.empty() ? "" : "; ") + error;
        Log::Warning("Ignoring invalid tag {} with value {}, errors found: {}.", key, value, joined);
    }
    return attributes;
}

JsonValue MetricConverter::Write(const std::vector<Attribute>& attributes) {
    JsonValue written = JsonValue::Array();
    for (const Attribute& attribute : attributes) {
        written.Append(JsonValue::Object(
            {{"key", attribute.Key}, {"value", JsonValue::Object({{"stringValue", attribute.Value.StringValue}})}}));
    }
    return written;
}

JsonValue MetricConverter::Write(const IMetric& metric) {
    // The qualification is needed: inside MetricConverter, a plain Write would find only the
    // static members, which hide the namespace's overload for metric types. The metric must have
    // its type set, since the pointer is dereferenced unchecked.
    auto [typeKey, type] = platform::Write(*metric.MetricType());
    // Description and unit keep their keys even when they are missing, with a default JsonValue in
    // place of the text.
    return JsonValue::Object({{"description", metric.Description() ? JsonValue(*metric.Description()) : JsonValue()},
                              {"name", metric.Name()},
                              {"unit", metric.Unit() ? JsonValue(*metric.Unit()) : JsonValue()},
                              {typeKey, std::move(type)}});
}

// Members are initialized in the order of their declaration, where _startTime precedes _clock. The
// clock is thus called before it is moved from; swapping the two declarations would call a
// moved-from function.
InstrumentBase::InstrumentBase(std::string name, std::optional<std::string> description,
                               std::optional<std::string> unit, Tags tags, NanoClock clock)
    : _name(std::move(name)),
      _description(std::move(description)),
      _unit(std::move(unit)),
      _tags(std::move(tags)),
      _startTime(clock()),
      _clock(std::move(clock)) {}

std::shared_ptr<Metric> InstrumentBase::MetricOf(std::shared_ptr<IMetricType> type) const {
    auto metric = std::make_shared<Metric>();
    metric->SetDescription(_description);
    // The name "matches" with the unit "count" exports as "matches.count"; without a unit the dot
    // stays, as in "matches.".
    metric->SetName(_name + "." + _unit.value_or(""));
    metric->SetUnit(_unit);
    metric->SetMetricType(std::move(type));
    return metric;
}

// One value for all counters, not one per instrument; atomic, since a constructor may store it
// while another thread exports. Within the class the member hides the enum of the same name, hence
// the platform:: prefix.
std::atomic<AggregationTemporality> DeltaAggregationCounter::AggregationTemporality{
    platform::AggregationTemporality::Unspecified};
std::atomic<AggregationTemporality> DeltaAggregationGauge::AggregationTemporality{
    platform::AggregationTemporality::Unspecified};
std::atomic<AggregationTemporality> DeltaAggregationHistogram::AggregationTemporality{
    platform::AggregationTemporality::Unspecified};

BaseCounter::BaseCounter(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                         Tags tags, NanoClock clock)
    : InstrumentBase(std::move(name), std::move(description), std::move(unit), std::move(tags), std::move(clock)) {}

void BaseCounter::Add(int value) {
    const std::lock_guard lock(_mutex);
    _record += value;
}

// Leaves _record as it is, so repeated exports of this base report a running total; the reset
// belongs to the delta variant.
std::shared_ptr<IMetric> BaseCounter::GetOpenTelemetryMetric() {
    const std::lock_guard lock(_mutex);
    auto sum = std::make_shared<Sum>();
    sum->DataPoints.push_back(PointOf(_record, _tags, _startTime, _clock()));
    return MetricOf(std::move(sum));
}

DeltaAggregationCounter::DeltaAggregationCounter(std::string name, std::optional<std::string> description,
                                                 std::optional<std::string> unit, Tags tags, NanoClock clock)
    : BaseCounter(std::move(name), std::move(description), std::move(unit), std::move(tags), std::move(clock)) {
    AggregationTemporality = platform::AggregationTemporality::Delta;
}

std::shared_ptr<IMetric> DeltaAggregationCounter::GetOpenTelemetryMetric() {
    // Held across both the read and the reset: an Add that got in between would be wiped by the
    // reset without ever being reported. The base export locks again on the same thread, which is
    // why the mutex is recursive.
    const std::lock_guard lock(_mutex);
    std::shared_ptr<IMetric> metric = BaseCounter::GetOpenTelemetryMetric();
    // Replaces the record's own default with the value shared by all counters, which the
    // constructor has set by now.
    metric->MetricType()->SetAggregationTemporality(AggregationTemporality);
    // Add(3) and Add(4) export as 7; after this reset an Add(2) exports as 2, not 9.
    _record = 0;
    return metric;
}

GaugeBase::GaugeBase(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                     Tags tags, NanoClock clock)
    : InstrumentBase(std::move(name), std::move(description), std::move(unit), std::move(tags), std::move(clock)) {}

void GaugeBase::Set(std::int32_t value) {
    const std::lock_guard lock(_mutex);
    // Replaces instead of adding: Set(5) and then Set(3) in one interval export as 3.
    _record = value;
}

std::shared_ptr<IMetric> GaugeBase::GetOpenTelemetryMetric() {
    const std::lock_guard lock(_mutex);
    auto gauge = std::make_shared<Gauge>();
    gauge->DataPoints.push_back(PointOf(_record, _tags, _startTime, _clock()));
    return MetricOf(std::move(gauge));
}

DeltaAggregationGauge::DeltaAggregationGauge(std::string name, std::optional<std::string> description,
                                             std::optional<std::string> unit, Tags tags, NanoClock clock)
    : GaugeBase(std::move(name), std::move(description), std::move(unit), std::move(tags), std::move(clock)) {
    AggregationTemporality = platform::AggregationTemporality::Delta;
}

std::shared_ptr<IMetric> DeltaAggregationGauge::GetOpenTelemetryMetric() {
    // As with the counter, the lock spans read and reset, so a Set from another thread lands
    // either in this export or in the next.
    const std::lock_guard lock(_mutex);
    std::shared_ptr<IMetric> metric = GaugeBase::GetOpenTelemetryMetric();
    metric->MetricType()->SetAggregationTemporality(AggregationTemporality);
    // The last value isn't carried over: after Set(5), one export reports 5 and the next reports 0
    // unless Set is called again.
    _record = 0;
    return metric;
}

HistogramBase::HistogramBase(std::string name, std::optional<std::string> description, std::optional<std::string> unit,
                             Tags tags, std::vector<double> explicitBounds, NanoClock clock)
    : InstrumentBase(std::move(name), std::move(description), std::move(unit), std::move(tags), std::move(clock)) {
    _data.ExplicitBounds = std::move(explicitBounds);
    // Observe finds the bucket by binary search, which needs ascending bounds, so callers may pass
    // them in any order.
    std::ranges::sort(_data.ExplicitBounds);
    // The extra bucket takes what lies above the last bound: bounds 10 and 5 sort to 5 and 10 and
    // give three buckets. Without bounds, one bucket takes everything.
    _data.BucketCounts.assign(_data.ExplicitBounds.size() + 1, 0);
}

void HistogramBase::Observe(double value, const Tags& tags) {
    const std::lock_guard lock(_mutex);
    // Observation tags belong to the whole interval and not to single values: a later observation
    // overwrites the same key, and different keys add up.
    for (const auto& [key, tag] : tags) _data.Tags[key] = tag;
    ++_data.Count;
    _data.Sum += value;
    // Min and Max rest at 0 between intervals, so the first value must replace them; otherwise a
    // first value of 5 would leave the minimum at 0.
    _data.Min = _isFirstObservation ? value : std::min(_data.Min, value);
    _data.Max = _isFirstObservation ? value : std::max(_data.Max, value);
    // Bucket i holds the values above bound i - 1 up to bound i.
    const auto bucket = std::ranges::lower_bound(_data.ExplicitBounds, value) - _data.ExplicitBounds.begin();
    // With bounds 5 and 10, the value 5 goes to bucket 0, 7 to bucket 1 and 12 to bucket 2. That
    // last index equals the number of bounds, and stays in range only because of the extra bucket.
    ++_data.BucketCounts[static_cast<std::size_t>(bucket)];
    _isFirstObservation = false;
}

std::shared_ptr<IMetric> HistogramBase::GetOpenTelemetryMetric() {
    const std::lock_guard lock(_mutex);
    // The game never repeats an instrument tag in an observation; if one did, the observation's value would stand.
    Tags tags = _tags;
    // Merges into a local copy, so the instrument's own tags stay as they were made for later
    // exports.
    for (const auto& [key, value] : _data.Tags) tags[key] = value;
    auto histogram = std::make_shared<Histogram>();
    // Bounds and bucket counts are copied, not moved, because the instrument goes on observing
    // into them after the export.
    histogram->DataPoints.push_back({.Attributes = AttributesOf(tags),
                                     .StartTimeUnixNano = _startTime,
                                     .TimeUnixNano = _clock(),
                                     .Sum = _data.Sum,
                                     .Count = _data.Count,
                                     .Min = _data.Min,
                                     .Max = _data.Max,
                                     .ExplicitBounds = _data.ExplicitBounds,
                                     .BucketCounts = _data.BucketCounts});
    // Cleared here in the base, which is why StartInterval leaves the tags alone.
    _data.Tags = {};
    return MetricOf(std::move(histogram));
}

DeltaAggregationHistogram::DeltaAggregationHistogram(std::string name, std::optional<std::string> description,
                                                     std::optional<std::string> unit, Tags tags,
                                                     std::vector<double> explicitBounds, NanoClock clock)
    : HistogramBase(std::move(name), std::move(description), std::move(unit), std::move(tags),
                    std::move(explicitBounds), std::move(clock)) {
    AggregationTemporality = platform::AggregationTemporality::Delta;
}

std::shared_ptr<IMetric> DeltaAggregationHistogram::GetOpenTelemetryMetric() {
    // Keeps an observation from falling between the copy of the data and StartInterval, which
    // would erase it unreported.
    const std::lock_guard lock(_mutex);
    std::shared_ptr<IMetric> metric = HistogramBase::GetOpenTelemetryMetric();
    metric->MetricType()->SetAggregationTemporality(AggregationTemporality);
    StartInterval();
    return metric;
}

// Expects the caller to hold the lock. The bounds and the number of buckets survive, since Observe
// indexes into them; only the contents return to zero. Raising _isFirstObservation again makes the
// next value set both Min and Max.
void DeltaAggregationHistogram::StartInterval() {
    _data.Count = 0;
    _data.Sum = _data.Min = _data.Max = 0;
    std::ranges::fill(_data.BucketCounts, 0);
    _isFirstObservation = true;
}

PlatformMetrics::PlatformMetrics(NanoClock clock) : _clock(std::move(clock)) {}

std::shared_ptr<ICounter> PlatformMetrics::CreateCounter(const std::string& name,
                                                         const std::optional<std::string>& description,
                                                         const std::optional<std::string>& unit, const Tags& tags) {
    // Names aren't compared with earlier ones, so two calls with the same name make two separate
    // instruments, each exported by itself.
    auto counter = std::make_shared<DeltaAggregationCounter>(name, description, unit, tags, _clock);
    const std::lock_guard lock(_mutex);
    // The registry shares ownership, so what was recorded can still be exported after the caller
    // lets go of its pointer.
    _instruments.push_back(counter);
    return counter;
}

std::shared_ptr<IGauge> PlatformMetrics::CreateGauge(const std::string& name,
                                                     const std::optional<std::string>& description,
                                                     const std::optional<std::string>& unit, const Tags& tags) {
    auto gauge = std::make_shared<DeltaAggregationGauge>(name, description, unit, tags, _clock);
    const std::lock_guard lock(_mutex);
    _instruments.push_back(gauge);
    return gauge;
}

std::shared_ptr<IHistogram> PlatformMetrics::CreateHistogram(const std::string& name,
                                                             const std::optional<std::string>& description,
                                                             const std::optional<std::string>& unit, const Tags& tags,
                                                             const std::optional<std::vector<double>>& explicitBounds) {
    // The instrument is built before the lock is taken, so the lock covers only the change to the
    // list.
    auto histogram = std::make_shared<DeltaAggregationHistogram>(
        name, description, unit, tags, explicitBounds.value_or(std::vector<double>{}), _clock);
    const std::lock_guard lock(_mutex);
    _instruments.push_back(histogram);
    return histogram;
}

std::vector<std::shared_ptr<IInstrumentBase>> PlatformMetrics::GetInstrumentList() const {
    const std::lock_guard lock(_mutex);
    // Returns a copy, so the caller can export at leisure without blocking the making of
    // instruments; one made meanwhile is missing from this copy.
    return {_instruments.begin(), _instruments.end()};
}

std::vector<std::shared_ptr<ICounter>> PlatformMetrics::GetCounterList() const {
    std::vector<std::shared_ptr<ICounter>> counters;
    // GetInstrumentList takes the lock itself. Taking it here as well would deadlock, as this
    // mutex, unlike the instruments' own, isn't recursive.
    for (const auto& instrument : GetInstrumentList()) {
        // Gauges and histograms yield a null pointer and are passed over, which keeps the counters
        // in creation order.
        if (auto counter = std::dynamic_pointer_cast<BaseCounter>(instrument)) counters.push_back(counter);
    }
    return counters;
}

}  // namespace karvex::platform
