#pragma once

#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace karvex::graphics {

struct TeskelStat {
    std::string_view Name;
    float Value = 0;
};

/// Sums up the readings of one logger under one marker.
class ITeskelStats {
public:
    virtual ~ITeskelStats() = default;

    virtual void AddMeasurement(float value) = 0;
    virtual int GetSampleAmount() const = 0;
    virtual void ClearData() = 0;
    /// The figures in their fixed order, handed out as a list rather than walked one by one: a list is this language's
    /// plain sequence, and the monitor reads each object's figures once a report.
    virtual std::vector<TeskelStat> Figures() const = 0;
};

/// Counts values in equal buckets. Those beyond the range fall into the first or the last.
class Histogram {
public:
    /// Has at least one bucket.
    Histogram(float min, float max, int nBuckets);

    void AddValue(float value);
    void ClearData();
    int GetBucketForValue(float value) const;
    /// Measured from the start of the range.
    std::pair<float, float> GetRangeForBucket(int bucket) const;

    int BucketCount() const { return static_cast<int>(_buckets.size()); }
    int SampleCount() const { return _sampleCount; }
    int operator[](int bucket) const { return _buckets[bucket]; }

private:
    std::vector<int> _buckets;
    float _min;
    float _max;
    float _step;
    int _sampleCount = 0;
};

/// Running figures; `count` includes the new sample.
namespace TeskelMathUtils {

float UpdateMaximum(float current, float sample);
float UpdateMinimum(float current, float sample);
float UpdateAverage(float current, float sample, int count);
/// The mean change from one sample to the next.
float UpdateVariability(float current, float& last, float sample, int count);
float UpdateMeanAbsoluteError(float current, float target, float sample, int count);
/// As their plain forms, of the sample clamped to the target: one on the target's good side counts as exactly on it.
float UpdateVariabilityClamped(float current, float& last, float sample, int count, float target, bool higherIsBetter);
float UpdateMeanAbsoluteErrorClamped(float current, float target, float sample, int count, bool higherIsBetter);
/// The middle of the bucket in which half the samples are reached.
float CalculateMedian(const Histogram& histogram);
/// The share of the samples whose bucket lies within `acceptance` times the target of it.
float CalculateStability(const Histogram& histogram, float target, float acceptance);

}  // namespace TeskelMathUtils

/// Average, minimum and maximum.
class DefaultStats : public ITeskelStats {
public:
    void AddMeasurement(float value) override;
    int GetSampleAmount() const override { return _sampleAmount; }
    void ClearData() override { *this = {}; }
    std::vector<TeskelStat> Figures() const override;

private:
    float _max = std::numeric_limits<float>::lowest();
    float _min = std::numeric_limits<float>::max();
    float _avg = 0;
    int _sampleAmount = 0;
};

/// For frames a second: keeps a histogram, and measures each sample against the target frame rate.
class FrameRateStats : public ITeskelStats {
public:
    explicit FrameRateStats(int histogramPrecision);

    void AddMeasurement(float value) override;
    int GetSampleAmount() const override { return _histogram.SampleCount(); }
    void ClearData() override;
    std::vector<TeskelStat> Figures() const override;

private:
    Histogram _histogram;
    float _min = std::numeric_limits<float>::max();
    float _max = std::numeric_limits<float>::lowest();
    /// Variability and mean absolute error.
    float _vrb = 0;
    float _mae = 0;
    /// The last clamped sample.
    float _last = 0;
};

/// For milliseconds: keeps a histogram, and measures each sample against a share of the target frame's length.
class FrameTimeStats : public ITeskelStats {
public:
    FrameTimeStats(int histogramPrecision, float frameTimeTargetPercentage, bool higherIsBetter);

    void AddMeasurement(float value) override;
    int GetSampleAmount() const override { return _histogram.SampleCount(); }
    void ClearData() override;
    std::vector<TeskelStat> Figures() const override;

private:
    float _frameTimeTargetPercentage;
    bool _higherIsBetter;
    Histogram _histogram;
    float _min = std::numeric_limits<float>::max();
    float _max = std::numeric_limits<float>::lowest();
    float _vrb = 0;
    float _mae = 0;
    float _last = std::numeric_limits<float>::max();
};

}  // namespace karvex::graphics
