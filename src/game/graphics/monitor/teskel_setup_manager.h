#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/graphics/monitor/teskel.h"
#include "game/graphics/monitor/teskel_loggers.h"

namespace karvex::graphics {

struct TeskelRemoteConfigPayload;

/// What the game server wants measured.
struct TeskelRemoteConfig : remoteconfig::BackendConfig<TeskelRemoteConfig, "teskelConfig"> {
    using Payload = TeskelRemoteConfigPayload;

    bool enabled = false;
    std::vector<LoggerData> loggers;
    int WarmUpFrames = 0;
    int MinimumSamples = 0;

    bool operator==(const TeskelRemoteConfig&) const = default;
    /// Another delivery differs when its switch, its loggers in order, its warm-up or its minimum samples do; an
    /// absent record always differs. Throws InvalidCastError for a record of another kind.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
};

struct BenchmarkCapabilitiesPayload {
    std::optional<std::vector<LoggerData>> loggers;
    int warmUpFrames = 0;
    int minimumSamples = 0;

    void Describe(Fields& fields);
};

struct TeskelRemoteConfigPayload : remoteconfig::BaseRemoteConfigPayload<TeskelRemoteConfig> {
    bool enabled = false;
    std::optional<BenchmarkCapabilitiesPayload> capabilities;

    void Describe(Fields& fields);
    TeskelRemoteConfig Convert() const override;
};

/// Runs one of the monitor's markers for each menu screen and each mission, and reports it when it ends.
class TeskelSetupManager {
public:
    /// The first valid configuration switches the monitor on for the rest of the run.
    static void OnBackendRemoteConfigChange();
    static void OnMenuScreenTransition(std::string_view previous, std::string_view current);
    /// Names the marker after the running level's scene. The menu's marker runs on beside it.
    static void BenchmarkScene();
    static void Stop();
    /// A copy in the dictionary's key order, as the summary's maps take them. Nothing calls it yet: the summary is
    /// filled from the monitor's reports, which are already in that form.
    static TeskelReport DictionaryToMapField(const OrderedMap<std::string, std::string>& dictionary);
    /// Logs an error line of the monitor's own. Nothing calls it yet.
    static void DebugPrintTeskel(std::string_view message);

private:
    /// Disabled, without loggers, or with a logger that has no name.
    static bool isInvalidRCPayload(const TeskelRemoteConfig& config);
    /// Ends the running marker, if any, and starts one named after the screen last shown.
    static void BenchmarkMenu();
    static void Run();
    static void SendTeskelAnalytics();
    /// The marker's name as the summary's scene: the arena's menu screen has the name of its match scene.
    static std::string validatePvPSceneName();
};

/// Marks the moments that an outside benchmark could hook into. Nothing listens.
class GameBenchMarkers {
public:
    enum class MarkerType { GameLoad, GameplayLoad, Gameplay };

    static void LogStartMarker(MarkerType) {}
    static void LogStopMarker(MarkerType) {}
};

/// Marks where a development build would put its profiler's overlay.
class ProfilerOverlaySpawner : public Component {};

}  // namespace karvex::graphics
