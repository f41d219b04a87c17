#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "game/graphics/monitor/teskel_loggers.h"

namespace karvex::graphics {

using TeskelReport = OrderedMap<std::string, std::string>;

/// Hears the raw readings and the markers' starts and stops.
class ITeskelStreamer {
public:
    virtual void AddFloat(const ITeskelLogger& logger, float value) = 0;
    virtual void StartMarker(const std::string& name) = 0;
    virtual void StopMarker(const std::string& name) = 0;
    virtual void PreTeskelTick() = 0;
    virtual void PostTeskelTick() = 0;

protected:
    ~ITeskelStreamer() = default;
};

/// The statistics of one named period.
class Marker {
public:
    /// Readings that are not finite are ignored.
    void ProcessValue(const ITeskelLogger& logger, float value);
    void ClearData();
    /// It counts readings, so each logger uses up one in each frame.
    void SetWarmUp(int discardedFrames) { _warmUpFrameCounter = discardedFrames; }

    /// By the logger's identity, in the order of their first measurements.
    OrderedMap<const ITeskelLogger*, std::unique_ptr<ITeskelStats>> metricsByLogger;

private:
    int _warmUpFrameCounter = 0;
};

class TeskelComponent;

/// Names the monitor's events file. Nothing writes or reads it.
class TeskelDevelopmentTools {
public:
    explicit TeskelDevelopmentTools(TeskelComponent& teskelComponent);

    const std::filesystem::path DebugFilePath;

private:
    [[maybe_unused]] TeskelComponent* _teskelComponent;
};

/// Feeds each logger's reading to each running marker, once a frame.
class TeskelComponent : public Tracked {
public:
    TeskelComponent();

    /// The engine's, as of the last tick. One value for the whole monitor, kept with the engine as the component is.
    static int CachedTargetFramerate();
    /// The marker's name without spaces and underscores, the metric's and the stat's, joined by underscores.
    std::string CreateZirelKey(std::string_view marker, std::string_view metric, std::string_view stat) const;
    std::string FormatZirelValue(float value) const;
    /// Empty overrides give the engine's own values.
    TeskelReport GetZirelFormattedMetadata(bool usingNonStandardSettings, std::string overrideQuality,
                                           std::string overrideTargetFramerate) const;

    /// Throws, changing nothing, when a logger is unknown.
    void Configure(const std::vector<LoggerData>& loggers);
    void AttachLogger(std::unique_ptr<ITeskelLogger> logger) { _loggers.push_back(std::move(logger)); }
    /// Puts the tick first in the early-update phase of every frame.
    void RegisterFrameLoopSystem();
    /// The way in for a development streamer. The game attaches none, so its streamers hear nothing.
    void AttachStreamer(Ref<ITeskelStreamer> streamer) { _streamers.push_back(streamer); }

    void StartMarker(const std::string& name);
    void StopMarker(const std::string& name);
    /// Stops the running markers and empties all statistics.
    void ClearData();
    /// Gained or lost, every marker warms up again.
    void OnFocusChanged(bool focused);
    void Tick();
    TeskelReport GetZirelFormattedData() const;

    /// Readings each marker discards after a start or a focus change.
    int WarmUpFrames() const { return _warmUpFrames; }
    void SetWarmUpFrames(int frames) { _warmUpFrames = frames; }
    /// Statistics with fewer samples are not reported.
    int MinimumSampleAmount() const { return _minimumSampleAmount; }
    void SetMinimumSampleAmount(int samples) { _minimumSampleAmount = samples; }

private:
    template <class... Parameters, class... Arguments>
    void Stream(void (ITeskelStreamer::*method)(Parameters...), const Arguments&... arguments);

    std::vector<Ref<ITeskelStreamer>> _streamers;
    std::vector<std::unique_ptr<ITeskelLogger>> _loggers;
    std::vector<std::string> _activeMarkers;
    OrderedMap<std::string, Marker> _markers;
    TeskelDevelopmentTools _developmentTools{*this};
    int _warmUpFrames = 0;
    int _minimumSampleAmount = 0;
    /// Holds each key and value of the report while it is made.
    mutable std::string _zirelStringBuilder;
    static constexpr std::string_view _zirelForbiddenChars[] = {" ", "_"};
};

/// The game's frame-time and memory monitor. Its one component is made when it is first used.
class Teskel {
public:
    static bool IsConfigured();
    /// Only the first call that succeeds does anything.
    static void Configure(const std::vector<LoggerData>& loggers, int warmUpFrames, int minimumSamples);
    static void StartMarker(const std::string& markerName);
    static void StopMarker(const std::string& markerName);
    static void ClearData();
    static TeskelReport GetZirelFormattedData();
    /// Empty overrides give the engine's own values.
    static TeskelReport GetZirelFormattedMetadata(bool usingNonStandardQuality, std::string overrideQuality,
                                                  std::string overrideTargetFramerate);
};

}  // namespace karvex::graphics
