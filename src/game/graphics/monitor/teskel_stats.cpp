/*
 * Boils the readings of one logger down to a few figures without keeping the readings themselves.
 * Each reading enters through AddMeasurement, which updates the running minimum, maximum and
 * means, and for frame rates and frame times also counts it in a histogram. Figures then derives
 * the median and the stability from that histogram, so both are only as fine as its buckets. The
 * histogram's sample count also weights the running means, so a reading must be counted before
 * they are updated.
 */
#include "game/graphics/monitor/teskel_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "game/graphics/monitor/teskel.h"

namespace karvex::graphics {
namespace {

// Both limits bound the histogram only: a reading of 90 ms is counted in the last bucket, while
// Max still reports 90.
constexpr int HighestFrameRate = 120;
constexpr int LongestFrameMilliseconds = 67;
/// The precision comes from the server and sizes the histogram: below one a histogram would have no buckets, and past
/// this a mistyped value would take megabytes for every marker and logger.
constexpr int FinestPrecision = 1000;
// Figures applies this around the median, not around the configured target, so stability tells how
// steady the readings are, not how good.
constexpr float StabilityAcceptance = 0.1F;

/// A sample on the good side of the target counts as exactly on it.
float ClampToTarget(float sample, float target, bool higherIsBetter) {
    // With a target of 60 and higher being better, 75 becomes 60 and 45 stays; with a target of 16
    // and lower being better, 12 becomes 16 and 20 stays.
    return higherIsBetter ? std::min(target, sample) : std::max(target, sample);
}

int Precision(int histogramPrecision) {
    return std::clamp(histogramPrecision, 1, FinestPrecision);
}

/// The steps that the frame-rate and the frame-time statistics take for each sample, on their own fields.
void AddTargetedMeasurement(Histogram& histogram, float& min, float& max, float& vrb, float& mae, float& last,
                            float value, float target, bool higherIsBetter) {
    // Counting comes first because the means below need a count that includes this value. Minimum
    // and maximum take the raw value; only variability and error see the clamped one.
    histogram.AddValue(value);
    const int count = histogram.SampleCount();
    min = TeskelMathUtils::UpdateMinimum(min, value);
    max = TeskelMathUtils::UpdateMaximum(max, value);
    vrb = TeskelMathUtils::UpdateVariabilityClamped(vrb, last, value, count, target, higherIsBetter);
    mae = TeskelMathUtils::UpdateMeanAbsoluteErrorClamped(mae, target, value, count, higherIsBetter);
}

}  // namespace

// The step is worked out from the buckets and both limits, so it has to stay declared after them
// in the class. A range of 0 to 120 in 240 buckets gives a step of 0.5.
Histogram::Histogram(float min, float max, int nBuckets)
    // A configuration may ask for no buckets, or fewer than none; one bucket keeps the step finite and every reading
    // countable.
    : _buckets(std::max(nBuckets, 1)),
      _min(min),
      _max(max),
      _step((_max - _min) / static_cast<float>(_buckets.size())) {}

// The total and the buckets grow together; CalculateMedian relies on their sum being equal to stop
// inside the histogram.
void Histogram::AddValue(float value) {
    ++_buckets[GetBucketForValue(value)];
    ++_sampleCount;
}

void Histogram::ClearData() {
    std::ranges::fill(_buckets, 0);
    _sampleCount = 0;
}

// With a step of 1 from 0, 59.9 lands in bucket 59; 120 would give 120 and is held to 119, the
// last one.
int Histogram::GetBucketForValue(float value) const {
    return std::clamp(TruncateToInt((value - _min) / _step), 0, BucketCount() - 1);
}

std::pair<float, float> Histogram::GetRangeForBucket(int bucket) const {
    return {_step * static_cast<float>(bucket), _step * static_cast<float>(bucket + 1)};
}

float TeskelMathUtils::UpdateMaximum(float current, float sample) {
    return std::max(current, sample);
}

float TeskelMathUtils::UpdateMinimum(float current, float sample) {
    return std::min(current, sample);
}

// Rebuilds the old sum from the mean, so no sum is stored: a mean of 10 over two samples and a new
// 16 give (16 + 2 * 10) / 3 = 12. The count must be at least 1; at 1 the old mean has no weight.
float TeskelMathUtils::UpdateAverage(float current, float sample, int count) {
    return (sample + static_cast<float>(count - 1) * current) / static_cast<float>(count);
}

float TeskelMathUtils::UpdateVariability(float current, float& last, float sample, int count) {
    // The exchange has to happen for the first sample too, or the second would be compared with
    // the starting value of `last`. As n samples have n - 1 changes, 60, 50, 56 give changes of 10
    // and 6 and a mean of 8.
    const float previous = std::exchange(last, sample);
    return count < 2 ? 0 : UpdateAverage(current, std::abs(sample - previous), count - 1);
}

float TeskelMathUtils::UpdateMeanAbsoluteError(float current, float target, float sample, int count) {
    return UpdateAverage(current, std::abs(target - sample), count);
}

float TeskelMathUtils::UpdateVariabilityClamped(float current, float& last, float sample, int count, float target,
                                                bool higherIsBetter) {
    return UpdateVariability(current, last, ClampToTarget(sample, target, higherIsBetter), count);
}

// A sample on the good side adds an error of zero but still counts, so it pulls the mean down.
float TeskelMathUtils::UpdateMeanAbsoluteErrorClamped(float current, float target, float sample, int count,
                                                      bool higherIsBetter) {
    return UpdateMeanAbsoluteError(current, target, ClampToTarget(sample, target, higherIsBetter), count);
}

float TeskelMathUtils::CalculateMedian(const Histogram& histogram) {
    int bucket = 0;
    // Takes buckets off half the count until none is left. For 30, 60, 60, 60 with a step of 1,
    // two are to be reached: bucket 30 leaves 1, bucket 60 ends the walk, and the median is 60.5.
    for (int left = histogram.SampleCount() / 2 - histogram[0]; left > 0;) left -= histogram[++bucket];
    const auto [from, to] = histogram.GetRangeForBucket(bucket);
    return (from + to) / 2;
}

float TeskelMathUtils::CalculateStability(const Histogram& histogram, float target, float acceptance) {
    // The buckets holding the two bounds count as inside in full. Around 60.5 with a step of 1 the
    // bounds 54.45 and 66.55 fall in buckets 54 and 66, so 54.1 still passes; of 30, 60, 60, 60
    // one is outside, which gives 0.75.
    const int low = histogram.GetBucketForValue((1 - acceptance) * target);
    const int high = histogram.GetBucketForValue((1 + acceptance) * target);
    int outside = 0;
    for (int bucket = 0; bucket < low; ++bucket) outside += histogram[bucket];
    for (int bucket = high + 1; bucket < histogram.BucketCount(); ++bucket) outside += histogram[bucket];
    return 1 - static_cast<float>(outside) / static_cast<float>(histogram.SampleCount());
}

void DefaultStats::AddMeasurement(float value) {
    _max = TeskelMathUtils::UpdateMaximum(_max, value);
    _min = TeskelMathUtils::UpdateMinimum(_min, value);
    // The increment comes before the call because the average's count includes the new sample.
    _avg = TeskelMathUtils::UpdateAverage(_avg, value, ++_sampleAmount);
}

std::vector<TeskelStat> DefaultStats::Figures() const {
    return {{"Avg", _avg}, {"Min", _min}, {"Max", _max}};
}

FrameRateStats::FrameRateStats(int histogramPrecision)
    : _histogram(0, static_cast<float>(HighestFrameRate), HighestFrameRate * Precision(histogramPrecision)) {}

void FrameRateStats::AddMeasurement(float value) {
    // Read for each sample, so a changed target applies to later samples only; the means keep what
    // earlier ones added.
    const auto target = static_cast<float>(TeskelComponent::CachedTargetFramerate());
    AddTargetedMeasurement(_histogram, _min, _max, _vrb, _mae, _last, value, target, true);
}

// The buckets keep their number and width. The extremes go back to the far ends of the float range
// so that the next sample replaces both.
void FrameRateStats::ClearData() {
    _histogram.ClearData();
    _last = 0;
    _min = std::numeric_limits<float>::max();
    _max = std::numeric_limits<float>::lowest();
    _vrb = 0;
    _mae = 0;
}

std::vector<TeskelStat> FrameRateStats::Figures() const {
    const float median = TeskelMathUtils::CalculateMedian(_histogram);
    const float stability = TeskelMathUtils::CalculateStability(_histogram, median, StabilityAcceptance);
    return {{"Min", _min}, {"Max", _max}, {"Med", median}, {"Stb", stability}, {"Mae", _mae}, {"Vrb", _vrb}};
}

FrameTimeStats::FrameTimeStats(int histogramPrecision, float frameTimeTargetPercentage, bool higherIsBetter)
    : _frameTimeTargetPercentage(frameTimeTargetPercentage),
      _higherIsBetter(higherIsBetter),
      _histogram(0, static_cast<float>(LongestFrameMilliseconds),
                 LongestFrameMilliseconds * Precision(histogramPrecision)) {}

void FrameTimeStats::AddMeasurement(float value) {
    // The share is a fraction: 0.5 at 60 frames a second gives 0.5 / 60 * 1000, about 8.33 ms.
    const float target =
        _frameTimeTargetPercentage / static_cast<float>(TeskelComponent::CachedTargetFramerate()) * 1000;
    AddTargetedMeasurement(_histogram, _min, _max, _vrb, _mae, _last, value, target, _higherIsBetter);
}

void FrameTimeStats::ClearData() {
    _histogram.ClearData();
    // This start value never enters a figure, since the first sample after a clear replaces it and
    // yields a variability of 0.
    _last = std::numeric_limits<float>::max();
    _min = std::numeric_limits<float>::max();
    _max = std::numeric_limits<float>::lowest();
    _vrb = 0;
    _mae = 0;
}

std::vector<TeskelStat> FrameTimeStats::Figures() const {
    const float median = TeskelMathUtils::CalculateMedian(_histogram);
    const float stability = TeskelMathUtils::CalculateStability(_histogram, median, StabilityAcceptance);
    return {{"Min", _min}, {"Max", _max}, {"Med", median}, {"Mae", _mae}, {"Vrb", _vrb}, {"Stb", stability}};
}

}  // namespace karvex::graphics
