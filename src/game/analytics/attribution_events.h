#pragma once

#include <string>

#include "base/ordered_map.h"
#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::analytics {

/// The attribution service's token of each milestone: the client configuration "AttributionEvents".
struct AttributionEventsConfig : remoteconfig::ClientConfig<AttributionEventsConfig, "AttributionEvents"> {
    OrderedMap<std::string, std::string> Tokens;
    /// The weapon upgrade levels that are milestones.
    std::vector<int> WeaponUpgradeLevels{5, 10, 15};

    void Describe(Fields& fields);
};

/// Sends the game's milestones to the attribution service, each by its token.
class AttributionEvents {
public:
    AttributionEvents();

    void FinishedFirstSpecOpsFirstRegion();
    void FinishedLastSpecOpsFirstRegion();
    void FinishedLastSpecOpsSecondRegion();
    void FinishedLastSpecOpsFourthRegion();
    void FinishedLastSpecOpsSeventhRegion();
    void LogWeaponUpgrade(int level);
    void LogFirstArenaChallenge();

    /// The milestones that a won spec-ops mission reaches.
    void OnSpecOpsWon(const campaign::LevelData& level);

private:
    void Send(const std::string& milestone);

    /// The configuration it is made with, read at each milestone: the object made at start-up reports weapon
    /// upgrades for the whole run, and the remote configuration with this platform's tokens arrives after start-up.
    const remoteconfig::RemoteConfigFactory<AttributionEventsConfig>& _config;
};

/// Reports how long each session lasted, as a session parameter of the attribution events; kept across scenes.
class SessionDurationNotifier : public Component {
private:
    void OnStart() override;
    void OnApplicationPause(bool paused) override;

    double _startedAt = 0;
};

}  // namespace karvex::analytics
