#include "framework/platform/telemetry/instruments.h"

#include <algorithm>
#include <cctype>

#include "base/log.h"

namespace karvex::platform {
namespace {

// The tags are checked byte by byte: the game's tags are plain ASCII words, and a byte outside ASCII counts as a
// special character.
std::vector<std::string> TagErrors(const std::string& key, const std::string& value) {
    std::vector<std::string> errors;
    const std::string both = key + value;
    if (both.size() > 200) errors.emplace_back("should have at most 200 characters");
    if (std::ranges::any_of(both, [](unsigned char c) { return std::isupper(c); }))
        errors.emplace_back("should be lowercase");
    if (std::ranges::any_of(both, [](unsigned char c) { return !std::isalnum(c); }))
        errors.emplace_back("should not have special characters");
    return errors;
}

JsonValue NumberDataPoint(std::int32_t value, const Tags& tags, std::int64_t start, std::int64_t now) {
    return JsonValue::Object(
        {{"asDouble", value}, {"attributes", AttributesOf(tags)}, {"startTimeUnixNano", start}, {"timeUnixNano", now}});
}

// Every instrument made here is the delta variant of its kind, so each type record carries Delta; no class-wide
// temporality setting waits to be set by a first use.
constexpr int Delta = 1;

}  // namespace

JsonValue AttributesOf(const Tags& tags) {
    JsonValue attributes = JsonValue::Array();
    for (const auto& [key, value] : tags) {
        const std::vector<std::string> errors = TagErrors(key, value);
        if (errors.empty()) {
            attributes.Append(
                JsonValue::Object({{"key", key}, {"value", JsonValue::Object({{"stringValue", value}})}}));
            continue;
        }
        std::string joined;
        for (const auto& error : errors) joined += (joined.empty() ? "" : "; ") + error;
        Log::Warning("Ignoring invalid tag {} with value {}, errors found: {}.", key, value, joined);
    }
    return attributes;
}

InstrumentBase::InstrumentBase(std::string name, std::optional<std::string> description,
                               std::optional<std::string> unit, Tags tags, NanoClock clock)
    : _name(std::move(name)),
      _description(std::move(description)),
      _unit(std::move(unit)),
      _tags(std::move(tags)),
      _startTime(clock()),
      _clock(std::move(clock)) {}

JsonValue InstrumentBase::MetricOf(const std::string& typeKey, JsonValue typeRecord) const {
    return JsonValue::Object({{"description", _description ? JsonValue(*_description) : JsonValue()},
                              {"name", _name + "." + _unit.value_or("")},
                              {"unit", _unit ? JsonValue(*_unit) : JsonValue()},
                              {typeKey, std::move(typeRecord)}});
}

void DeltaAggregationCounter::Add(int value) {
    const std::lock_guard lock(_mutex);
    _record += value;
}

JsonValue DeltaAggregationCounter::GetOpenTelemetryMetric() {
    const std::lock_guard lock(_mutex);
    JsonValue points = JsonValue::Array();
    points.Append(NumberDataPoint(_record, _tags, _startTime, _clock()));
    _record = 0;
    return MetricOf("sum",
                    JsonValue::Object(
                        {{"aggregationTemporality", Delta}, {"dataPoints", std::move(points)}, {"isMonotonic", true}}));
}

void DeltaAggregationGauge::Set(std::int32_t value) {
    const std::lock_guard lock(_mutex);
    _record = value;
}

JsonValue DeltaAggregationGauge::GetOpenTelemetryMetric() {
    const std::lock_guard lock(_mutex);
    JsonValue points = JsonValue::Array();
    points.Append(NumberDataPoint(_record, _tags, _startTime, _clock()));
    _record = 0;
    return MetricOf("gauge", JsonValue::Object({{"aggregationTemporality", Delta}, {"dataPoints", std::move(points)}}));
}

DeltaAggregationHistogram::DeltaAggregationHistogram(std::string name, std::optional<std::string> description,
                                                     std::optional<std::string> unit, Tags tags,
                                                     std::vector<double> explicitBounds, NanoClock clock)
    : InstrumentBase(std::move(name), std::move(description), std::move(unit), std::move(tags), std::move(clock)),
      _bounds(std::move(explicitBounds)) {
    std::ranges::sort(_bounds);
    _bucketCounts.assign(_bounds.size() + 1, 0);
}

void DeltaAggregationHistogram::Observe(double value, const Tags& tags) {
    const std::lock_guard lock(_mutex);
    for (const auto& [key, tag] : tags) _observationTags[key] = tag;
    ++_count;
    _sum += value;
    _min = _isFirstObservation ? value : std::min(_min, value);
    _max = _isFirstObservation ? value : std::max(_max, value);
    // Bucket i holds the values above bound i - 1 up to bound i.
    const auto bucket = std::ranges::lower_bound(_bounds, value) - _bounds.begin();
    ++_bucketCounts[static_cast<std::size_t>(bucket)];
    _isFirstObservation = false;
}

JsonValue DeltaAggregationHistogram::GetOpenTelemetryMetric() {
    const std::lock_guard lock(_mutex);
    // The game never repeats an instrument tag in an observation; if one did, the observation's value would stand.
    Tags tags = _tags;
    for (const auto& [key, value] : _observationTags) tags[key] = value;
    JsonValue bounds = JsonValue::Array();
    for (const double bound : _bounds) bounds.Append(bound);
    JsonValue counts = JsonValue::Array();
    for (const std::int32_t count : _bucketCounts) counts.Append(count);
    JsonValue points = JsonValue::Array();
    points.Append(JsonValue::Object({{"attributes", AttributesOf(tags)},
                                     {"startTimeUnixNano", _startTime},
                                     {"timeUnixNano", _clock()},
                                     {"sum", _sum},
                                     {"count", _count},
                                     {"min", _min},
                                     {"max", _max},
                                     {"explicitBounds", std::move(bounds)},
                                     {"bucketCounts", std::move(counts)}}));
    StartInterval();
    return MetricOf("histogram",
                    JsonValue::Object({{"aggregationTemporality", Delta}, {"dataPoints", std::move(points)}}));
}

void DeltaAggregationHistogram::StartInterval() {
    _observationTags = {};
    _count = 0;
    _sum = _min = _max = 0;
    std::ranges::fill(_bucketCounts, 0);
    _isFirstObservation = true;
}

PlatformMetrics::PlatformMetrics(NanoClock clock) : _clock(std::move(clock)) {}

std::shared_ptr<ICounter> PlatformMetrics::CreateCounter(const std::string& name,
                                                         const std::optional<std::string>& description,
                                                         const std::optional<std::string>& unit, const Tags& tags) {
    auto counter = std::make_shared<DeltaAggregationCounter>(name, description, unit, tags, _clock);
    const std::lock_guard lock(_mutex);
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
    auto histogram = std::make_shared<DeltaAggregationHistogram>(
        name, description, unit, tags, explicitBounds.value_or(std::vector<double>{}), _clock);
    const std::lock_guard lock(_mutex);
    _instruments.push_back(histogram);
    return histogram;
}

std::vector<std::shared_ptr<InstrumentBase>> PlatformMetrics::GetInstrumentList() const {
    const std::lock_guard lock(_mutex);
    return _instruments;
}

std::vector<std::shared_ptr<ICounter>> PlatformMetrics::GetCounterList() const {
    std::vector<std::shared_ptr<ICounter>> counters;
    for (const auto& instrument : GetInstrumentList()) {
        if (auto counter = std::dynamic_pointer_cast<DeltaAggregationCounter>(instrument)) counters.push_back(counter);
    }
    return counters;
}

}  // namespace karvex::platform
