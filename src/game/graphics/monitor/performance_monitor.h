#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "framework/analytics/parameters.h"

// The frame-rate module keeps a namespace of its own: its names (Factory, IAnalytics, IResultHandler) are common ones
// that other parts of the game use too.
namespace karvex::graphics::performance {

/// Measures how smoothly the game runs over a period.
class IPerformanceMonitor {
public:
    virtual ~IPerformanceMonitor() = default;

    virtual void Start(std::string source) = 0;
    /// Ends the measuring and keeps what was measured.
    virtual void Stop() = 0;
    /// Hands the result over and makes it ready for another start.
    virtual void Finish(bool interrupted) = 0;
};

class NullPerformanceMonitor : public IPerformanceMonitor {
public:
    void Start(std::string) override {}
    void Stop() override {}
    void Finish(bool) override {}
};

template <class Result>
class IResultHandler {
public:
    virtual ~IResultHandler() = default;

    virtual void ProcessResult(const std::string& source, bool interrupted, const Result& result) = 0;
};

/// Measures in a routine on a host component, and hands its result to a handler when it is finished.
template <class Result>
class PerformanceMonitorBase : public IPerformanceMonitor {
public:
    explicit PerformanceMonitorBase(std::shared_ptr<IResultHandler<Result>> resultHandler)
        : _resultHandler(std::move(resultHandler)) {}

    const std::shared_ptr<IResultHandler<Result>>& ResultHandler() const { return _resultHandler; }

private:
    std::shared_ptr<IResultHandler<Result>> _resultHandler;
};

using FramerateSamples = std::vector<float>;

/// Takes the frame rate five times a second.
class FramerateMonitor : public PerformanceMonitorBase<FramerateSamples> {
public:
    FramerateMonitor(Component& host, std::shared_ptr<IResultHandler<FramerateSamples>> resultHandler, float duration);
    /// The routine runs on the host, which may outlive the monitor.
    ~FramerateMonitor() override { Stop(); }

    void Start(std::string source) override;
    void Stop() override;
    /// Hands over two samples or more.
    void Finish(bool interrupted) override;

private:
    Routine ProcessFPS();

    FramerateSamples _samples;
    Ref<Component> _host;
    float _duration;
    RoutineHandle _routine;
    std::string _source;
    /// Frames a second.
    float _lastMeasure = 0;
    /// What is left of the period in which samples are kept.
    float _time = 0;
    bool _started = false;
};

/// Frames by their length in whole milliseconds. It is `HistogramMonitor::Histogram`; it stands outside the monitor
/// because the monitor's base, which names it, comes before the monitor's own body.
struct FrameHistogram {
    int BucketSize = 1;
    int Min = 0;
    int Max = 0;
    /// By the bucket's first millisecond.
    std::map<int, int> Bucket;
};

/// Counts every frame by its length.
class HistogramMonitor : public PerformanceMonitorBase<FrameHistogram> {
public:
    using Histogram = FrameHistogram;

    HistogramMonitor(Component& host, std::shared_ptr<IResultHandler<Histogram>> resultHandler, float duration);
    /// The routine runs on the host, which may outlive the monitor.
    ~HistogramMonitor() override { Stop(); }

    void Start(std::string source) override;
    void Stop() override;
    /// Hands over a histogram of two buckets or more.
    void Finish(bool interrupted) override;

private:
    Routine ProcessFPS();

    Ref<Component> _host;
    Histogram _histogram;
    std::string _source;
    float _duration;
    RoutineHandle _routine;
    /// A frame's milliseconds.
    float _lastMeasure = 0;
    bool _started = false;
};

/// Both kinds of monitor together.
class PerformanceMonitor : public IPerformanceMonitor {
public:
    PerformanceMonitor(std::unique_ptr<IPerformanceMonitor> framerateMonitor,
                       std::unique_ptr<IPerformanceMonitor> histogramMonitor);

    void Start(std::string source) override;
    void Stop() override;
    void Finish(bool interrupted) override;

private:
    std::unique_ptr<IPerformanceMonitor> _framerateMonitor;
    std::unique_ptr<IPerformanceMonitor> _histogramMonitor;
};

/// Where the monitors' results go.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void SendEvent(std::string_view eventName, const analytics::Parameters& parameters) = 0;
};

class NullAnalytics : public IAnalytics {
public:
    void SendEvent(std::string_view, const analytics::Parameters&) override {}
};

/// Writes them to the log.
class ConsoleAnalytics : public IAnalytics {
public:
    void SendEvent(std::string_view eventName, const analytics::Parameters& parameters) override;
};

/// Sends "Framerate".
class FramerateAnalyticsResultHandler : public IResultHandler<FramerateSamples> {
public:
    explicit FramerateAnalyticsResultHandler(std::shared_ptr<IAnalytics> analytics)
        : _analytics(std::move(analytics)) {}

    void ProcessResult(const std::string& source, bool interrupted, const FramerateSamples& samples) override;

private:
    std::shared_ptr<IAnalytics> _analytics;
};

/// Sends "FramerateHistogram".
class HistogramAnalyticsResultHandler : public IResultHandler<FrameHistogram> {
public:
    explicit HistogramAnalyticsResultHandler(std::shared_ptr<IAnalytics> analytics)
        : _analytics(std::move(analytics)) {}

    void ProcessResult(const std::string& source, bool interrupted, const FrameHistogram& histogram) override;

private:
    std::shared_ptr<IAnalytics> _analytics;
};

/// Makes monitors that measure for 30 seconds. The game makes none: the module is there for whoever wants to measure
/// a stretch of play, and nothing starts it.
class Factory {
public:
    using Monitor = std::unique_ptr<IPerformanceMonitor>;

    static Monitor CreatePerformanceMonitor(Component& host, const std::shared_ptr<IAnalytics>& analytics);
    static Monitor CreateFramerateMonitor(Component& host, const std::shared_ptr<IAnalytics>& analytics);
    static Monitor CreateFramerateMonitor(Component& host,
                                          std::shared_ptr<IResultHandler<FramerateSamples>> resultHandler);
    static Monitor CreateHistogramMonitor(Component& host, const std::shared_ptr<IAnalytics>& analytics);
    static Monitor CreateHistogramMonitor(Component& host,
                                          std::shared_ptr<IResultHandler<FrameHistogram>> resultHandler);
};

}  // namespace karvex::graphics::performance
