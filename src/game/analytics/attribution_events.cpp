/*
 * Turns game progress into milestones for the attribution service and keeps its session length up
 * to date. The public methods of AttributionEvents decide whether a milestone was reached and pass
 * its name to Send, which looks up the token and hands both to the platform's adapter.
 * SessionDurationNotifier works apart from them: it notes a start time and, at each pause, stores
 * the seconds since then as a session parameter.
 */
#include "game/analytics/attribution_events.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/time.h"
#include "engine/sdk/reporting.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/platform_sdk.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"

namespace karvex::analytics {

void AttributionEventsConfig::Describe(Fields& fields) {
    fields("Tokens", Tokens);
    fields("WeaponUpgradeLevels", WeaponUpgradeLevels);
}

AttributionEvents::AttributionEvents() : _config(AttributionEventsConfig::DefaultFactory()) {}

void AttributionEvents::Send(const std::string& milestone) {
    const AttributionEventsConfig& config = _config.Get();
    const auto token = config.Tokens.find(milestone);
    // A milestone without a token of this platform is not reported.
    if (token == config.Tokens.end() || token->second.empty()) return;
    // Through the platform's attribution adapter, which the application's platform starts: before the platform is
    // built, or on one without attribution, there is no service to tell.
    if (!platform::PlatformSDK::IsBuilt()) return;
    // The adapter is null on a platform without attribution, and the milestone is then dropped,
    // not queued.
    if (platform::IAdjust* attribution = platform::PlatformSDK::Instance().Adjust())
        attribution->LogEvent(
            platform::AdjustEvent{.Token = token->second, .CallbackParameters = {{"milestone", milestone}}});
}

void AttributionEvents::FinishedFirstSpecOpsFirstRegion() {
    Send("FinishedFirstSpecOpsFirstRegion");
}
void AttributionEvents::FinishedLastSpecOpsFirstRegion() {
    Send("FinishedLastSpecOpsFirstRegion");
}
void AttributionEvents::FinishedLastSpecOpsSecondRegion() {
    Send("FinishedLastSpecOpsSecondRegion");
}
void AttributionEvents::FinishedLastSpecOpsFourthRegion() {
    Send("FinishedLastSpecOpsFourthRegion");
}
void AttributionEvents::FinishedLastSpecOpsSeventhRegion() {
    Send("FinishedLastSpecOpsSeventhRegion");
}
void AttributionEvents::LogFirstArenaChallenge() {
    Send("FirstArenaChallenge");
}

// With the default levels 5, 10 and 15, level 10 sends "WeaponUpgrade10" and level 11 sends
// nothing. A level added to the configuration also needs a token under the name built here.
void AttributionEvents::LogWeaponUpgrade(int level) {
    const std::vector<int>& levels = _config.Get().WeaponUpgradeLevels;
    if (std::ranges::find(levels, level) != levels.end()) Send("WeaponUpgrade" + std::to_string(level));
}

// Level and region numbers count from zero: in region 3 with five special levels, winning number 4
// reports the last mission of the fourth region.
void AttributionEvents::OnSpecOpsWon(const campaign::LevelData& level) {
    if (level.LevelType() != campaign::LevelType::Special || !level.Region()) return;
    const int region = level.Region()->Number();
    const bool first = level.Number() == 0;
    const bool last = level.Number() == level.Region()->SpecialLevels().Count() - 1;
    // Tested apart from the last level, so a first region with a single special level reports both
    // milestones.
    if (first && region == 0) FinishedFirstSpecOpsFirstRegion();
    if (!last) return;
    switch (region) {
        case 0: FinishedLastSpecOpsFirstRegion(); break;
        case 1: FinishedLastSpecOpsSecondRegion(); break;
        case 3: FinishedLastSpecOpsFourthRegion(); break;
        case 6: FinishedLastSpecOpsSeventhRegion(); break;
        default: break;
    }
}

KARVEX_COMPONENT(SessionDurationNotifier);

void SessionDurationNotifier::OnStart() {
    _startedAt = Time::UnscaledTime();
}

// Resuming restarts the count, so time spent in the background is not part of a session.
void SessionDurationNotifier::OnApplicationPause(bool paused) {
    if (!paused) {
        _startedAt = Time::UnscaledTime();
        return;
    }
    // The cast drops the fraction: 59.9 seconds are stored as 59.
    const auto seconds = static_cast<long long>(Time::UnscaledTime() - _startedAt);
    sdk::Get<sdk::Attribution>().SetSessionParameter("session_seconds", std::to_string(seconds));
}

}  // namespace karvex::analytics
