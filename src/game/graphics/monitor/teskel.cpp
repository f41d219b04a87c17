#include "game/graphics/monitor/teskel.h"

#include <fmt/core.h>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/format.h"
#include "base/guard.h"
#include "engine/device/data_folder.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/render/render_settings.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/global.h"
#include "game/graphics/monitor/segmented_frame_timer.h"

namespace karvex::graphics {
namespace {

// The facade's one component, made at first use; kept per engine rather than as a process static, so that an engine
// started anew (a test's) begins with no markers and no loggers.
Global<TeskelComponent> s_Component;
Global<bool> configured;
Global<int> cachedTargetFramerate;

}  // namespace

void Marker::ProcessValue(const ITeskelLogger& logger, float value) {
    if (!std::isfinite(value)) return;
    if (_warmUpFrameCounter >= 1) {
        --_warmUpFrameCounter;
        return;
    }
    std::unique_ptr<ITeskelStats>& stats = metricsByLogger[&logger];
    if (!stats) stats = logger.CreateTeskelStatsObject();
    stats->AddMeasurement(value);
}

void Marker::ClearData() {
    for (const auto& [logger, stats] : metricsByLogger) stats->ClearData();
}

template <class... Parameters, class... Arguments>
void TeskelComponent::Stream(void (ITeskelStreamer::*method)(Parameters...), const Arguments&... arguments) {
    for (const Ref<ITeskelStreamer>& streamer : _streamers) {
        // A streamer is a scene component: one destroyed with its scene leaves an empty reference behind, which is
        // passed over, since the list has no way to drop it.
        if (streamer) (streamer.Get()->*method)(arguments...);
    }
}

int TeskelComponent::CachedTargetFramerate() {
    return *cachedTargetFramerate;
}
TeskelDevelopmentTools::TeskelDevelopmentTools(TeskelComponent& teskelComponent)
    : DebugFilePath(DataFolder::Path().string() + "/teskel_events.txt"), _teskelComponent(&teskelComponent) {}

TeskelComponent::TeskelComponent() {
    _zirelStringBuilder.reserve(256);
}

std::string TeskelComponent::CreateZirelKey(std::string_view marker, std::string_view metric,
                                            std::string_view stat) const {
    _zirelStringBuilder.clear();
    _zirelStringBuilder += marker;
    for (const std::string_view forbidden : _zirelForbiddenChars) {
        for (std::size_t at; (at = _zirelStringBuilder.find(forbidden)) != std::string::npos;)
            _zirelStringBuilder.erase(at, forbidden.size());
    }
    fmt::format_to(std::back_inserter(_zirelStringBuilder), "_{}_{}", metric, stat);
    return _zirelStringBuilder;
}

std::string TeskelComponent::FormatZirelValue(float value) const {
    _zirelStringBuilder.clear();
    _zirelStringBuilder += ToText(value);
    return _zirelStringBuilder;
}

TeskelReport TeskelComponent::GetZirelFormattedMetadata(bool usingNonStandardSettings, std::string overrideQuality,
                                                        std::string overrideTargetFramerate) const {
    return {{"TotalMemory", ToText(Device::MemoryMegabytes())},
            {"QualityLevel", overrideQuality.empty() ? ToText(QualityLevels::Current()) : overrideQuality},
            {"ScreenWidth", ToText(Screen::Width())},
            {"ScreenHeight", ToText(Screen::Height())},
            {"DPI", ToText(Screen::Dpi(), "F2")},
            {"TargetFPS",
             overrideTargetFramerate.empty() ? ToText(Application::TargetFrameRate()) : overrideTargetFramerate},
            {"NonStandardSettings", ToText(usingNonStandardSettings)}};
}

void TeskelComponent::Configure(const std::vector<LoggerData>& loggers) {
    // Every logger is made before any is attached, so that a configuration that names an unknown one leaves none
    // behind: a later configuration would otherwise attach those before it again, and two loggers of one kind give the
    // report two equal keys.
    std::vector<std::unique_ptr<ITeskelLogger>> created;
    for (const LoggerData& data : loggers) created.push_back(TeskelModules::GetLogger(data));
    for (auto& logger : created) AttachLogger(std::move(logger));
    RegisterFrameLoopSystem();
    Application::FocusChanged().Subscribe(this, &TeskelComponent::OnFocusChanged);
}

void TeskelComponent::StartMarker(const std::string& name) {
    if (name.empty() || std::ranges::find(_activeMarkers, name) != _activeMarkers.end()) return;
    _activeMarkers.push_back(name);
    _markers[name].SetWarmUp(WarmUpFrames());
    Stream(&ITeskelStreamer::StartMarker, name);
}

void TeskelComponent::StopMarker(const std::string& name) {
    if (const auto found = std::ranges::find(_activeMarkers, name); found != _activeMarkers.end())
        _activeMarkers.erase(found);
    Stream(&ITeskelStreamer::StopMarker, name);
}

void TeskelComponent::ClearData() {
    while (!_activeMarkers.empty()) StopMarker(std::string(_activeMarkers.front()));
    for (auto& [name, marker] : _markers) marker.ClearData();
}

void TeskelComponent::OnFocusChanged(bool) {
    for (auto& [name, marker] : _markers) marker.SetWarmUp(WarmUpFrames());
}

void TeskelComponent::Tick() {
    if (_loggers.empty() || (_activeMarkers.empty() && _streamers.empty())) return;
    *cachedTargetFramerate = Application::TargetFrameRate();
    Stream(&ITeskelStreamer::PreTeskelTick);
    for (const auto& logger : _loggers) {
        const float value = logger->LogFrame();
        for (const std::string& name : _activeMarkers) _markers[name].ProcessValue(*logger, value);
        Stream(&ITeskelStreamer::AddFloat, *logger, value);
    }
    Stream(&ITeskelStreamer::PostTeskelTick);
}

TeskelReport TeskelComponent::GetZirelFormattedData() const {
    TeskelReport report;
    for (const auto& [name, marker] : _markers) {
        for (const auto& [logger, stats] : marker.metricsByLogger) {
            if (stats->GetSampleAmount() < MinimumSampleAmount()) continue;
            for (const TeskelStat& stat : stats->Figures()) {
                // Two marker names that differ only in spaces and underscores give equal keys; the later marker's
                // figure then stands in the report, which has each key once.
                if (std::isfinite(stat.Value))
                    report[CreateZirelKey(name, logger->Name(), stat.Name)] = FormatZirelValue(stat.Value);
            }
        }
    }
    return report;
}

// Input is the early-update phase of this engine. The engine tells the systems of its loop apart by name, so the
// monitor's system is named for its type, "TeskelUpdater".
void TeskelComponent::RegisterFrameLoopSystem() {
    frame_loop::Set(FrameLoopHelper::InsertFrameLoopSystemsInto(
        phase::Input, frame_loop::Current(),
        {{{.type = "TeskelUpdater", .updateDelegate = Guard(this, &TeskelComponent::Tick)},
          FrameLoopInsertionPoint::Beginning}}));
}

bool Teskel::IsConfigured() {
    return *configured;
}

void Teskel::Configure(const std::vector<LoggerData>& loggers, int warmUpFrames, int minimumSamples) {
    if (*configured) return;
    s_Component->Configure(loggers);
    s_Component->SetWarmUpFrames(warmUpFrames);
    s_Component->SetMinimumSampleAmount(minimumSamples);
    *configured = true;
}

void Teskel::StartMarker(const std::string& markerName) {
    s_Component->StartMarker(markerName);
}
void Teskel::StopMarker(const std::string& markerName) {
    s_Component->StopMarker(markerName);
}
void Teskel::ClearData() {
    s_Component->ClearData();
}
TeskelReport Teskel::GetZirelFormattedData() {
    return s_Component->GetZirelFormattedData();
}

TeskelReport Teskel::GetZirelFormattedMetadata(bool usingNonStandardQuality, std::string overrideQuality,
                                               std::string overrideTargetFramerate) {
    return s_Component->GetZirelFormattedMetadata(usingNonStandardQuality, std::move(overrideQuality),
                                                  std::move(overrideTargetFramerate));
}

}  // namespace karvex::graphics
