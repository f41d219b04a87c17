/*
 * Measures frame rate and frame length in routines that run on a host component, and turns each
 * finished run into one analytics event. Start launches the routine, Stop halts it but keeps the
 * data, and Finish passes the data to the result handler and resets the monitor, so results go out
 * only through Finish. One monitor averages frame rates over short intervals while the other
 * counts frames by their milliseconds, and a pair can be driven as one. The factory joins
 * monitors, handlers and the analytics target.
 */
#include "game/graphics/monitor/performance_monitor.h"

#include <fmt/core.h>
#include <algorithm>
#include <limits>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/render/render_settings.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "game/graphics/quality/device_classifier.h"

namespace karvex::graphics::performance {
namespace {

// In seconds of game time, because both routines count it with the scaled frame delta: at half
// speed a run of 30 lasts 60 real seconds.
constexpr float Duration = 30;
constexpr float SampleInterval = 0.2F;

// The separator goes in only once the list has text, so "a" and "b" give "a;b" with none at either
// end. An empty first item leaves the list empty, and the next item then gets no separator.
void Append(std::string& list, std::string_view separator, std::string_view item) {
    if (!list.empty()) list += separator;
    list += item;
}

std::string FixedStepText() {
    return ToText(Time::FixedDeltaTime(), "F3", Culture::Current());
}

}  // namespace

FramerateMonitor::FramerateMonitor(Component& host, std::shared_ptr<IResultHandler<FramerateSamples>> resultHandler,
                                   float duration)
    : PerformanceMonitorBase(std::move(resultHandler)), _host(&host), _duration(duration) {}

// Samples kept from an earlier run that was stopped but not finished stay in the list. The new run
// adds to them with a full period of its own, and all are reported under the new source.
void FramerateMonitor::Start(std::string source) {
    // A start that no finish came before ends the earlier routine: two would sample into the same list.
    Stop();
    _started = true;
    _source = std::move(source);
    _time = _duration;
    _routine = _host->StartRoutine(ProcessFPS());
}

void FramerateMonitor::Stop() {
    _routine.Stop();
}

// Works after Stop as well, since only this method clears the started flag; a second call in a row
// does nothing. The handler gets a reference to the live list, which is emptied right after, so it
// must copy whatever it wants to keep.
void FramerateMonitor::Finish(bool interrupted) {
    if (!_started) return;
    Stop();
    if (_samples.size() > 1) ResultHandler()->ProcessResult(_source, interrupted, _samples);
    _samples.clear();
    _started = false;
    _lastMeasure = 0;
}

// Loops until it is stopped from outside. The interval starts at zero, so the first frame with a
// positive delta makes a sample by itself; later samples cover at least 0.2 seconds of game time,
// which is 7 frames at 0.03 seconds each.
Routine FramerateMonitor::ProcessFPS() {
    float sum = 0;
    float intervalLeft = 0;
    int frames = 0;
    while (true) {
        // A frame in which game time stands still has no rate: it would add 0 / 0 to the sum and make the whole
        // interval's sample not a number, so it is passed over, and an interval with no other frame takes no sample.
        if (const float delta = Time::DeltaTime(); delta > 0) {
            intervalLeft -= delta;
            if (_time > 0) _time -= delta;
            // Dividing the time scale by the scaled delta gives the real rate: at half speed a 20
            // ms frame has a delta of 0.01, and 0.5 / 0.01 is 50. The sample is the mean of these
            // rates, so frames of 10 ms and 30 ms give about 67, not the 50 that frames over time
            // would give.
            sum += Time::TimeScale() / delta;
            ++frames;
        }
        if (intervalLeft <= 0 && frames > 0) {
            const float sample = sum / static_cast<float>(frames);
            // Past the period the latest sample still follows the frame rate, but nothing more is recorded.
            if (_time > 0) _samples.push_back(sample);
            _lastMeasure = sample;
            sum = 0;
            // The interval restarts in full, so the time by which the last frame overran it is not
            // carried over.
            intervalLeft = SampleInterval;
            frames = 0;
        }
        co_await NextFrame();
    }
}

HistogramMonitor::HistogramMonitor(Component& host, std::shared_ptr<IResultHandler<Histogram>> resultHandler,
                                   float duration)
    : PerformanceMonitorBase(std::move(resultHandler)), _host(&host), _duration(duration) {}

void HistogramMonitor::Start(std::string source) {
    // A start that no finish came before ends the earlier routine: two would count every frame twice.
    Stop();
    _started = true;
    _source = std::move(source);
    _routine = _host->StartRoutine(ProcessFPS());
}

void HistogramMonitor::Stop() {
    _routine.Stop();
}

void HistogramMonitor::Finish(bool interrupted) {
    if (!_started) return;
    Stop();
    if (_histogram.Bucket.size() > 1) ResultHandler()->ProcessResult(_source, interrupted, _histogram);
    _histogram = Histogram{.BucketSize = 1};
    _started = false;
    _lastMeasure = 0;
}

// Ends by itself once the duration has passed, and the counts then wait for Finish. Progress uses
// scaled time but frame lengths use unscaled time, so slow motion lengthens the run without
// distorting the lengths.
Routine HistogramMonitor::ProcessFPS() {
    for (float elapsed = 0; elapsed < _duration;) {
        elapsed += Time::DeltaTime();
        const int milliseconds = RoundToInt(Time::UnscaledDeltaTime() * 1000);
        // Integer division drops the remainder, giving the bucket's first millisecond: with a size
        // of 5, 17 goes to 15. With the size of 1 each millisecond has its own bucket.
        const int key = milliseconds / _histogram.BucketSize * _histogram.BucketSize;
        // The least and the most are the histogram's own rather than the run's: a start after a stop with no finish
        // between keeps the frames already counted, and so keeps their extremes as well.
        _histogram.Max = std::max(_histogram.Max, milliseconds);
        // The first frame sets the minimum outright, as the initial 0 would otherwise win every
        // comparison. This test has to come before the count below fills the bucket.
        _histogram.Min = _histogram.Bucket.empty() ? milliseconds : std::min(_histogram.Min, milliseconds);
        ++_histogram.Bucket[key];
        _lastMeasure = static_cast<float>(milliseconds);
        co_await NextFrame();
    }
}

// Takes ownership of both monitors. Neither may be null, since each call is forwarded without a
// check.
PerformanceMonitor::PerformanceMonitor(std::unique_ptr<IPerformanceMonitor> framerateMonitor,
                                       std::unique_ptr<IPerformanceMonitor> histogramMonitor)
    : _framerateMonitor(std::move(framerateMonitor)), _histogramMonitor(std::move(histogramMonitor)) {}

void PerformanceMonitor::Start(std::string source) {
    _framerateMonitor->Start(source);
    _histogramMonitor->Start(source);
}

void PerformanceMonitor::Stop() {
    _framerateMonitor->Stop();
    _histogramMonitor->Stop();
}

void PerformanceMonitor::Finish(bool interrupted) {
    _framerateMonitor->Finish(interrupted);
    _histogramMonitor->Finish(interrupted);
}

void ConsoleAnalytics::SendEvent(std::string_view eventName, const analytics::Parameters& parameters) {
    std::string lines;
    // A value that yields no text is written as empty, so its key still appears in the log.
    for (const auto& [key, value] : parameters)
        Append(lines, "\n", fmt::format("[{}, {}]", key, value.Text().value_or("")));
    Log::Info("{}: {}", eventName, lines);
}

void FramerateAnalyticsResultHandler::ProcessResult(const std::string& source, bool interrupted,
                                                    const FramerateSamples& samples) {
    // Starts at the largest float so that the first sample replaces it. Each sample is already an
    // interval's mean, so this finds the slowest interval and not the slowest single frame: 60, 30
    // and 45 give a minimum of 30 and an average of 45.
    float minimum = std::numeric_limits<float>::max();
    float sum = 0;
    std::string samplesText;
    for (const float sample : samples) {
        minimum = std::min(minimum, sample);
        sum += sample;
        // The semicolon keeps samples apart even where the current culture writes a decimal comma.
        Append(samplesText, ";", ToText(sample, {}, Culture::Current()));
    }
    const DeviceSpecs& specs = DeviceSpecsHelper::GetSpecs();
    _analytics->SendEvent("Framerate", {{"Source", source},
                                        {"Interrupted", interrupted},
                                        {"FixedDeltaTime", FixedStepText()},
                                        {"DeviceModel", specs.model},
                                        {"DeviceTier", specs.tier.value_or("")},
                                        {"DeviceGraphicCard", specs.graphicCardName},
                                        {"FPSAvg", samples.empty() ? 0 : sum / static_cast<float>(samples.size())},
                                        {"FPSMin", minimum},
                                        {"FPSSamples", samples.empty() ? "empty" : samplesText},
                                        {"TargetFrameRate", Application::TargetFrameRate()},
                                        {"Quality", QualityLevels::Current()}});
}

void HistogramAnalyticsResultHandler::ProcessResult(const std::string& source, bool interrupted,
                                                    const FrameHistogram& histogram) {
    std::string histogramText;
    // The map is ordered by key, so the text runs from the shortest frames to the longest:
    // "16:120,17:40" means 120 frames of 16 ms and 40 of 17 ms.
    for (const auto& [milliseconds, frames] : histogram.Bucket)
        Append(histogramText, ",", fmt::format("{}:{}", milliseconds, frames));
    const DeviceSpecs& specs = DeviceSpecsHelper::GetSpecs();
    _analytics->SendEvent("FramerateHistogram", {{"Source", source},
                                                 {"Interrupted", interrupted},
                                                 {"DeviceModel", specs.model},
                                                 {"DeviceTier", specs.tier.value_or("")},
                                                 {"DeviceGraphicCard", specs.graphicCardName},
                                                 {"FixedDeltaTime", FixedStepText()},
                                                 {"FrameTimeMin", histogram.Min},
                                                 {"FrameTimeMax", histogram.Max},
                                                 {"BucketSize", histogram.BucketSize},
                                                 {"Histogram", histogramText},
                                                 {"TargetFrameRate", Application::TargetFrameRate()},
                                                 {"Quality", QualityLevels::Current()}});
}

Factory::Monitor Factory::CreatePerformanceMonitor(Component& host, const std::shared_ptr<IAnalytics>& analytics) {
    return std::make_unique<PerformanceMonitor>(CreateFramerateMonitor(host, analytics),
                                                CreateHistogramMonitor(host, analytics));
}

Factory::Monitor Factory::CreateFramerateMonitor(Component& host, const std::shared_ptr<IAnalytics>& analytics) {
    // The handler's type selects the overload that takes a result handler, which sets the
    // duration.
    return CreateFramerateMonitor(host, std::make_shared<FramerateAnalyticsResultHandler>(analytics));
}

Factory::Monitor Factory::CreateFramerateMonitor(Component& host,
                                                 std::shared_ptr<IResultHandler<FramerateSamples>> resultHandler) {
    return std::make_unique<FramerateMonitor>(host, std::move(resultHandler), Duration);
}

Factory::Monitor Factory::CreateHistogramMonitor(Component& host, const std::shared_ptr<IAnalytics>& analytics) {
    return CreateHistogramMonitor(host, std::make_shared<HistogramAnalyticsResultHandler>(analytics));
}

Factory::Monitor Factory::CreateHistogramMonitor(Component& host,
                                                 std::shared_ptr<IResultHandler<FrameHistogram>> resultHandler) {
    return std::make_unique<HistogramMonitor>(host, std::move(resultHandler), Duration);
}

}  // namespace karvex::graphics::performance
