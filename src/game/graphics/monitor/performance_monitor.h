#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "framework/analytics/parameters.h"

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

/// Measures in a routine on a host component, and hands over any result that has more than one entry.
template <class Result>
class PerformanceMonitorBase : public IPerformanceMonitor {
public:
    PerformanceMonitorBase(Component& host, std::shared_ptr<IResultHandler<Result>> resultHandler, float duration)
        : _duration(duration), _host(&host), _resultHandler(std::move(resultHandler)) {}
    ~PerformanceMonitorBase() override { _routine.Stop(); }

    void Start(std::string source) override {
        // A start that no finish came before ends the earlier routine: two would sample into the same result.
        Stop();
        _started = true;
        _source = std::move(source);
        _routine = _host->StartRoutine(ProcessFPS());
    }

    void Stop() override { _routine.Stop(); }

    void Finish(bool interrupted) override {
        if (!std::exchange(_started, false)) return;
        Stop();
        if (EntryCount() > 1) _resultHandler->ProcessResult(_source, interrupted, _result);
        _result = {};
        _lastMeasure = 0;
    }

protected:
    const float _duration;
    Result _result;
    /// The latest sample: frames a second, or a frame's milliseconds.
    float _lastMeasure = 0;

private:
    virtual Routine ProcessFPS() = 0;
    virtual std::size_t EntryCount() const = 0;

    Ref<Component> _host;
    std::shared_ptr<IResultHandler<Result>> _resultHandler;
    RoutineHandle _routine;
    std::string _source;
    bool _started = false;
};

using FramerateSamples = std::vector<float>;

/// Takes the frame rate five times a second.
class FramerateMonitor : public PerformanceMonitorBase<FramerateSamples> {
public:
    using PerformanceMonitorBase::PerformanceMonitorBase;

private:
    Routine ProcessFPS() override;
    std::size_t EntryCount() const override { return _result.size(); }
};

/// Frames by their length in whole milliseconds.
struct FrameHistogram {
    int BucketSize = 1;
    int Min = 0;
    int Max = 0;
    std::map<int, int> Bucket;
};

/// Counts every frame by its length.
class HistogramMonitor : public PerformanceMonitorBase<FrameHistogram> {
public:
    using Histogram = FrameHistogram;
    using PerformanceMonitorBase::PerformanceMonitorBase;

private:
    Routine ProcessFPS() override;
    std::size_t EntryCount() const override { return _result.Bucket.size(); }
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

/// Makes monitors that measure for 30 seconds.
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
