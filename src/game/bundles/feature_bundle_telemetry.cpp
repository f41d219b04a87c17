/*
 * Times a feature's content download and reports the outcome through two platform instruments, a
 * histogram of milliseconds and a gauge of kilobytes. The constructor makes both through the
 * prefixing wrapper and keeps them. A start stores a timestamp and sets a flag; either finish
 * reads that timestamp, records and clears the flag. Success is recorded only while the flag is
 * set, so a start has to come first. One object holds one timestamp, so it can follow one download
 * at a time.
 */
#include "game/bundles/feature_bundle_telemetry.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "game/bundles/manager/breadcrumb.h"

namespace karvex::bundles {

namespace {

constexpr const char* MetricPrefix = "karvex.client.";

}  // namespace

std::shared_ptr<platform::IGauge> Datadog::CreateGauge(const std::string& name, const platform::Tags& tags,
                                                       const std::optional<std::string>& unit,
                                                       const std::optional<std::string>& description) const {
    return _metrics.CreateGauge(MetricPrefix + name, description, unit, tags);
}

std::shared_ptr<platform::IHistogram> Datadog::CreateHistogram(const std::string& name, const platform::Tags& tags,
                                                               const std::optional<std::string>& unit,
                                                               const std::optional<std::string>& description) const {
    return _metrics.CreateHistogram(MetricPrefix + name, description, unit, tags, std::nullopt);
}

platform::Tags Datadog::AddDefaultTags(platform::Tags tags) {
    tags.emplace("platform", ToLower(Device::Platform()));
    return tags;
}

// The feature is lower-cased and loses its hyphens before it becomes a tag, so "Battle-Pass" is
// reported as "battlepass".
FeatureBundleTelemetry::FeatureBundleTelemetry(std::string_view feature)
    : _feature(ReplaceAll(ToLower(feature), "-", "")) {
    platform::Tags tags;
    // Without a feature the tag is left out altogether rather than sent with an empty value.
    if (!feature.empty()) tags["feature"] = _feature;
    // The platform's metrics, without building the platform from here: a build before the application has named the
    // player would give the platform an account under another id. The application builds it during its creation,
    // before any downloader exists, and the instruments are the platform's from then on.
    const Datadog instruments(platform::Metrics::Get());
    _histogramLoadingTime = instruments.CreateHistogram("feature_bundle_loading_time", tags, "ms", std::nullopt);
    _histogramSize = instruments.CreateGauge("feature_bundle_size", tags, "kb", std::nullopt);
}

// A second start before a finish overwrites the timestamp: the time already run is dropped and
// nothing is recorded for it.
void FeatureBundleTelemetry::StartMeasure() {
    _initialTimestamp = Time::Now();
    _isMeasuring = true;
}

void FeatureBundleTelemetry::FinishMeasureWithSuccess(std::int64_t bytes) {
    if (!_isMeasuring) {
        LeaveBreadcrumb("[FeatureBundleTelemetry][" + _feature +
                        "] Failed to finish measurement because it is not measuring");
        return;
    }
    _histogramLoadingTime->Observe(ElapsedMilliseconds(), {{"success", "true"}});
    // Integer division drops the remainder: 2047 bytes are reported as 1, and anything under 1024
    // as 0.
    const std::int64_t kilobytes = bytes / 1024;
    _histogramSize->Set(RoundToInt(static_cast<float>(kilobytes)));
    _isMeasuring = false;
}

void FeatureBundleTelemetry::FinishMeasurementWithFail(const std::optional<std::string>& reason) {
    // Failures go to the same histogram as successes, told apart by the "success" tag; the size
    // gauge keeps its last value.
    _histogramLoadingTime->Observe(ElapsedMilliseconds(),
                                   {{"success", "false"}, {"reason", reason.value_or("unknown")}});
    _isMeasuring = false;
}

// The clock's difference is in seconds, so 1.25 between start and finish gives 1250.
int FeatureBundleTelemetry::ElapsedMilliseconds() const {
    return RoundToInt((Time::Now() - _initialTimestamp) * 1000.0F);
}

}  // namespace karvex::bundles
