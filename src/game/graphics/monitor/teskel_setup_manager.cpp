#include "game/graphics/monitor/teskel_setup_manager.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/catalog/technicalperformance/tracking_summary.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "game/graphics/monitor/teskel.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {
namespace {

using catalog::technicalperformance::TrackingSummary;

// The manager's state, kept with the engine as the monitor's is, so that an engine started anew (a test's) begins with
// the manager off and no marker named.
struct Benchmark {
    bool teskelEnabled = false;
    bool isBenchmarking = false;
    std::string currentMarkerName = "uninitializedMissionName";
    std::string currentScreenName = "uninintializedScreenName";
};

Global<Benchmark> benchmark;

}  // namespace

bool TeskelRemoteConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    if (!otherRemoteConfig) return true;
    const auto* other = As<TeskelRemoteConfig>(otherRemoteConfig);
    if (!other) throw InvalidCastError("A teskelConfig record can only be compared with another");
    return !(*other == *this);
}

std::string TeskelSetupManager::validatePvPSceneName() {
    const std::string& name = benchmark->currentMarkerName;
    return name == "PvpArena" ? name + "_Menus" : name;
}

KARVEX_COMPONENT(ProfilerOverlaySpawner);

bool TeskelSetupManager::isInvalidRCPayload(const TeskelRemoteConfig& config) {
    return config.loggers.empty() || !config.enabled ||
           std::ranges::any_of(config.loggers, [](const LoggerData& data) { return data.Logger.empty(); });
}

TeskelReport TeskelSetupManager::DictionaryToMapField(const OrderedMap<std::string, std::string>& dictionary) {
    TeskelReport map;
    for (const auto& [key, value] : dictionary) map[key] = value;
    return map;
}

void TeskelSetupManager::DebugPrintTeskel(std::string_view message) {
    Log::Error("[TESKEL] {}", message);
}

void BenchmarkCapabilitiesPayload::Describe(Fields& fields) {
    fields("loggers", loggers);
    fields("warmUpFrames", warmUpFrames);
    fields("minimumSamples", minimumSamples);
}

void TeskelRemoteConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("capabilities", capabilities);
}

TeskelRemoteConfig TeskelRemoteConfigPayload::Convert() const {
    if (!capabilities || !capabilities->loggers) return {};
    TeskelRemoteConfig config;
    config.enabled = enabled;
    config.loggers = *capabilities->loggers;
    config.WarmUpFrames = capabilities->warmUpFrames;
    config.MinimumSamples = capabilities->minimumSamples;
    return config;
}

void TeskelSetupManager::OnBackendRemoteConfigChange() {
    const TeskelRemoteConfig& config = TeskelRemoteConfig::Get();
    if (isInvalidRCPayload(config)) return;
    // An unknown logger must not keep the configuration's other listeners from running. The monitor then has no tick
    // and would record nothing, so the manager stays off rather than send summaries without a single figure.
    Log::Catching([&] { Teskel::Configure(config.loggers, config.WarmUpFrames, config.MinimumSamples); }, "[TESKEL]");
    benchmark->teskelEnabled = Teskel::IsConfigured();
}

void TeskelSetupManager::OnMenuScreenTransition(std::string_view, std::string_view current) {
    benchmark->currentScreenName = std::string(current);
    BenchmarkMenu();
}

void TeskelSetupManager::BenchmarkMenu() {
    if (benchmark->isBenchmarking) Stop();
    benchmark->currentMarkerName = benchmark->currentScreenName;
    Run();
}

void TeskelSetupManager::BenchmarkScene() {
    // Called as a mission starts, so there is a level; a start heard with none running names no marker.
    if (!RunningLevel::Get()) return;
    benchmark->currentMarkerName = RunningLevel::Get()->SceneName();
    Run();
}

void TeskelSetupManager::Stop() {
    if (!std::exchange(benchmark->isBenchmarking, false)) return;
    Teskel::StopMarker(benchmark->currentMarkerName);
    SendTeskelAnalytics();
}

void TeskelSetupManager::Run() {
    if (!benchmark->teskelEnabled) return;
    benchmark->isBenchmarking = true;
    Teskel::StartMarker(benchmark->currentMarkerName);
}

void TeskelSetupManager::SendTeskelAnalytics() {
    const TeskelReport markers = Teskel::GetZirelFormattedData();
    TeskelReport metadata = Teskel::GetZirelFormattedMetadata(false, {}, {});
    metadata["scene"] = validatePvPSceneName();
    metadata["device_model"] = Device::Model();
    metadata["operating_system"] = Device::OperatingSystem();

    TrackingSummary summary;
    for (const auto& [key, value] : markers)
        analytics::SetMapEntry(summary, TrackingSummary::kMarkersFieldNumber, key, value);
    for (const auto& [key, value] : metadata)
        analytics::SetMapEntry(summary, TrackingSummary::kMetadataFieldNumber, key, value);
    // The summary's maps are filled entry by entry, in the reports' order: a map of the message's own, filled apart
    // and copied in, would forget that order.
    analytics::modules::Analytics::SendEvent(summary);
    Teskel::ClearData();
}

}  // namespace karvex::graphics
